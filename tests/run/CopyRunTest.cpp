// SPDX-License-Identifier: MIT
#include "run/CopyRun.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "run/Driver.h"
#include "run/MemoryRun.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"

namespace greltix::test {
namespace {

const std::vector<ByteString> kOrg{"ABCD", "EFGH"};
const std::vector<ByteString> kMod{"abcd", "efgh"};

/// Rows of digits, the block of kOrg at `row`, column `column` (0-based).
ByteString levelWithBlockAt(int row, int column = 0, int rows = 6) {
  ByteString level(8 + 256 * static_cast<std::size_t>(rows), '0');
  for (std::size_t i = 0; i < level.size(); ++i) level[i] = static_cast<char>('0' + i % 7);
  for (std::size_t k = 0; k < kOrg.size(); ++k) {
    level.replace(8 + 256 * (static_cast<std::size_t>(row) + k) + static_cast<std::size_t>(column), 4, kOrg[k]);
  }
  return level;
}

ByteString texture(ByteView item, const std::vector<ByteString>& org = kOrg,
                   const std::vector<ByteString>& mod = kMod) {
  return textureEntry(ByteString(item).substr(0, 2) + ".org", org) + textureEntry(ByteString(item) + ".mod", mod);
}

ByteString colour(ByteView name, ByteView org, ByteView mod) {
  return colourEntry(ByteString(name) + ".org", org) + colourEntry(ByteString(name) + ".mod", mod);
}

ByteString filler(std::size_t count = 30) { return ByteString(count, '.'); }

// Where the plain lookup finds an entry's data, 1-based.
std::int64_t dataPositionOf(ByteView library, ByteView name) {
  return static_cast<std::int64_t>(library.size() - plainEntry(library, name)->data.size()) + 1;
}

TEST(CopyRun, RecordsTheRowsAnItemWroteWithWhatStoodThere) {
  const ByteString level = levelWithBlockAt(2, 5);
  const ByteString library = filler() + texture("L1") + colour("c1", "123", "xyz");
  const std::vector<SetItem> items{{"L1", false}, {"c1", true}};
  const CopyRun run = runOnCopy(items, level, library);
  ASSERT_TRUE(run.end.normal());
  ASSERT_EQ(run.items.size(), 2u);

  const ItemOnCopy& block = run.items[0];
  const std::int64_t at = 9 + 256 * 2 + 5;
  EXPECT_EQ(block.rows, (std::vector<RowWrite>{{at, "ABCD", "abcd"}, {at + 256, "EFGH", "efgh"}}));
  EXPECT_EQ(block.firstMatch, at);
  EXPECT_EQ(block.replacedAt(), at);
  EXPECT_EQ(block.orgData, dataPositionOf(library, "L1.org"));
  EXPECT_EQ(block.modData, dataPositionOf(library, "L1.mod"));
  EXPECT_FALSE(block.endedRun);

  // The digits repeat every 7 bytes: "123" first stands at position 2.
  const ItemOnCopy& bytes = run.items[1];
  EXPECT_EQ(bytes.rows, (std::vector<RowWrite>{{2, "123", "xyz"}}));
  EXPECT_EQ(bytes.firstMatch, 2);
  EXPECT_EQ(bytes.orgData, dataPositionOf(library, "c1.org"));
  EXPECT_EQ(bytes.modData, dataPositionOf(library, "c1.mod"));

  // The level as the run leaves it is the level under those rows; the level given is untouched.
  ByteString expected = level;
  expected.replace(1, 3, "xyz");
  expected.replace(static_cast<std::size_t>(at - 1), 4, "abcd");
  expected.replace(static_cast<std::size_t>(at - 1 + 256), 4, "efgh");
  EXPECT_EQ(run.level.bytes(), expected);
  EXPECT_EQ(level, levelWithBlockAt(2, 5));
  EXPECT_EQ(run.level.base().data(), level.data());
}

TEST(CopyRun, AnItemNotFoundWritesNothingAndHasNoPlace) {
  const ByteString level = levelWithBlockAt(1);
  const ByteString library = texture("L1", {"WXYZ"}, {"wxyz"}) + colour("c1", "not there", "NOT THERE");
  const std::vector<SetItem> items{{"L1", false}, {"c1", true}};
  const CopyRun run = runOnCopy(items, level, library);
  ASSERT_EQ(run.items.size(), 2u);
  for (const ItemOnCopy& item : run.items) {
    EXPECT_TRUE(item.rows.empty()) << item.item.name;
    EXPECT_FALSE(item.firstMatch) << item.item.name;
    EXPECT_FALSE(item.replacedAt()) << item.item.name;
    EXPECT_TRUE(item.orgData && item.modData) << item.item.name;
  }
  EXPECT_TRUE(run.level.writes().empty());
}

TEST(CopyRun, ARunThatStopsMidwayRecordsTheItemsItReached) {
  const ByteString level = levelWithBlockAt(1);
  // L2's .mod entry is missing: the run stops there, after its .org lookup.
  const ByteString library = texture("L1") + textureEntry("L2.org", {"WXYZ"}) + texture("L3");
  const std::vector<SetItem> items{{"L1", false}, {"L2", false}, {"L3", false}};
  const CopyRun run = runOnCopy(items, level, library);
  EXPECT_EQ(run.end.failureCode, failure::kStop);
  ASSERT_EQ(run.items.size(), 2u);
  EXPECT_FALSE(run.items[0].endedRun);
  EXPECT_EQ(run.items[0].rows.size(), 2u);
  const ItemOnCopy& stopper = run.items[1];
  EXPECT_TRUE(stopper.endedRun);
  EXPECT_EQ(stageOf(stopper.outcome), PatchStage::ModLookup);
  EXPECT_EQ(stopper.orgData, dataPositionOf(library, "L2.org"));
  EXPECT_FALSE(stopper.modData);
  EXPECT_TRUE(stopper.rows.empty());
  EXPECT_FALSE(stopper.replacedAt());
  EXPECT_EQ(run.level.writes().size(), 2u);
}

struct RefusalCase {
  const char* label;
  HostError refusal;
  std::uint16_t failureCode;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }

class CopyRunRefusal : public testing::TestWithParam<RefusalCase> {};

// greltix opens a level it may not write for reading only and fails at its
// first write: the match is known, nothing is written.
TEST_P(CopyRunRefusal, FailsAtTheFirstWrite) {
  const RefusalCase& c = GetParam();
  const ByteString level = levelWithBlockAt(3);
  const std::vector<SetItem> items{{"L1", false}, {"L2", false}};
  const CopyRun run = runOnCopy(items, level, texture("L1") + texture("L2"), {c.refusal});
  EXPECT_EQ(run.end.failureCode, c.failureCode);
  ASSERT_EQ(run.items.size(), 1u);
  const ItemOnCopy& item = run.items.front();
  EXPECT_TRUE(item.endedRun);
  EXPECT_EQ(stageOf(item.outcome), PatchStage::Write);
  EXPECT_EQ(item.firstMatch, 9 + 256 * 3);
  EXPECT_FALSE(item.replacedAt());
  EXPECT_TRUE(item.rows.empty());
  EXPECT_EQ(run.level.differencesFrom(level).bytes, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CopyRunRefusal,
                         testing::Values(RefusalCase{"Permissions", HostError::AccessDenied, failure::kPathAccessError},
                                         RefusalCase{"ProtectedMedium", HostError::ReadOnlyMedium,
                                                     failure::kPermissionDenied}),
                         [](const testing::TestParamInfo<RefusalCase>& test) { return test.param.label; });

struct ShortLevelCase {
  const char* label;
  const char* level;
  bool colour;                 ///< the colour item c1, or the texture item L1
  std::int64_t writtenAt = 0;  ///< where c1's "45" becomes "!!"; 0: nothing is written
};

void PrintTo(const ShortLevelCase& c, std::ostream* out) { *out << c.label; }

class CopyRunShortLevel : public testing::TestWithParam<ShortLevelCase> {};

// A level shorter than its first row: no texture block is ever found, a
// colour still is, anywhere in the file.
TEST_P(CopyRunShortLevel, RunsAsOnDisk) {
  const ShortLevelCase& c = GetParam();
  const SetItem items[] = {c.colour ? SetItem{"c1", true} : SetItem{"L1", false}};
  const CopyRun run = runOnCopy(items, c.level, texture("L1", {"AB"}, {"ab"}) + colour("c1", "45", "!!"));
  EXPECT_TRUE(run.end.normal());
  ASSERT_EQ(run.items.size(), 1u);
  const std::vector<RowWrite> expected =
      c.writtenAt > 0 ? std::vector<RowWrite>{{c.writtenAt, "45", "!!"}} : std::vector<RowWrite>{};
  EXPECT_EQ(run.items.front().rows, expected);
  EXPECT_EQ(run.items.front().replacedAt().has_value(), c.writtenAt > 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CopyRunShortLevel,
                         testing::Values(ShortLevelCase{"EmptyTexture", "", false},
                                         ShortLevelCase{"EightBytesTexture", "AB345678", false},
                                         ShortLevelCase{"EmptyColour", "", true},
                                         ShortLevelCase{"EightBytesColour", "AB345678", true, 4}),
                         [](const testing::TestParamInfo<ShortLevelCase>& test) { return test.param.label; });

// A later item that finds what an earlier one wrote records those bytes as
// the ones it replaced, and the level keeps the later bytes.
TEST(CopyRun, ALaterItemOverwritesWhatAnEarlierOneWrote) {
  const ByteString level = levelWithBlockAt(1, 10);
  const ByteString library = texture("L1") + texture("L2", kMod, {"WXYZ", "wxyz"});
  const std::vector<SetItem> items{{"L1", false}, {"L2", false}};
  const CopyRun run = runOnCopy(items, level, library);
  ASSERT_EQ(run.items.size(), 2u);
  const std::int64_t at = 9 + 256 + 10;
  EXPECT_EQ(run.items[1].rows, (std::vector<RowWrite>{{at, "abcd", "WXYZ"}, {at + 256, "efgh", "wxyz"}}));
  EXPECT_EQ(run.level.bytes(at - 1, 4), "WXYZ");
  EXPECT_EQ(run.level.bytes(at - 1 + 256, 4), "wxyz");
  EXPECT_EQ(run.level.differencesFrom(level).bytes, 8);
}

// A run on the level another run left sees that run's writes and records only its own.
TEST(CopyRun, ARunOnACopySeesItsWritesAndRecordsItsOwn) {
  const ByteString level = levelWithBlockAt(1);
  const SetItem first[] = {{"L1", false}};
  const CopyRun before = runOnCopy(first, level, texture("L1"));
  const SetItem second[] = {{"L2", false}};
  const CopyRun after = runOnCopy(second, before.level, texture("L2", kMod, {"1234", "5678"}));
  ASSERT_EQ(after.items.size(), 1u);
  EXPECT_EQ(after.items.front().rows, (std::vector<RowWrite>{{9 + 256, "abcd", "1234"}, {9 + 512, "efgh", "5678"}}));
  EXPECT_EQ(after.level.writes().size(), 2u);
  EXPECT_EQ(before.level.bytes(256 + 8, 4), "abcd");
  EXPECT_EQ(after.level.bytes(256 + 8, 4), "1234");
}

// A file handed over is written where it lies: a chunk an earlier run
// copied is written again in place, and its earlier writes stay recorded.
TEST(CopyRun, ARunOnAFileHandedOverWritesIntoItsChunks) {
  const ByteString level = levelWithBlockAt(1);
  const SetItem first[] = {{"L1", false}};
  CopyRun before = runOnCopy(first, level, texture("L1"));
  const char* chunk = before.level.lend(0, level.size()).data();
  ASSERT_NE(chunk, level.data());
  const SetItem second[] = {{"L2", false}};
  const CopyRun after = runOnCopy(second, std::move(before.level), texture("L2", kMod, {"1234", "5678"}));
  EXPECT_EQ(after.level.lend(0, level.size()).data(), chunk);
  EXPECT_EQ(after.items.front().rows, (std::vector<RowWrite>{{9 + 256, "abcd", "1234"}, {9 + 512, "efgh", "5678"}}));
  EXPECT_EQ(after.level.writes().size(), 4u);
  EXPECT_EQ(after.level.bytes(256 + 8, 4), "1234");
  EXPECT_EQ(level, levelWithBlockAt(1));
}

// Held against the same items run on a level copied whole into memory.
TEST(CopyRun, EndsAsARunOnAWholeCopy) {
  const ByteString level = levelWithBlockAt(4, 250, 8);
  // Skipped (headers differ), a colour found, a block found, a colour not
  // found, a block its predecessor took away, and a stop.
  const ByteString library = texture("L1", {"ABCD", "EFGH"}, {"abcdXYZ"}) + colour("c1", "56", "!?") + texture("L2") +
                             colour("c2", "zz", "yy") + texture("L3") + textureEntry("L4.org", {"AB"});
  const std::vector<SetItem> items{{"L1", false}, {"c1", true},  {"L2", false},
                                   {"c2", true},  {"L3", false}, {"L4", false}};
  const CopyRun run = runOnCopy(items, level, library);
  MemoryRun whole(level, library);
  const RunResult expected = runItems(items, whole.files(), whole.console());
  EXPECT_EQ(run.end, expected.end);
  ASSERT_EQ(run.items.size(), expected.items.size());
  for (std::size_t i = 0; i < run.items.size(); ++i) {
    EXPECT_EQ(stageOf(run.items[i].outcome), stageOf(expected.items[i].outcome)) << i;
    std::size_t bytes = 0;
    for (const RowWrite& row : run.items[i].rows) bytes += row.written.size();
    const auto written = std::visit([](const auto& patch) { return patch.bytesWritten; }, expected.items[i].outcome);
    EXPECT_EQ(static_cast<std::int64_t>(bytes), written) << i;
  }
  EXPECT_EQ(run.level.bytes(), whole.level());
}

}  // namespace
}  // namespace greltix::test
