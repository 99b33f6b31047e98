// SPDX-License-Identifier: MIT
#include "authoring/derive/ChangedBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace greltix::authoring {
namespace {

constexpr std::int64_t kColumns = 256;
constexpr std::size_t kMany = 1000;  // more items than any case has blocks: nothing is joined for their count

/// The regions as the description says: the changed pixels on a grid of
/// `cell` x `cell` cells, cells with one touching their 8 neighbours; each
/// part's changed pixels bounded; until at most 256, the grid coarser; then
/// bounds that overlap joined; in file order.
struct Reference {
  std::vector<PageBlock> blocks;
  // Counted on the finest grid, before coarsening or joining, so it can exceed the number of
  // blocks.
  std::size_t regions = 0;
};

// Serves as the slow oracle for groupChanges: it lists the differing pixels, flood-fills them on a
// grid, bounds each part, then merges overlapping bounds. With no differing pixel there are no
// parts, so the first pass ends with no blocks and zero regions.
Reference reference(const ByteString& original, const ByteString& changed, std::int64_t rows) {
  std::vector<std::pair<std::int64_t, std::int64_t>> pixels;
  for (std::int64_t r = 0; r < rows; ++r) {
    for (std::int64_t c = 0; c < kColumns; ++c) {
      const auto at = static_cast<std::size_t>(8 + kColumns * r + c);
      // Rows may run past the end of a level that stops early; positions that either buffer lacks
      // count as unchanged.
      if (at < original.size() && at < changed.size() && original[at] != changed[at]) pixels.emplace_back(r, c);
    }
  }
  Reference result;
  for (std::int64_t cell = 1;; cell *= 2) {
    // Both divisions round up so that a partial last cell still gets a place: 300 rows in cells of
    // 8 make 38 cell rows, not 37.
    const std::int64_t cellRows = (rows + cell - 1) / cell, cellColumns = (kColumns + cell - 1) / cell;
    std::vector<int> part(static_cast<std::size_t>(cellRows * cellColumns), -2);  // -2: no pixel, -1: unvisited
    for (const auto& [r, c] : pixels) part[static_cast<std::size_t>(r / cell * cellColumns + c / cell)] = -1;
    int parts = 0;
    for (std::size_t start = 0; start < part.size(); ++start) {
      if (part[start] != -1) continue;
      std::vector<std::size_t> pending{start};
      // A cell gets its part number when it is queued, not when it is taken out, so none is queued
      // twice.
      part[start] = parts;
      while (!pending.empty()) {
        const auto at = static_cast<std::int64_t>(pending.back());
        pending.pop_back();
        for (std::int64_t dr = -1; dr <= 1; ++dr) {
          for (std::int64_t dc = -1; dc <= 1; ++dc) {
            const std::int64_t r = at / cellColumns + dr, c = at % cellColumns + dc;
            // Without the column check, column -1 would index the last cell of the row above and
            // join changes at opposite edges of the page.
            if (r < 0 || r >= cellRows || c < 0 || c >= cellColumns) continue;
            int& mark = part[static_cast<std::size_t>(r * cellColumns + c)];
            if (mark != -1) continue;
            mark = parts;
            pending.push_back(static_cast<std::size_t>(r * cellColumns + c));
          }
        }
      }
      ++parts;
    }
    std::vector<PageBlock> blocks(static_cast<std::size_t>(parts));
    std::vector<bool> seen(blocks.size(), false);
    for (const auto& [r, c] : pixels) {
      // The bounds grow from the pixels, not from the cells, so a coarser grid decides what
      // belongs together but never pads a block with the rest of a cell.
      const auto p = static_cast<std::size_t>(part[static_cast<std::size_t>(r / cell * cellColumns + c / cell)]);
      PageBlock one{r, c, 1, 1};
      // The first pixel of a part replaces the default block; joining with that default could
      // stretch the bounds towards its position.
      blocks[p] = seen[p] ? blocks[p].joinedWith(one) : one;
      seen[p] = true;
    }
    // Later passes use coarser cells and would count fewer parts, so the number is taken from the
    // first pass only.
    if (cell == 1) result.regions = blocks.size();
    if (blocks.size() <= 256) {
      result.blocks = blocks;
      break;
    }
  }
  // A joined block is larger than the two it came from and may now overlap one already compared,
  // so the search starts again after each join. Setting the flag also leaves both inner loops,
  // whose indices no longer fit once a block is erased.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < result.blocks.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < result.blocks.size() && !joined; ++j) {
        if (!result.blocks[i].overlaps(result.blocks[j])) continue;
        result.blocks[i] = result.blocks[i].joinedWith(result.blocks[j]);
        result.blocks.erase(result.blocks.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
      }
    }
  }
  // The blocks no longer overlap, so no two start at the same pixel and the order is fully
  // determined; the tests compare the lists element by element.
  std::sort(result.blocks.begin(), result.blocks.end(),
            [](const PageBlock& a, const PageBlock& b) { return a.position() < b.position(); });
  return result;
}

