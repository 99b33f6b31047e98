// SPDX-License-Identifier: MIT
// The manual page of greltix-lib names every command the program has, so a
// new command cannot ship undocumented there; a command that offers --json
// says so in its entry, and the page names each top-level key of its
// document (doc/schema/); and it says how long an edit waits for another's
// lock as long as the program waits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

std::string manPage() {
  std::ifstream in(std::filesystem::path(GRELTIX_SOURCE_DIR) / "doc" / "greltix-lib.1", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A command's name as roff spells it: every "-" escaped.
std::string roffName(std::string_view name) {
  std::string spelled;
  for (const char c : name) spelled += c == '-' ? std::string("\\-") : std::string(1, c);
  return spelled;
}

TEST(ManPage, DescribesEveryCommandUnderCommands) {
  const std::string page = manPage();
  const auto commands = page.find(".SH COMMANDS");
  const auto options = page.find(".SH OPTIONS");
  ASSERT_NE(commands, std::string::npos);
  ASSERT_NE(options, std::string::npos);
  const std::string section = page.substr(commands, options - commands);
  for (const Command& command : allCommands()) {
    const std::string name = roffName(command.name);
    // An entry starts with the name in bold: ".BR name", ".B name" or "\fBname\fR".
    const bool named = section.find("\n.BR " + name + " ") != std::string::npos ||
                       section.find("\n.B " + name + "\n") != std::string::npos ||
                       section.find("\n\\fB" + name + "\\fR") != std::string::npos;
    EXPECT_TRUE(named) << "doc/greltix-lib.1 has no entry for " << command.name;
  }
}

/// The COMMANDS section's entry of a command: from its first line to the next ".TP".
std::string entryOf(const std::string& section, const std::string& name) {
  for (const std::string& start : {"\n.BR " + name + " ", "\n.B " + name + "\n", "\n\\fB" + name + "\\fR"}) {
    const auto at = section.find(start);
    if (at != std::string::npos) return section.substr(at, section.find("\n.TP\n", at) - at);
  }
  return "";
}

TEST(ManPage, SaysTheJsonFormOfEveryCommandThatHasOne) {
  const std::string page = manPage();
  const auto commands = page.find(".SH COMMANDS");
  const std::string section = page.substr(commands, page.find(".SH OPTIONS") - commands);
  const auto output = page.find(".SH \"STANDARD OUTPUT\"");
  ASSERT_NE(output, std::string::npos);
  const std::string keys = page.substr(output, page.find(".SH \"EXIT STATUS\"") - output);
  for (const Command& command : allCommands()) {
    if (std::string_view(command.usage).find("--json") == std::string_view::npos) continue;
    const std::string name = roffName(command.name);
    EXPECT_NE(entryOf(section, name).find("\\-\\-json"), std::string::npos)
        << "the entry of " << command.name << " does not say --json";
    // Its keys, as the schema of its document names them, in its paragraph of the list of keys.
    std::ifstream in(
        std::filesystem::path(GRELTIX_SOURCE_DIR) / "doc" / "schema" / (std::string(command.name) + ".schema.json"),
        std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const test::JsonParse schema = test::parseJson(text.str());
    ASSERT_TRUE(schema.value) << command.name << ": " << schema.error;
    const auto listed = keys.find("\n.B " + name + "\n");
    ASSERT_NE(listed, std::string::npos) << "STANDARD OUTPUT lists no keys of " << command.name;
    const std::string paragraph = keys.substr(listed + 1, keys.find("\n.T", listed + 1) - listed - 1);
    for (const auto& [key, value] : (*schema.value)["properties"].object()) {
      if (key.size() > 3 && key.ends_with("Hex")) continue;  // said once for all
      EXPECT_NE(paragraph.find("\\fB" + key + "\\fR"), std::string::npos)
          << "the man page lists no key " << key << " of " << command.name;
    }
  }
}

TEST(ManPage, SaysHowLongAnEditWaitsForAnothersLock) {
  const std::string said = "A command waits up to " + std::to_string(kEditLockWait.count()) + " seconds";
  EXPECT_NE(manPage().find(said), std::string::npos) << "doc/greltix-lib.1 does not say: " << said;
}

}  // namespace
}  // namespace greltix::authoring
