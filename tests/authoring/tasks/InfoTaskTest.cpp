// SPDX-License-Identifier: MIT
// info's work: a level file read as the reader finds it, whatever it is.

#include "authoring/tasks/InfoTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

TEST(InfoTask, ReadsALevelAndAFileThatIsNone) {
  WorkingDirectory dir;
  const BuiltLevel built = buildTr1Level();
  dir.writeFile("LEVEL.PHD", built.bytes);
  dir.writeFile("HALF.PHD", built.bytes.substr(0, 70000));
  const auto host = makeWholeFiles();
  const authoring::InfoResult level = authoring::readLevelInfo({"level.phd"}, *host);
  EXPECT_EQ(level.name, "LEVEL.PHD");
  EXPECT_EQ(level.fileBytes, static_cast<std::int64_t>(built.bytes.size()));
  EXPECT_TRUE(level.level.tr1);
  EXPECT_EQ(level.level.palettePosition, static_cast<std::int64_t>(built.at("Palette")) + 1);
  const authoring::InfoResult half = authoring::readLevelInfo({"half.phd"}, *host);
  EXPECT_FALSE(half.level.tr1);
  EXPECT_FALSE(half.level.reason.empty());
  EXPECT_THROW(authoring::readLevelInfo({"missing.phd"}, *host), authoring::ToolError);
}

// Both layouts read a level whose palette bytes and whose sprite sequences' bytes are both 6-bit;
// the request says which to prefer.
TEST(InfoTask, TheRequestPrefersThePaletteMovedLayout) {
  WorkingDirectory dir;
  LevelCounts counts;
  counts.paletteMoved = true;
  dir.writeFile("DEMO.PHD", buildTr1Level(counts).bytes);
  const auto host = makeWholeFiles();
  const authoring::InfoResult preferred = authoring::readLevelInfo({"demo.phd", true}, *host);
  EXPECT_TRUE(preferred.level.tr1) << preferred.level.reason;
  EXPECT_EQ(preferred.level.layout, Tr1Layout::PaletteMoved);
}

}  // namespace
}  // namespace greltix::test
