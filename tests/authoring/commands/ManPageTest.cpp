// SPDX-License-Identifier: MIT
// The manual page of greltix-lib names every command the program has, so a
// new command cannot ship undocumented there, and says how long an edit
// waits for another's lock as long as the program waits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"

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

TEST(ManPage, SaysHowLongAnEditWaitsForAnothersLock) {
  const std::string said = "A command waits up to " + std::to_string(kEditLockWait.count()) + " seconds";
  EXPECT_NE(manPage().find(said), std::string::npos) << "doc/greltix-lib.1 does not say: " << said;
}

}  // namespace
}  // namespace greltix::authoring
