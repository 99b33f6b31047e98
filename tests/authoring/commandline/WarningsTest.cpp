// SPDX-License-Identifier: MIT
#include "authoring/commandline/Warnings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "authoring/commandline/ToolOutput.h"

namespace greltix::authoring {
namespace {

void sayBoth(const Warnings& warnings) {
  warnings.warning("first");
  warnings.note("then this");
  warnings.warning("second");
}

// What is said is printed at once, in order, with the speaker; and kept,
// each kind apart, without the prefix.
TEST(Warnings, PrintsEachAtOnceAndKeepsThemInOrder) {
  std::ostringstream err;
  const Warnings warnings(err, "add-texture");
  warnings.warning("first");
  EXPECT_EQ(err.str(), "greltix-lib add-texture: warning: first\n");
  warnings.note("then this");
  warnings.warning("second");
  EXPECT_EQ(err.str(),
            "greltix-lib add-texture: warning: first\n"
            "greltix-lib add-texture: then this\n"
            "greltix-lib add-texture: warning: second\n");
  EXPECT_EQ(warnings.warnings(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(warnings.notes(), (std::vector<std::string>{"then this"}));
}

TEST(Warnings, WithoutAStreamOnlyKeeps) {
  const Warnings warnings;
  sayBoth(warnings);
  EXPECT_EQ(warnings.warnings(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(warnings.notes(), (std::vector<std::string>{"then this"}));
}

// The command line's output is the sink the work is handed.
TEST(Warnings, AToolOutputPrintsOnItsErrorStreamAndKeeps) {
  std::ostringstream out, err;
  const ToolOutput output{out, err, "rename"};
  sayBoth(output);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "greltix-lib rename: warning: first\n"
            "greltix-lib rename: then this\n"
            "greltix-lib rename: warning: second\n");
  EXPECT_EQ(output.said.warnings().size(), 2u);
}

}  // namespace
}  // namespace greltix::authoring
