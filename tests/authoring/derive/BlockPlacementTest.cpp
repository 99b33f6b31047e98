// SPDX-License-Identifier: MIT
// A block placed by greltix's own texture patch, in-process: grown on the
// side that costs the fewest bytes, by no more than makes the earlier match
// fail, and never past the pages; placed once greltix's first match is its
// own place and its .org stands nowhere in the changed level.

#include "authoring/derive/BlockPlacement.h"

#include <gtest/gtest.h>

#include <random>

#include "run/ModificationSet.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

constexpr std::int64_t kPageRows = 2 * 256;

std::size_t offsetOf(std::int64_t row, std::int64_t column) { return static_cast<std::size_t>(8 + 256 * row + column); }

/// Two pages of noise.
ByteString noisePages(unsigned seed) {
  test::BuiltLevel built = test::buildTr1Level({.texturePages = 2});
  std::mt19937 random(seed);
  for (std::size_t i = 8; i < 8 + 2 * 65536; ++i) built.bytes[i] = static_cast<char>(random());
  return built.bytes;
}

/// Rows `rows` from `row`, columns `columns` from `column`, copied to (toRow, toColumn).
void copyArea(ByteString& level, std::int64_t row, std::int64_t column, std::int64_t rows, std::int64_t columns,
              std::int64_t toRow, std::int64_t toColumn) {
  for (std::int64_t k = 0; k < rows; ++k) {
    level.replace(offsetOf(toRow + k, toColumn), static_cast<std::size_t>(columns),
                  level.substr(offsetOf(row + k, column), static_cast<std::size_t>(columns)));
  }
}

ByteString repainted(ByteString level, const PageBlock& block) {
  for (std::int64_t k = 0; k < block.height; ++k) {
    for (std::int64_t i = 0; i < block.width; ++i) level[offsetOf(block.row + k, block.column + i)] ^= 0x5A;
  }
  return level;
}

// The core and 4 rows and columns around it stand again on page 0, ending at
// its right edge: one column more on the right tells the block apart, as
// the page's row ends there.
TEST(BlockPlacement, AMatchAtAPagesRightEdgeWidensTheBlockByOneColumn) {
  ByteString level = noisePages(1);
  const PageBlock core{256 + 50, 100, 4, 4};
  copyArea(level, core.row - 4, core.column - 4, 12, 8, 46, 248);
  const ByteString changed = repainted(level, core);
  const OverlayFile original(level);
  const PlacedBlock placed = placeBlock(SetItem{"D1", false}, core, original, changed, kPageRows);
  ASSERT_TRUE(placed.placed);
  EXPECT_EQ(placed.block, (PageBlock{core.row, core.column, 5, 4}));
  EXPECT_TRUE(placed.grownToBeFirst);
  EXPECT_FALSE(placed.grownToBeOnce);
  EXPECT_EQ(placed.unchangedBytes, 4);
}

// The core lies on the last rows of the last page, and what stands around it
// stands again on page 0 but for the rows below: the block may not grow
// down, past the pages, however cheap that would be.
TEST(BlockPlacement, ABlockOnTheLastRowNeverGrowsPastThePages) {
  ByteString level = noisePages(2);
  const PageBlock core{kPageRows - 4, 100, 4, 4};
  copyArea(level, core.row - 12, core.column - 10, 16, 24, 256 - 16, 90);
  const ByteString changed = repainted(level, core);
  const OverlayFile original(level);
  const PlacedBlock placed = placeBlock(SetItem{"D1", false}, core, original, changed, kPageRows);
  ASSERT_TRUE(placed.placed);
  EXPECT_LE(placed.block.bottom(), kPageRows);
  EXPECT_TRUE(placed.grownToBeFirst);
}

// The core's bytes stand in the changed level elsewhere too, with rows above
// that differ from its own: greltix finds it first at its place, and one row
// more makes a second run find it nowhere.
TEST(BlockPlacement, GrowsSoThatASecondRunFindsItNowhere) {
  const ByteString level = noisePages(3);
  const PageBlock core{256 + 20, 30, 3, 3};
  ByteString changed = repainted(level, core);
  // Later than the core, on the changed level alone: the original holds its bytes once.
  for (std::int64_t k = 0; k < core.height; ++k) {
    changed.replace(offsetOf(256 + 200 + k, 60), 3, level.substr(offsetOf(core.row + k, core.column), 3));
  }
  const OverlayFile original(level);
  const PlacedBlock placed = placeBlock(SetItem{"D1", false}, core, original, changed, kPageRows);
  ASSERT_TRUE(placed.placed);
  EXPECT_TRUE(placed.grownToBeOnce);
  EXPECT_FALSE(placed.grownToBeFirst);
  EXPECT_FALSE(placed.again);
  EXPECT_EQ(placed.block.area(), core.area() + 3);
}

// The core ends two columns short of the page's right edge, and earlier
// copies of it and of what stands around it need one column more on the
// right, then another, then a row: two growths to the right reach column
// 255 and no further, wherever the next match would have them go.
TEST(BlockPlacement, GrowthsToTheRightStopAtThePagesLastColumn) {
  ByteString level = noisePages(4);
  const PageBlock core{256 + 50, 250, 4, 4};
  // Earliest: the core with 4 columns left and rows around, column 254 not.
  copyArea(level, core.row - 4, core.column - 4, 12, 8, 10, 100);
  // Then with column 254 too, but not 255.
  copyArea(level, core.row - 4, core.column - 4, 12, 9, 40, 20);
  // Then up to the page's edge, all but the row above the core.
  copyArea(level, core.row, core.column - 4, 8, 10, 80, 246);
  const ByteString changed = repainted(level, core);
  const OverlayFile original(level);
  const PlacedBlock placed = placeBlock(SetItem{"D1", false}, core, original, changed, kPageRows);
  ASSERT_TRUE(placed.placed);
  EXPECT_TRUE(placed.grownToBeFirst);
  EXPECT_LE(placed.block.right(), 256) << placed.block.column << " + " << placed.block.width;
  EXPECT_LE(placed.block.column, core.column);
  EXPECT_GE(placed.block.right(), core.right());
  EXPECT_LE(placed.block.row, core.row);
  EXPECT_GE(placed.block.bottom(), core.bottom());
}

}  // namespace
}  // namespace greltix::authoring
