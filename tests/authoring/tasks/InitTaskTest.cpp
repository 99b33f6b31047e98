// SPDX-License-Identifier: MIT
// init's work on a small built level: a new library gets a pass-over pair
// for every item, proved by the run, and a second init adds nothing; an
// author's half pair is left, and the run then stops there, with the rest
// still written; an empty level is refused with nothing written.

#include "authoring/tasks/InitTask.h"

#include <gtest/gtest.h>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/entries/PassOver.h"
#include "platform/Failure.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

using authoring::PlannedItem;

const std::vector<SetItem> kItems = setItems(ModificationSetId::Parziale);

TEST(InitTask, GivesEveryItemAPairProvedByTheRunAndThenNothingMore) {
  WorkingDirectory dir;
  dir.writeFile("LEVEL.PHD", buildTr1Level({}).bytes);
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  const authoring::InitRequest request{"new.mod", ModificationSetId::Parziale, "LEVEL.PHD", false};
  const authoring::InitResult made = authoring::initLibrary(request, *host, warnings);
  EXPECT_TRUE(made.newFile);
  EXPECT_EQ(made.set.option, "/P");
  ASSERT_EQ(made.items.size(), kItems.size());
  EXPECT_EQ(made.passing(), static_cast<int>(kItems.size()));
  EXPECT_EQ(made.entriesAdded, 2 * made.passing());
  EXPECT_EQ(made.provedInTheRun, made.passing()) << "every item passes over, so the run reaches them all";
  EXPECT_FALSE(made.stopsAt);
  ASSERT_TRUE(dir.contains("new.mod"));
  const ByteString library = dir.readFile("new.mod");
  const ByteString firstPair = authoring::passOverEntry(kItems[0].orgName(), kItems[0].colour) +
                               authoring::passOverEntry(kItems[0].modName(), kItems[0].colour);
  EXPECT_EQ(library.substr(0, firstPair.size()), firstPair);

  const authoring::InitResult again = authoring::initLibrary(request, *host, warnings);
  EXPECT_FALSE(again.newFile);
  EXPECT_EQ(again.entriesAdded, 0);
  for (const PlannedItem& item : again.items) EXPECT_EQ(item.step, PlannedItem::Step::HasEntries) << item.item.name;
  EXPECT_EQ(dir.readFile("new.mod"), library);
}

TEST(InitTask, LeavesAnAuthorsHalfPairAndSaysTheRunStopsThere) {
  WorkingDirectory dir;
  dir.writeFile("LEVEL.PHD", buildTr1Level({}).bytes);
  const SetItem& first = kItems.front();
  ASSERT_FALSE(first.colour);
  const ByteString half = textureEntry(first.orgName(), {"ab"});
  dir.writeFile("user.mod", half);
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  const authoring::InitResult result =
      authoring::initLibrary({"user.mod", ModificationSetId::Parziale, "LEVEL.PHD", false}, *host, warnings);
  EXPECT_EQ(result.items.front().step, PlannedItem::Step::Left);
  EXPECT_EQ(result.entriesAdded, 2 * static_cast<int>(kItems.size() - 1));
  // The pass-overs beyond the stop are proved each on its own.
  EXPECT_EQ(result.provedInTheRun, 0);
  ASSERT_TRUE(result.stopsAt);
  EXPECT_EQ(*result.stopsAt, first.name);
  EXPECT_EQ(result.failureCode, failure::kStop);
  const ByteString library = dir.readFile("user.mod");
  EXPECT_EQ(library.substr(0, half.size()), half) << "what was there stays byte for byte";
  EXPECT_GT(library.size(), half.size());
}

TEST(InitTask, AnEmptyLevelIsRefusedAndNothingWritten) {
  WorkingDirectory dir;
  dir.writeFile("EMPTY.PHD", "");
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  EXPECT_THROW(authoring::initLibrary({"new.mod", ModificationSetId::Totale, "EMPTY.PHD", false}, *host, warnings),
               authoring::ToolError);
  EXPECT_FALSE(dir.contains("new.mod"));
}

}  // namespace
}  // namespace greltix::test
