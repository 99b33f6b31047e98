// SPDX-License-Identifier: MIT
// Where blocks and bytes stand, against a search that tries every position
// as the rows are laid out (256 bytes from position 9, each block row inside
// one level row, every row whole before the file ends), and against the
// first match of greltix's own texture patch.

#include "authoring/derive/BlockOccurrences.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "run/CopyRun.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

constexpr std::int64_t kRow = 256;

std::vector<std::int64_t> everyPlace(ByteView level, const BlockPattern& block) {
  std::vector<std::int64_t> places;
  if (block.width <= 0 || block.height <= 0 || block.width > kRow) return places;
  for (std::int64_t at = 8; at < static_cast<std::int64_t>(level.size()); ++at) {
    if ((at - 8) % kRow + block.width > kRow) continue;
    bool holds = true;
    for (std::int64_t k = 0; k < block.height && holds; ++k) {
      const std::int64_t from = at + kRow * k;
      holds = from + block.width <= static_cast<std::int64_t>(level.size()) &&
              level.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(block.width)) ==
                  ByteView(block.rows)
                      .substr(static_cast<std::size_t>(block.width * k), static_cast<std::size_t>(block.width));
    }
    if (holds) places.push_back(at + 1);
  }
  return places;
}

/// A level of few byte values, so that rows and parts of blocks stand in many places.
ByteString plainLevel(std::mt19937& random, std::size_t bytes, unsigned values) {
  ByteString level(bytes, '\0');
  for (char& byte : level) byte = static_cast<char>(random() % values);
  return level;
}

BlockPattern cutFrom(ByteView level, std::int64_t position, std::int64_t width, std::int64_t height) {
  BlockPattern block{{}, width, height};
  for (std::int64_t k = 0; k < height; ++k) {
    block.rows += level.substr(static_cast<std::size_t>(position - 1 + kRow * k), static_cast<std::size_t>(width));
  }
  return block;
}

// Blocks of every width from 1 to 256, cut from the level (some past its
// last whole row) or made up, many at once and one by one, on levels whose
// last row is cut short.
TEST(BlockOccurrences, FindsEveryPlaceTheRowsStandAt) {
  std::mt19937 random(5);
  for (int round = 0; round < 12; ++round) {
    const ByteString level = plainLevel(random, 8 + kRow * (20 + random() % 20) + random() % kRow, 2 + round % 3);
    std::vector<BlockPattern> blocks;
    // In odd rounds every block is wide, and the sweep looks at fewer positions of a row.
    const std::int64_t narrowest = round % 2 == 1 ? 11 : 1;
    for (int b = 0; b < 10; ++b) {
      const std::int64_t width = b == 0 ? 256 : narrowest + static_cast<std::int64_t>(random() % (b < 5 ? 6 : 40));
      const std::int64_t height = 1 + static_cast<std::int64_t>(random() % 3);
      const std::int64_t rows = (static_cast<std::int64_t>(level.size()) - 8) / kRow;
      const std::int64_t row = static_cast<std::int64_t>(random() % static_cast<unsigned>(rows - height + 1));
      const std::int64_t column = static_cast<std::int64_t>(random() % static_cast<unsigned>(kRow - width + 1));
      blocks.push_back(cutFrom(level, 9 + kRow * row + column, width, height));
    }
    blocks.push_back({ByteString(36, '\x07'), 12, 3});  // a byte the level never holds
    const std::vector<Occurrences> found = findBlocks(level, blocks, 100000);
    ASSERT_EQ(found.size(), blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("round " + std::to_string(round) + ", block " + std::to_string(b) + ", " +
                   std::to_string(blocks[b].width) + " x " + std::to_string(blocks[b].height));
      const std::vector<std::int64_t> expected = everyPlace(level, blocks[b]);
      EXPECT_EQ(found[b].places, expected);
      EXPECT_FALSE(found[b].more);
      EXPECT_EQ(findBlock(level, blocks[b], 100000).places, expected);
      for (const std::int64_t place : expected) EXPECT_TRUE(blockStandsAt(OverlayFile(level), blocks[b], place));
    }
  }
}