// Two pages; the changes as rectangles of a changed pixel value.
struct ChangeCase {
  const char* label;
  std::vector<PageBlock> painted;
  std::int64_t levelRows = 512;  ///< rows of the level, fewer than the pages' when it ends early
};

// GoogleTest finds this overload by argument type and prints the label when a case fails.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.label; }

class ChangedBlocksCases : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedBlocksCases, GroupAsTheRegionsOfTouchingPixels) {
  const ChangeCase& c = GetParam();
  const ByteString original(static_cast<std::size_t>(8 + kColumns * c.levelRows), 'o');
  ByteString changed = original;
  std::int64_t painted = 0;
  for (const PageBlock& block : c.painted) {
    for (std::int64_t r = block.row; r < block.bottom(); ++r) {
      for (std::int64_t col = block.column; col < block.right(); ++col) {
        const auto at = static_cast<std::size_t>(8 + kColumns * r + col);
        // Has to come before the write below: a pixel covered by two rectangles is already 'x' the
        // second time and is not counted again. The ring and its island cover 169 pixels by area,
        // but the ring's four corners of 2 x 2 are painted twice, which leaves 153.
        if (at < changed.size() && changed[at] == 'o') ++painted;
        if (at < changed.size()) changed[at] = 'x';
      }
    }
  }
  // The row count stays 512 even when the level is shorter. With 310 rows, the 20 x 20 rectangle
  // from row 300 keeps 10 rows, so 200 pixels are expected.
  const ChangedBlocks grouped = groupChanges(original, changed, 512, kMany);
  const Reference expected = reference(original, changed, 512);
  EXPECT_EQ(grouped.changedPixels, painted);
  EXPECT_EQ(grouped.regions, expected.regions);
  EXPECT_EQ(grouped.blocks, expected.blocks);
}

// Pixels stand 6 columns and 3 rows apart, 40 to a row, so no two touch and each is a region of
// its own.
std::vector<PageBlock> scatteredPixels(std::size_t count) {
  std::vector<PageBlock> pixels;
  for (std::size_t i = 0; i < count; ++i) {
    pixels.push_back({static_cast<std::int64_t>(i / 40 * 3), static_cast<std::int64_t>(i % 40 * 6), 1, 1});
  }
  return pixels;
}

// The ring gives two regions but one block, as the island lies inside the ring's bounds. At the
// row ends, column 255 and column 0 of the next row are neighbours in the file but not on the
// page, so they stay apart. The 300 scattered pixels exceed 256 parts; cells of 2 x 2 make rows 0
// and 3 touch, then 6 and 9 and so on, leaving 160 blocks for 300 regions.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangedBlocksCases,
    testing::Values(ChangeCase{"Nothing", {}}, ChangeCase{"OneRectangle", {{10, 20, 30, 5}}},
                    ChangeCase{"TouchingAtACorner", {{10, 10, 4, 4}, {14, 14, 4, 4}}},
                    ChangeCase{"TouchingAtTheOtherCorner", {{10, 14, 4, 4}, {14, 10, 4, 4}}},
                    ChangeCase{"OneColumnApart", {{10, 10, 4, 4}, {10, 15, 4, 4}}},
                    ChangeCase{"SideBySideInARow", {{10, 10, 4, 1}, {10, 14, 4, 1}}},
                    ChangeCase{"AcrossTwoPages", {{250, 100, 8, 12}}},
                    ChangeCase{"ARingAroundAnIsland",
                               {{40, 40, 20, 2}, {58, 40, 20, 2}, {40, 40, 2, 20}, {40, 58, 2, 20}, {48, 48, 3, 3}}},
                    ChangeCase{"OverlappingBounds", {{100, 0, 30, 2}, {100, 0, 2, 30}, {110, 10, 5, 5}}},
                    ChangeCase{"AtTheRowEnds", {{5, 0, 1, 3}, {5, 255, 1, 3}, {7, 254, 2, 1}}},
                    ChangeCase{"TheLevelEndsInThePages", {{300, 10, 20, 20}}, 310},
                    ChangeCase{"MoreThanCanBeWeighed", scatteredPixels(300)}),
    [](const testing::TestParamInfo<ChangeCase>& test) { return test.param.label; });

