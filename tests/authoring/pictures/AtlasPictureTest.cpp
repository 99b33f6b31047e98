// SPDX-License-Identifier: MIT
// The picture export --textures draws: a page 2 x in its palette, each
// object texture's rectangle outlined along the inside of its border, one
// pixel wide, in cyan (orange when see-through), each sprite's in magenta,
// each labelled with its index in its top left corner; textures of other
// pages are not drawn. The places are spelled here from the textures'
// rectangles: pixel (x, y) of the page is the square from (2x, 2y).

#include "authoring/pictures/AtlasPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using Colour = std::array<int, 3>;

constexpr Colour kCyan = {0, 255, 255};
constexpr Colour kOrange = {255, 160, 0};
constexpr Colour kMagenta = {255, 0, 255};
constexpr Colour kPage = {10, 20, 30};
constexpr Colour kBlack = {0, 0, 0};

Colour pixelOf(const RgbImage& image, int x, int y) {
  const Rgb rgb = image.pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(x));
  return {rgb[0], rgb[1], rgb[2]};
}

struct Drawn {
  const char* what;
  int x, y, width, height;  ///< in page pixels
  Colour colour;
};

// On page 1: an opaque texture, a see-through one and a sprite; an opaque
// one on page 0 that page 1's picture leaves out.
const std::vector<Drawn> kDrawn = {
    {"opaque texture 1", 40, 60, 50, 30, kCyan},
    {"see-through texture 2", 120, 10, 16, 100, kOrange},
    {"sprite 0", 200, 200, 30, 40, kMagenta},
};

RgbImage picture() {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 10, 150, 20, 20), test::rectangleTexture(1, 40, 60, 50, 30),
                                 test::rectangleTexture(1, 120, 10, 16, 100, 1)};
  counts.spriteTextureRecords = {{.page = 1, .x = 200, .y = 200, .width = 30, .height = 40}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  std::vector<Rgb> palette(256, Rgb{200, 200, 200});
  palette[3] = {10, 20, 30};
  return atlasPicture(ByteString(65536, '\3'), palette, TextureAtlas(level.texturing), 1);
}

TEST(AtlasPictureTest, OutlinesEachTextureAlongTheInsideOfItsRectangle) {
  const RgbImage image = picture();
  ASSERT_EQ(image.width, 512);
  ASSERT_EQ(image.height, 512);
  for (const Drawn& d : kDrawn) {
    SCOPED_TRACE(d.what);
    const int left = 2 * d.x, top = 2 * d.y, right = 2 * (d.x + d.width) - 1, bottom = 2 * (d.y + d.height) - 1;
    // The four edges, away from the label in the top left corner.
    EXPECT_EQ(pixelOf(image, right, top), d.colour);
    EXPECT_EQ(pixelOf(image, right, bottom), d.colour);
    EXPECT_EQ(pixelOf(image, left, bottom), d.colour);
    EXPECT_EQ(pixelOf(image, (left + right) / 2, bottom), d.colour);
    EXPECT_EQ(pixelOf(image, right, (top + bottom) / 2), d.colour);
    EXPECT_EQ(pixelOf(image, left, (top + bottom) / 2), d.colour);
    // One pixel wide: inside it, and outside the rectangle, the page shows.
    EXPECT_EQ(pixelOf(image, right - 1, (top + bottom) / 2), kPage);
    EXPECT_EQ(pixelOf(image, (left + right) / 2, bottom - 1), kPage);
    EXPECT_EQ(pixelOf(image, right + 1, (top + bottom) / 2), kPage);
    EXPECT_EQ(pixelOf(image, (left + right) / 2, bottom + 1), kPage);
    EXPECT_EQ(pixelOf(image, left - 1, (top + bottom) / 2), kPage);
    // The label's background stands just inside the top left corner.
    EXPECT_EQ(pixelOf(image, left + 1, top + 1), kBlack);
  }
}

TEST(AtlasPictureTest, LabelsEachTextureWithItsIndexInItsColour) {
  const RgbImage image = picture();
  // The digit of each label in the label's box (5 x 7 glyphs, one pixel in from the background's edge).
  for (const Drawn& d : kDrawn) {
    SCOPED_TRACE(d.what);
    int lit = 0;
    for (int y = 2 * d.y + 2; y < 2 * d.y + 9; ++y) {
      for (int x = 2 * d.x + 2; x < 2 * d.x + 7; ++x) lit += pixelOf(image, x, y) == d.colour;
    }
    EXPECT_GT(lit, 5);
  }
}

TEST(AtlasPictureTest, TexturesOfOtherPagesAreNotDrawn) {
  const RgbImage image = picture();
  // Object texture 0 lies at (10, 150), 20 x 20, of page 0.
  for (const auto& [x, y] : {std::pair{20, 300}, std::pair{59, 339}, std::pair{40, 339}, std::pair{22, 302}}) {
    EXPECT_EQ(pixelOf(image, x, y), kPage) << x << ", " << y;
  }
}

}  // namespace
}  // namespace greltix::authoring
