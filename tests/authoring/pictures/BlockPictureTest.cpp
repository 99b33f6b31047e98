// SPDX-License-Identifier: MIT
// An item's block enlarged: the scale from the block's size, every texel a
// square of its palette colour, and a texel of index 0 where the game
// leaves index 0 undrawn as the checkerboard (two greys in 4-pixel squares
// fixed to the picture), never as index 0's colour.

#include "authoring/pictures/BlockPicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace greltix::authoring {
namespace {

constexpr Rgb kLight = {160, 160, 160}, kDark = {96, 96, 96};

TEST(BlockPictureTest, TheScaleIsTheLargestFromTwelveDownToSixAtWhichTheBlockFits) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {{8, 8, 12}, {16, 8, 12}, {1, 1, 12}, {24, 24, 8}, {8, 32, 6}, {32, 32, 6}, {256, 256, 6}};
  for (const Case& c : cases) EXPECT_EQ(blockScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(BlockPictureTest, EveryTexelIsASquareOfItsColourAndAHoleIsTheCheckerboard) {
  std::vector<Rgb> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {static_cast<std::uint8_t>(i), 7, 9};
  // Two rows of three; index 0 twice, of which only the first lies in a hole.
  BlockRows block{{ByteString("\x00\x02\x03", 3), ByteString("\x04\x00\x06", 3)}, palette, {{true, true, false}, {}}};
  const RgbCanvas picture = blockPicture(block, 6);
  ASSERT_EQ(picture.width(), 18);
  ASSERT_EQ(picture.height(), 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 18; ++x) {
      const auto index =
          static_cast<unsigned char>(block.rows[static_cast<std::size_t>(y / 6)][static_cast<std::size_t>(x / 6)]);
      const Rgb expected = x < 6 && y < 6 ? ((x / 4 + y / 4) % 2 == 0 ? kLight : kDark) : palette[index];
      ASSERT_EQ(picture.at(x, y), expected) << x << "," << y;
    }
  }
  // The checkerboard is no flat colour: both greys stand in the hole's square.
  EXPECT_NE(picture.at(0, 0), picture.at(4, 0));
  EXPECT_NE(picture.at(0, 0), picture.at(0, 4));
}

}  // namespace
}  // namespace greltix::authoring
