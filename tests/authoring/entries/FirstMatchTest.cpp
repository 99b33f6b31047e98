// SPDX-License-Identifier: MIT
// Where the program's own patches find a block or a byte run first, and
// every place of a block in order: past a chunk of the copy, with a place
// whose row starts in the chunk before it, up to a number of places, and
// a block that holds every byte value (no place can be spoiled).

#include "authoring/entries/FirstMatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace greltix::authoring {
namespace {

constexpr std::int64_t kRow = 256;
// 4,096 rows make a chunk of the copy (1 MiB); the level runs on past it.
constexpr std::int64_t kRows = 4200;

// The place of a block's first byte: row r (0-based), column c (1-based).
constexpr std::int64_t at(std::int64_t row, std::int64_t column) { return 8 + kRow * row + column; }

ByteString levelWith(const std::vector<std::int64_t>& places, const std::vector<ByteString>& block) {
  ByteString bytes(static_cast<std::size_t>(8 + kRow * kRows), '.');
  for (const std::int64_t position : places) {
    for (std::size_t k = 0; k < block.size(); ++k) {
      bytes.replace(static_cast<std::size_t>(position - 1 + kRow * static_cast<std::int64_t>(k)), block[k].size(),
                    block[k]);
    }
  }
  return bytes;
}

const std::vector<ByteString> kBlock{"ab", "cd"};
const ByteString kRows2 = "abcd";

TEST(FirstMatchTest, EveryPlaceOfABlockInOrderAcrossTheCopysChunks) {
  // Row 4095 starts in the first chunk; its last 8 bytes, which hold the
  // second and third places, lie in the second, before its first row.
  const std::vector<std::int64_t> places{at(2, 10), at(4095, 250), at(4095, 253), at(4100, 3)};
  const ByteString level = levelWith(places, kBlock);
  EXPECT_EQ(firstTextureMatch(ByteView(level), 2, 2, kRows2), places.front());

  const TextureMatches all = textureMatches(level, 2, 2, kRows2, 10);
  EXPECT_EQ(all.places, places);
  EXPECT_FALSE(all.more);

  const TextureMatches two = textureMatches(level, 2, 2, kRows2, 2);
  EXPECT_EQ(two.places, (std::vector<std::int64_t>{places[0], places[1]}));
  EXPECT_TRUE(two.more);

  // The copy is spoiled, the level given is not.
  EXPECT_EQ(level, levelWith(places, kBlock));
}

TEST(FirstMatchTest, ABlockFoundNowhereHasNoPlace) {
  const ByteString level = levelWith({}, kBlock);
  EXPECT_EQ(firstTextureMatch(ByteView(level), 2, 2, kRows2), std::nullopt);
  const TextureMatches none = textureMatches(level, 2, 2, kRows2, 10);
  EXPECT_TRUE(none.places.empty());
  EXPECT_FALSE(none.more);
  // Half a block is no match: the first row stands, the second differs.
  EXPECT_EQ(firstTextureMatch(ByteView(levelWith({at(7, 7)}, {"ab", "cx"})), 2, 2, kRows2), std::nullopt);
}

// No byte the block lacks can spoil a place found: the list stops at the first and says there may be more.
TEST(FirstMatchTest, ABlockOfEveryByteValueStopsAtItsFirstPlace) {
  std::vector<ByteString> block(16);
  for (int k = 0; k < 256; ++k) block[static_cast<std::size_t>(k / 16)] += static_cast<char>(k);
  ByteString rows;
  for (const ByteString& row : block) rows += row;
  const ByteString level = levelWith({at(20, 1), at(60, 1)}, block);
  const TextureMatches found = textureMatches(level, 16, 16, rows, 10);
  EXPECT_EQ(found.places, std::vector<std::int64_t>{at(20, 1)});
  EXPECT_TRUE(found.more);
}

TEST(FirstMatchTest, TheColourPatchFindsTheFirstOccurrence) {
  ByteString level(5000, '.');
  level.replace(1999, 6, "rgbrgb");
  level.replace(3999, 6, "rgbrgb");
  EXPECT_EQ(firstColourMatch(ByteView(level), "rgbrgb"), 2000);
  EXPECT_EQ(firstColourMatch(ByteView(level), "rgbrgbx"), std::nullopt);
}

}  // namespace
}  // namespace greltix::authoring