// Where greltix's patch writes a block is the first of its places.
TEST(BlockOccurrences, TheFirstPlaceIsGreltixsFirstMatch) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    const ByteString level = plainLevel(random, 8 + kRow * 40 + random() % kRow, 3);
    const std::int64_t width = 1 + static_cast<std::int64_t>(random() % 12), height = 1 + random() % 3;
    const std::int64_t column = static_cast<std::int64_t>(random() % static_cast<unsigned>(kRow - width + 1));
    const BlockPattern block = cutFrom(level, 9 + kRow * (30 + random() % 5) + column, width, height);
    std::vector<ByteString> rows, mod;
    for (std::int64_t k = 0; k < height; ++k) {
      rows.push_back(block.rows.substr(static_cast<std::size_t>(width * k), static_cast<std::size_t>(width)));
      mod.push_back(ByteString(static_cast<std::size_t>(width), 'x'));
    }
    const ByteString library = test::textureEntry("D1.org", rows) + test::textureEntry("D1.mod", mod);
    const SetItem items[] = {{"D1", false}};
    const CopyRun run = runOnCopy(items, ByteView(level), library);
    const std::vector<BlockPattern> one = {block};
    const Occurrences found = findBlocks(level, one, 1).front();
    ASSERT_FALSE(found.places.empty());
    EXPECT_EQ(run.items.front().replacedAt(), found.places.front()) << "round " << round;
    EXPECT_EQ(findBlock(level, block, 1).places, found.places);
  }
}

TEST(BlockOccurrences, SaysWhenThereAreMorePlacesThanAskedFor) {
  const ByteString level(8 + kRow * 4, 'a');
  const std::vector<BlockPattern> blocks = {{"aaaaaa", 6, 1}, {"a", 1, 1}, {"aa", 2, 1}};
  for (const Occurrences& found : findBlocks(level, blocks, 5)) {
    EXPECT_EQ(found.places, (std::vector<std::int64_t>{9, 10, 11, 12, 13}));
    EXPECT_TRUE(found.more);
  }
  const Occurrences exact = findBlock(level, {"aaaaaa", 6, 1}, 4 * 251);
  EXPECT_EQ(exact.places.size(), 4u * 251u);
  EXPECT_FALSE(exact.more);
  // Nothing to look for stands nowhere.
  const std::vector<BlockPattern> none = {{"", 0, 0}, {ByteString(257, 'a'), 257, 1}, {"aa", 4, 1}};
  for (const Occurrences& found : findBlocks(level, none, 5)) EXPECT_TRUE(found.places.empty());
}

// Around an area: the places whose rows share a byte with it, as every
// place filtered; on a level under writes.
TEST(BlockOccurrences, AroundAnAreaFindsThePlacesThatTouchIt) {
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    const ByteString base = plainLevel(random, 8 + kRow * 30, 2);
    OverlayFile level(base);
    level.write(8 + kRow * 10, ByteString(300, '\x01'));
    const ByteString written = level.bytes();
    const BlockPattern block{ByteString("\x01\x01\x01\x01\x00\x01\x00\x01", 8), 4, 2};
    const PageBlock area{static_cast<std::int64_t>(random() % 25), static_cast<std::int64_t>(random() % 250),
                         1 + static_cast<std::int64_t>(random() % 6), 1 + static_cast<std::int64_t>(random() % 4)};
    std::vector<std::int64_t> expected;
    for (const std::int64_t place : everyPlace(written, block)) {
      const PageBlock at{(place - 9) / kRow, (place - 9) % kRow, block.width, block.height};
      if (at.overlaps(area)) expected.push_back(place);
    }
    EXPECT_EQ(findBlockAround(level, block, area, 1000).places, expected) << "round " << round;
  }
}

TEST(BlockOccurrences, BytesStandAnywhereAndAroundARun) {
  const ByteString level = "abcabcxxabc" + ByteString(300, 'y') + "abc";
  EXPECT_EQ(findBytes(level, "abc", 10).places, (std::vector<std::int64_t>{1, 4, 9, 312}));
  const Occurrences two = findBytes(level, "abc", 2);
  EXPECT_EQ(two.places, (std::vector<std::int64_t>{1, 4}));
  EXPECT_TRUE(two.more);
  EXPECT_TRUE(findBytes(level, "", 10).places.empty());
  const OverlayFile file(level);
  EXPECT_TRUE(bytesStandAt(file, "abc", 312));
  EXPECT_FALSE(bytesStandAt(file, "abc", 313));
  // Those sharing a byte with positions 6 to 9: 4 (its last byte is 6) and 9.
  EXPECT_EQ(findBytesAround(file, "abc", 6, 4, 10).places, (std::vector<std::int64_t>{4, 9}));
  EXPECT_EQ(findBytesAround(file, "abc", 1, 1, 10).places, (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(findBytesAround(file, "abc", 100, 5, 10).places.empty());
}

}  // namespace
}  // namespace greltix::authoring