// Sparse random changes, alone and in clusters, against the reference.
TEST(ChangedBlocks, GroupRandomChangesAsTheReferenceDoes) {
  std::mt19937 random(99);
  for (int round = 0; round < 30; ++round) {
    const std::int64_t rows = 256 + random() % 300;
    ByteString original(static_cast<std::size_t>(8 + kColumns * rows), '\0');
    for (char& byte : original) byte = static_cast<char>(random() % 4);
    ByteString changed = original;
    const int changes = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < changes; ++i) {
      const std::size_t at = 8 + random() % (original.size() - 8);
      // Adds 1 to 3 without reducing the sum to the original four values, so a second hit on a
      // byte moves it further away instead of undoing the first.
      changed[at] = static_cast<char>(changed[at] + 1 + random() % 3);
      if (random() % 3 == 0 && at + 1 < changed.size()) changed[at + 1] = static_cast<char>(changed[at + 1] + 1);
    }
    const ChangedBlocks grouped = groupChanges(original, changed, rows, kMany);
    const Reference expected = reference(original, changed, rows);
    ASSERT_EQ(grouped.regions, expected.regions) << "round " << round;
    ASSERT_EQ(grouped.blocks, expected.blocks) << "round " << round;
  }
}

// No more blocks than items: the two whose joined block adds the fewest unchanged bytes are joined.
TEST(ChangedBlocks, JoinsTheCheapestPairForTheItemsThereAre) {
  const ByteString original(8 + 256 * 256, 'o');
  ByteString changed = original;
  for (const std::int64_t column : {0, 10, 200}) changed[static_cast<std::size_t>(8 + 50 * 256 + column)] = 'x';
  const ChangedBlocks two = groupChanges(original, changed, 256, 2);
  // Columns 0 and 10 join into 11 bytes with 2 changed, hence 9 unchanged; joining 10 and 200
  // would add 189. The region count still tells of the three found before joining.
  EXPECT_EQ(two.regions, 3u);
  EXPECT_EQ(two.blocks, (std::vector<PageBlock>{{50, 0, 11, 1}, {50, 200, 1, 1}}));
  EXPECT_EQ(two.unchangedBytes(), 9);
  EXPECT_TRUE(groupChanges(original, changed, 256, 0).blocks.empty());
}

// Two 40 x 40 regions one column apart cost 40 unchanged bytes joined, two
// pixels 42 rows apart 41: with 3 items the regions are joined.
TEST(ChangedBlocks, JoinsThePairThatCostsFewestUnchangedBytesNotTheNearest) {
  const ByteString original(8 + 256 * 256, 'o');
  ByteString changed = original;
  for (std::int64_t row = 10; row < 50; ++row) {
    for (std::int64_t column = 0; column < 40; ++column) {
      changed[static_cast<std::size_t>(8 + 256 * row + column)] = 'x';
      // The offset of 41 leaves column 40 unchanged between the regions. Joined they span 81 x 40
      // = 3240 bytes, 3200 of them changed; the two single pixels would span 43 rows with 41
      // unchanged.
      changed[static_cast<std::size_t>(8 + 256 * row + column + 41)] = 'x';
    }
  }
  changed[static_cast<std::size_t>(8 + 256 * 100 + 200)] = 'x';
  changed[static_cast<std::size_t>(8 + 256 * 142 + 200)] = 'x';
  const ChangedBlocks three = groupChanges(original, changed, 256, 3);
  EXPECT_EQ(three.regions, 4u);
  EXPECT_EQ(three.blocks, (std::vector<PageBlock>{{10, 0, 81, 40}, {100, 200, 1, 1}, {142, 200, 1, 1}}));
  EXPECT_EQ(three.unchangedBytes(), 40);
}

// 400 pixels scattered over two pages for 3 items: every one of them lies
// inside one of the 3 blocks.
TEST(ChangedBlocks, ManyScatteredPixelsAllLieInsideTheFewBlocks) {
  std::mt19937 random(400);
  const std::int64_t rows = 512;
  const ByteString original(static_cast<std::size_t>(8 + 256 * rows), 'o');
  ByteString changed = original;
  std::vector<std::pair<std::int64_t, std::int64_t>> pixels;
  while (pixels.size() < 400) {
    const std::int64_t row = random() % rows, column = random() % 256;
    char& byte = changed[static_cast<std::size_t>(8 + 256 * row + column)];
    // A position drawn twice is skipped, so the list holds 400 different pixels.
    if (byte == 'x') continue;
    byte = 'x';
    pixels.emplace_back(row, column);
  }
  const ChangedBlocks grouped = groupChanges(original, changed, rows, 3);
  EXPECT_LE(grouped.blocks.size(), 3u);
  for (const auto& [row, column] : pixels) {
    bool inside = false;
    // Overlapping a block of one pixel is the same as containing that pixel.
    for (const PageBlock& block : grouped.blocks) inside = inside || block.overlaps(PageBlock{row, column, 1, 1});
    EXPECT_TRUE(inside) << "row " << row << " column " << column;
  }
}

}  // namespace
}  // namespace greltix::authoring
