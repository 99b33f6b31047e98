// SPDX-License-Identifier: MIT
#include "run/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LibraryBytes.h"
#include "support/PatchFixture.h"

namespace greltix::test {
namespace {

// Runs lists of items through runItems and runModificationSet and checks how each run ends and
// what it leaves behind. A test first opens a PatchFixture with a level and a library, then hands
// the fixture's files and console to the run, and afterwards reads the RunResult and often the
// level. An item that finds no match or has differing headers lets the run go on, while a missing
// or malformed library entry ends it at that item and keeps the earlier writes.
const std::vector<ByteString> kOrg{"ABCD", "EFGH"};
const std::vector<ByteString> kMod{"abcd", "efgh"};

/// A level of rows of digits with the block of kOrg at row `row`, column 1.
ByteString levelWithBlockAt(int row) {
  // Six rows of 256 bytes follow the first 8 bytes, 1544 in all, so both rows of the block fit for
  // `row` 0 to 4.
  ByteString level(8 + 256 * 6, '0');
  // Only the digits 0 to 6 occur, so the letters of kOrg can match nowhere but at the block.
  for (std::size_t i = 0; i < level.size(); ++i) level[i] = static_cast<char>('0' + i % 7);
  for (std::size_t k = 0; k < kOrg.size(); ++k) level.replace(8 + 256 * (row + k), 4, kOrg[k]);
  return level;
}

ByteString texture(ByteView item) {
  return textureEntry(ByteString(item) + ".org", kOrg) + textureEntry(ByteString(item) + ".mod", kMod);
}

struct Recorder : RunObserver {
  std::vector<std::string> events;
  void itemStarts(const SetItem& item) override { events.push_back("start " + item.name); }
  void itemEnds(const ItemResult& result) override {
    events.push_back(std::string(result.ranToItsEnd() ? "end " : "ended in ") + result.item.name);
  }
};

TEST(Driver, RunsEveryItemInOrderAndEndsNormally) {
  PatchFixture f;
  // L1 finds its block, L2 does not, L3's headers differ.
  f.open(levelWithBlockAt(2), texture("L1") + textureEntry("L2.org", {"WXYZ"}) + textureEntry("L2.mod", {"wxyz"}) +
                                  textureEntry("L3.org", kOrg) + textureEntry("L3.mod", {"abcd"}));
  const std::vector<SetItem> items{{"L1", false}, {"L2", false}, {"L3", false}};
  Recorder recorder;
  const RunResult run = runItems(items, f.files(), f.console(), &recorder);
  EXPECT_TRUE(run.end.normal());
  ASSERT_EQ(run.items.size(), 3u);
  // std::get throws if an item ended with another kind of outcome, so this also checks that each
  // one was run as a texture.
  const auto result = [&](std::size_t i) { return std::get<TextureOutcome>(run.items[i].outcome).result; };
  EXPECT_EQ(result(0), TextureOutcome::Result::Replaced);
  EXPECT_EQ(result(1), TextureOutcome::Result::NotReplaced);
  EXPECT_EQ(result(2), TextureOutcome::Result::HeadersDiffer);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"start L1", "end L1", "start L2", "end L2", "start L3", "end L3"}));
}

struct EndCase {
  const char* label;
  ByteString library;
  std::uint16_t failureCode;
  PatchStage stage;  ///< where the third item's patch was when the run ended
};

class DriverEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(DriverEndTest, StopsAtTheItemThatEndsTheRunAndKeepsWhatCameBefore) {
  const EndCase& c = GetParam();
  PatchFixture f;
  // A1 overwrites the block, so A2, which looks for the same rows, has nothing left to match and
  // still has to count as run to its end. The case's own entries come last and serve A3.
  f.open(levelWithBlockAt(1), texture("A1") + texture("A2") + c.library);
  const std::vector<SetItem> items{{"A1", false}, {"A2", false}, {"A3", false}, {"A4", false}};
  const RunResult run = runItems(items, f.files(), f.console());
  EXPECT_EQ(run.end.failureCode, c.failureCode);
  // A stop and an illegal call both end the run, but only the stop may set this flag.
  EXPECT_EQ(run.end.stopped, c.failureCode == failure::kStop);
  ASSERT_EQ(run.items.size(), 3u) << "the fourth item is never reached";
  EXPECT_TRUE(run.items[0].ranToItsEnd());
  EXPECT_TRUE(run.items[1].ranToItsEnd());
  EXPECT_FALSE(run.items[2].ranToItsEnd());
  EXPECT_EQ(stageOf(run.items[2].outcome), c.stage);
  // The first item's write stays in the level.
  EXPECT_EQ(f.level().substr(8 + 256, 4), "abcd");
}

// The first two cases lack one entry of the pair, which is a stop at that lookup. The other two
// have both entries but malformed contents, which is an illegal call at a later stage.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverEndTest,
    testing::Values(EndCase{"OrgMissing", textureEntry("A3.mod", kMod), failure::kStop, PatchStage::OrgLookup},
                    EndCase{"ModMissing", textureEntry("A3.org", kOrg), failure::kStop, PatchStage::ModLookup},
                    EndCase{"ModHeaderCutShort", textureEntry("A3.org", kOrg) + entryHead("A3.mod", 4) + "\x20",
                            failure::kIllegalCall, PatchStage::ModHeader},
                    EndCase{"NegativeRowLength",
                            rawTextureEntry("A3.org", -8, 1, "x") + rawTextureEntry("A3.mod", -8, 1, "y"),
                            failure::kIllegalCall, PatchStage::Pattern}),
    [](const testing::TestParamInfo<EndCase>& test) { return std::string(test.param.label); });

TEST(Driver, RunsASetThroughItsColourItems) {
  PatchFixture f;
  f.open("0123456789", colourEntry("color1.org", "345") + colourEntry("color1.mod", "xyz"));
  const SetItem items[] = {{"color1", true}};
  const RunResult run = runItems(items, f.files(), f.console());
  ASSERT_EQ(run.items.size(), 1u);
  const auto& colour = std::get<ColourOutcome>(run.items[0].outcome);
  EXPECT_EQ(colour.result, ColourOutcome::Result::Replaced);
  // Positions count from 1: "345" begins at index 3 of the level, hence 4.
  EXPECT_EQ(colour.position, 4);
  EXPECT_EQ(f.level(), "012xyz6789");
}

TEST(Driver, AnEmptyLibraryStopsEverySetAtItsFirstItem) {
  for (const ModificationSetId set : {ModificationSetId::Totale, ModificationSetId::Parziale, ModificationSetId::Sotto,
                                      ModificationSetId::Lunghi, ModificationSetId::Gym}) {
    PatchFixture f;
    f.open(levelWithBlockAt(0), "");
    // With no entries at all, the lookup for the first item already fails, so exactly one result
    // is expected whichever set is run.
    const RunResult run = runModificationSet(set, f.files(), f.console());
    EXPECT_EQ(run.end.failureCode, failure::kStop);
    ASSERT_EQ(run.items.size(), 1u);
    EXPECT_EQ(run.items[0].item, setItems(set).front());
  }
}

}  // namespace
}  // namespace greltix::test
