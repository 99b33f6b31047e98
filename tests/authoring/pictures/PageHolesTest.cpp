// SPDX-License-Identifier: MIT
// Where the pictures draw holes: the see-through object textures' and the
// sprites' rectangles, for a whole page and for a row written at a
// position (pixel (x, y) of page p is at position 9 + 65536 p + 256 y + x).

#include "authoring/pictures/PageHoles.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

std::int64_t positionOf(std::int64_t page, int x, int y) { return 9 + 65536 * page + 256 * y + x; }

TextureAtlas atlas() {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(1, 15, 40, 10, 4, 1), test::rectangleTexture(1, 0, 0, 8, 8),
                                 test::rectangleTexture(0, 100, 0, 8, 8)};
  counts.spriteTextureRecords = {{.page = 0, .x = 0, .y = 200, .width = 4, .height = 2},
                                 {.page = 1, .x = 2, .y = 0, .width = 2, .height = 1}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return TextureAtlas(level.texturing);
}

TEST(PageHolesTest, APagesHolesAreItsSeeThroughTexturesAndSprites) {
  PageHoles holes(atlas(), 2);
  const std::vector<bool>& page1 = holes.page(1);
  const std::vector<bool>& page0 = holes.page(0);
  ASSERT_EQ(page1.size(), 65536u);
  ASSERT_EQ(page0.size(), 65536u);
  int count1 = 0, count0 = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const auto at = static_cast<std::size_t>(y * 256 + x);
      const bool seeThrough = (x >= 15 && x < 25 && y >= 40 && y < 44) || (x >= 2 && x < 4 && y == 0);
      const bool sprite = x < 4 && y >= 200 && y < 202;
      EXPECT_EQ(page1[at], seeThrough) << x << "," << y;
      EXPECT_EQ(page0[at], sprite) << x << "," << y;
      count1 += page1[at];
      count0 += page0[at];
    }
  }
  EXPECT_EQ(count1, 42);
  EXPECT_EQ(count0, 8);
  EXPECT_TRUE(holes.page(2).empty()) << "past the pages";
}

TEST(PageHolesTest, ARowsHolesAreFlaggedByteByByte) {
  PageHoles holes(atlas(), 2);
  const std::vector<bool> row = holes.row(positionOf(1, 10, 41), 20);
  ASSERT_EQ(row.size(), 20u);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(row[static_cast<std::size_t>(k)], k >= 5 && k < 15) << k;
  EXPECT_TRUE(holes.row(positionOf(1, 10, 44), 20).empty()) << "the row below the texture";
  EXPECT_TRUE(holes.row(positionOf(1, 0, 4), 8).empty()) << "an opaque texture";
  EXPECT_TRUE(holes.row(1, 8).empty()) << "the header";
  // A row that runs from the end of page 0's last row into page 1's first: each byte on its own page.
  EXPECT_EQ(holes.row(positionOf(0, 252, 255), 8),
            (std::vector<bool>{false, false, false, false, false, false, true, true}));
  const std::vector<bool> sprite = holes.row(positionOf(0, 2, 201), 4);
  EXPECT_EQ(sprite, (std::vector<bool>{true, true, false, false}));
  PageHoles unknown(std::nullopt, 2);
  EXPECT_TRUE(unknown.page(1).empty());
  EXPECT_TRUE(unknown.row(positionOf(1, 10, 41), 20).empty());
}

}  // namespace
}  // namespace greltix::authoring
