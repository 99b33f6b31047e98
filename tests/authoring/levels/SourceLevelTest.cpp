// SPDX-License-Identifier: MIT
// readSourceLevel: --from takes bytes from a Tomb Raider 1 level; any other
// file is refused with the reader's reason, or, forced, taken with a
// warning that says so.

#include "authoring/levels/SourceLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "authoring/commandline/CommandErrors.h"
#include "platform/WholeFilesContract.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

TEST(SourceLevelTest, OnlyATr1LevelUnlessForced) {
  const std::unique_ptr<test::WholeFilesUnderTest> host = test::wholeFilesUnderTest().front().make();
  const ByteString level = test::buildTr1Level().bytes;
  host->add("LEVEL1.PHD", level);
  host->add("TR2.PHD", ByteString("\x2D\0\0\0", 4) + level.substr(4));
  std::ostringstream out, err;
  const ToolOutput output{out, err, "add-texture"};
  ToolFiles files(host->files());

  // Found as greltix finds a level.
  EXPECT_EQ(readSourceLevel(files, "level1.phd", false, output).bytes, level);
  EXPECT_EQ(err.str(), "");

  const std::string problem =
      "TR2.PHD: not a Tomb Raider 1 level: version 0x2D, a Tomb Raider 2 level; --from takes bytes from a Tomb Raider "
      "1 level";
  try {
    readSourceLevel(files, "TR2.PHD", false, output);
    ADD_FAILURE() << "taken without --force";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(std::string(refusal.what()), problem + "; nothing was written (--force takes its bytes all the same)");
  }
  EXPECT_EQ(readSourceLevel(files, "TR2.PHD", true, output).shown, "TR2.PHD");
  EXPECT_EQ(err.str(), "greltix-lib add-texture: warning: " + problem + "; --force: taking its bytes all the same\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace greltix::authoring
