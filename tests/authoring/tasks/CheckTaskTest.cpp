// SPDX-License-Identifier: MIT
// check's work on a small built level whose D1 block stands twice: each
// item on its own, the run on the level, and the second run's place of D1;
// an entry whose length field is 0 is missing, as list and rename read it;
// the level is only read; an empty level is checked without it.

#include "authoring/tasks/CheckTask.h"

#include <gtest/gtest.h>

#include "authoring/TwiceBlockLevel.h"
#include "authoring/reports/CheckReport.h"
#include "platform/Failure.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

TEST(CheckTask, SaysWhereTheRunWritesAndWhereASecondRunWritesAgain) {
  WorkingDirectory dir;
  const TwiceLevel level = twiceLevel();
  dir.writeFile("LEVEL.PHD", level.bytes);
  dir.writeFile("user.mod", twiceLibrary());
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  const authoring::CheckResult result =
      authoring::checkLibrary({"user.mod", ModificationSetId::Parziale, "LEVEL.PHD"}, *host, warnings);
  ASSERT_EQ(result.sets.size(), 1u);
  const authoring::CheckedSet& set = result.sets.front();
  EXPECT_TRUE(set.runsToItsEnd());
  ASSERT_FALSE(set.onLevel.empty());
  const authoring::PreviewItem& d1 = set.onLevel.front();
  EXPECT_EQ(d1.run.item.name, "D1");
  EXPECT_EQ(d1.result, authoring::ItemPreview::Result::Replaced);
  ASSERT_FALSE(d1.run.writes.empty());
  EXPECT_EQ(d1.run.writes.front().offset, level.first - 1);
  EXPECT_EQ(d1.secondRun, level.again);
  EXPECT_EQ(set.secondRunCount(), 1) << "the pass-overs write nothing, now or again";
  EXPECT_EQ(authoring::exitStatus(result), 0);
  EXPECT_EQ(dir.readFile("LEVEL.PHD"), level.bytes) << "the level is only read";

  // Once the block stands only once, a second run finds nothing to write.
  BuiltLevel once = buildTr1Level({});
  for (std::size_t row = 0; row < kBlock.size(); ++row) {
    once.bytes.replace(static_cast<std::size_t>(level.first - 1) + 256 * row, 4, kBlock[row]);
  }
  dir.writeFile("LEVEL.PHD", once.bytes);
  const authoring::CheckResult single =
      authoring::checkLibrary({"user.mod", ModificationSetId::Parziale, "LEVEL.PHD"}, *host, warnings);
  EXPECT_FALSE(single.sets.front().onLevel.front().secondRun);
  EXPECT_EQ(single.sets.front().secondRunCount(), 0);
}

TEST(CheckTask, AnEntryWhoseLengthFieldIsZeroIsMissingAndStopsTheRun) {
  WorkingDirectory dir;
  dir.writeFile("user.mod", parzialeLibrary(entryHead("D1.org", 0) + textureEntry("D1.mod", {"mmmm", "mmmm"})));
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  const authoring::CheckResult result =
      authoring::checkLibrary({"user.mod", ModificationSetId::Parziale, std::nullopt}, *host, warnings);
  const authoring::CheckedSet& set = result.sets.front();
  ASSERT_TRUE(set.stopper);
  EXPECT_EQ(*set.stopper, 0u);
  const authoring::ItemCheck& d1 = set.checks.front();
  EXPECT_EQ(d1.failureCode, failure::kStop);
  EXPECT_EQ(d1.reason, "D1.org has a length field of 0, which reads as missing (tag at position 1)");
  EXPECT_EQ(authoring::exitStatus(result), 1);
}

TEST(CheckTask, AnEmptyLevelIsOneGreltixDoesNotFind) {
  WorkingDirectory dir;
  dir.writeFile("LEVEL.PHD", "");
  dir.writeFile("user.mod", twiceLibrary());
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  const authoring::CheckResult result =
      authoring::checkLibrary({"user.mod", ModificationSetId::Parziale, "LEVEL.PHD"}, *host, warnings);
  EXPECT_TRUE(result.levelEmpty);
  EXPECT_TRUE(result.sets.front().onLevel.empty());
  EXPECT_EQ(result.sets.front().checks.size(), setItems(ModificationSetId::Parziale).size());
  EXPECT_EQ(authoring::exitStatus(result), 1);
}

}  // namespace
}  // namespace greltix::test
