// SPDX-License-Identifier: MIT
// The preview's pictures drawn from bytes, without files or a browser: a
// page scaled 2 x, the side-by-side picture with its outlines and labels,
// holes as a checkerboard, and the numbered palette. Sizes and places are
// spelled here as the picture page promises them: a page is 512 x 512
// inside a margin of 4, the page after starts at x 540, outlines are 2
// pixels wide around the outside of the rectangle at 2 x; the
// checkerboard's squares are 4 pixels, light where (x / 4 + y / 4) is even.

#include "authoring/pictures/PictureComposition.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "authoring/pictures/LabelLayout.h"

namespace greltix::authoring {
namespace {

using Colour = std::array<int, 3>;

Colour pixelOf(const RgbImage& image, int x, int y) {
  const Rgb rgb = image.pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(x));
  return {rgb[0], rgb[1], rgb[2]};
}

constexpr Colour kMagenta = {255, 0, 255};
constexpr Colour kBeforeColour = {10, 20, 30};
constexpr Colour kAfterColour = {1, 2, 3};

// Index 0 in the palette before, index 1 in the palette after: every page
// pixel of either half has one known colour, unlike the outline.
std::vector<Rgb> paletteWith(std::size_t index, Colour colour) {
  std::vector<Rgb> palette(256, Rgb{200, 200, 200});
  palette[index] = {static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                    static_cast<std::uint8_t>(colour[2])};
  return palette;
}

RgbImage compareOf(const std::vector<MarkedArea>& areas) {
  return comparePicture({ByteString(65536, '\0'), paletteWith(0, kBeforeColour), {}},
                        {ByteString(65536, '\1'), paletteWith(1, kAfterColour), {}}, areas, compareLayout(areas),
                        Rgb{255, 0, 255})
      .image();
}

// Entry i is (i, 255 - i, 7): every byte has a colour of its own.
std::vector<Rgb> rampPalette() {
  std::vector<Rgb> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7};
  }
  return palette;
}

Colour colourOf(const Rgb& rgb) { return {rgb[0], rgb[1], rgb[2]}; }

Colour checker(int x, int y) { return (x / 4 + y / 4) % 2 == 0 ? Colour{160, 160, 160} : Colour{96, 96, 96}; }

constexpr int kBeforeLeft = 4, kAfterLeft = 540, kTop = 4;

TEST(PictureCompositionTest, APageIsScaledTwiceInItsOwnPalette) {
  ByteString page(65536, '\0');
  struct Byte {
    int x, y;
    char value;
  };
  const Byte bytes[] = {{0, 0, 'a'}, {255, 0, 'b'}, {0, 255, 'c'}, {255, 255, 'd'}, {7, 3, 'e'}, {8, 3, 'f'}};
  for (const Byte& byte : bytes) page[static_cast<std::size_t>(byte.y * 256 + byte.x)] = byte.value;
  const std::vector<Rgb> palette = rampPalette();
  const RgbImage image = pagePicture({page, palette, {}}).image();
  ASSERT_EQ(image.width, 512);
  ASSERT_EQ(image.height, 512);
  for (const Byte& byte : bytes) {
    SCOPED_TRACE(byte.value);
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      EXPECT_EQ(pixelOf(image, 2 * byte.x + dx, 2 * byte.y + dy),
                colourOf(palette[static_cast<unsigned char>(byte.value)]));
    }
  }
  EXPECT_EQ(pixelOf(image, 13, 6), colourOf(palette[0])) << "next to e, left of its square";
}

// Holes: index 0 where the mask says the game leaves it undrawn is the
// checkerboard on both halves and on the whole page; index 0 elsewhere,
// and any other index in a hole, is its colour.
TEST(PictureCompositionTest, HolesAreACheckerboardAndIndexZeroElsewhereIsItsColour) {
  const std::vector<Rgb> palette = rampPalette();
  // Page bytes: 0 everywhere but a row of 5s at y 21; the mask covers x 10 to 17, y 20 to 23.
  ByteString bytes(65536, '\0');
  for (int x = 0; x < 256; ++x) bytes[static_cast<std::size_t>(21 * 256 + x)] = '\5';
  std::vector<bool> holes(65536, false);
  for (int y = 20; y < 24; ++y) {
    for (int x = 10; x < 18; ++x) holes[static_cast<std::size_t>(y * 256 + x)] = true;
  }
  const PageState state{bytes, palette, holes};
  const std::vector<MarkedArea> areas = {{"D1", 12, 20, 4, 4}};
  const CompareLayout layout = compareLayout(areas);
  const RgbImage compare = comparePicture(state, state, areas, layout, Rgb{255, 0, 255}).image();
  const auto labelled = [&](int x, int y) {
    for (const PlacedLabel* label : {&layout.beforeLabels[0], &layout.afterLabels[0]}) {
      const PixelBox& box = label->box;
      if (x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height) return true;
    }
    return false;
  };
  const RgbImage page = pagePicture(state).image();
  struct Picture {
    const RgbImage* image;
    int left, top;
  };
  for (const Picture& picture :
       {Picture{&page, 0, 0}, Picture{&compare, kBeforeLeft, kTop}, Picture{&compare, kAfterLeft, kTop}}) {
    SCOPED_TRACE(picture.left);
    for (int y = 36; y < 52; ++y) {
      for (int x = 16; x < 40; ++x) {
        const int px = picture.left + x, py = picture.top + y;
        const bool hole = x >= 20 && x < 36 && y >= 40 && y < 48 && !(y >= 42 && y < 44);
        const bool outline = picture.image == &compare && x >= 22 && x < 34 && y >= 38 && y < 50 &&
                             !(x >= 24 && x < 32 && y >= 40 && y < 48);
        if (outline || (picture.image == &compare && labelled(px, py))) continue;
        const Colour expected = hole ? checker(px, py) : colourOf(palette[y / 2 == 21 ? 5 : 0]);
        ASSERT_EQ(pixelOf(*picture.image, px, py), expected) << x << "," << y;
      }
    }
  }
}

TEST(PictureCompositionTest, OutlinesLieAroundTheRectangleAndHideNoneOfItsTexels) {
  // 8 x 4 bytes at x 10, y 20: at 2 x, pixels 20 to 35 across, 40 to 47 down;
  // the outline takes 18, 19, 36, 37 across and 38, 39, 48, 49 down.
  const RgbImage image = compareOf({{"D1", 10, 20, 8, 4}});
  ASSERT_EQ(image.width, 1056);
  ASSERT_EQ(image.height, 520);
  struct Half {
    int left;
    Colour page;
  };
  for (const Half& half : {Half{kBeforeLeft, kBeforeColour}, Half{kAfterLeft, kAfterColour}}) {
    SCOPED_TRACE(half.left);
    const auto at = [&](int x, int y) { return pixelOf(image, half.left + x, kTop + y); };
    for (int x = 18; x < 38; ++x) {
      for (const int y : {38, 39, 48, 49}) EXPECT_EQ(at(x, y), kMagenta) << x << "," << y;
    }
    for (int y = 38; y < 50; ++y) {
      for (const int x : {18, 19, 36, 37}) EXPECT_EQ(at(x, y), kMagenta) << x << "," << y;
    }
    // Every texel of the block shows, its edges too; outside the outline the page is untouched.
    for (int y = 40; y < 48; ++y) {
      for (int x = 20; x < 36; ++x) ASSERT_EQ(at(x, y), half.page) << x << "," << y;
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{17, 44}, {38, 44}, {28, 50}, {28, 37}}) {
      EXPECT_NE(at(x, y), kMagenta) << x << "," << y;
    }
  }
  for (int x = 520; x < 536; ++x) EXPECT_EQ(pixelOf(image, x, 100), (Colour{40, 40, 40})) << "the gap at " << x;
}

TEST(PictureCompositionTest, OutlinesAtThePagesEdgeLieInItsMarginAndTouchingBlocksKeepTheirTexels) {
  // A block at the top left corner, one at the right edge, and two that touch (x 100 to 107, 108 to 115).
  const RgbImage image =
      compareOf({{"EDGE", 0, 0, 4, 4}, {"RIGHT", 252, 100, 4, 10}, {"A", 100, 60, 8, 8}, {"B", 108, 60, 8, 8}});
  for (const int left : {kBeforeLeft, kAfterLeft}) {
    SCOPED_TRACE(left);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(pixelOf(image, left - 2, kTop - 2 + y), kMagenta) << "margin left " << y;
    for (int x = 0; x < 12; ++x) EXPECT_EQ(pixelOf(image, left - 2 + x, kTop - 2), kMagenta) << "margin top " << x;
    for (int y = 200; y < 220; ++y) EXPECT_EQ(pixelOf(image, left + 513, kTop + y), kMagenta) << "margin right " << y;
    const Colour page = left == kBeforeLeft ? kBeforeColour : kAfterColour;
    for (int y = 120; y < 136; ++y) {
      for (int x = 200; x < 232; ++x) ASSERT_EQ(pixelOf(image, left + x, kTop + y), page) << x << "," << y;
    }
  }
}

// The labels as drawn: the glyphs in the outline colour on black, inside
// the boxes the layout gives, for both of two neighbouring blocks.
TEST(PictureCompositionTest, TheLabelsOfNeighbouringBlocksAreDrawnWhereTheLayoutPutsThem) {
  const std::vector<MarkedArea> areas = {{"D1", 40, 40, 8, 8}, {"D2", 49, 40, 8, 8}};
  const CompareLayout layout = compareLayout(areas);
  const RgbImage image = compareOf(areas);
  ASSERT_FALSE(intersects(layout.beforeLabels[0].box, layout.beforeLabels[1].box));
  const auto inBox = [](const PixelBox& box, int x, int y) {
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
  };
  for (const auto* labels : {&layout.beforeLabels, &layout.afterLabels}) {
    for (const PlacedLabel& label : *labels) {
      int glyph = 0, black = 0;
      for (int y = label.box.top; y < label.box.top + label.box.height; ++y) {
        for (int x = label.box.left; x < label.box.left + label.box.width; ++x) {
          glyph += pixelOf(image, x, y) == kMagenta;
          black += pixelOf(image, x, y) == Colour{0, 0, 0};
        }
      }
      EXPECT_GT(glyph, 20) << label.text;
      EXPECT_GT(black, 20) << label.text;
    }
  }
  // Away from the outlines, the outline colour stands only in a label.
  int stray = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (pixelOf(image, x, y) != kMagenta) continue;
      bool placed = false;
      for (const auto* boxes : {&layout.beforeOutlines, &layout.afterOutlines}) {
        for (const PixelBox& box : *boxes) placed |= inBox(box, x, y);
      }
      for (const auto* labels : {&layout.beforeLabels, &layout.afterLabels}) {
        for (const PlacedLabel& label : *labels) placed |= inBox(label.box, x, y);
      }
      stray += !placed;
    }
  }
  EXPECT_EQ(stray, 0);
}

// A cell's frame: three pixels; a changed entry's is ink, background, ink.
TEST(PictureCompositionTest, ThePaletteIsANumberedGridAndChangedEntriesHaveADoubleFrame) {
  std::vector<Rgb> colours(256);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2)};
  }
  // Entry 40 is the ink itself: the frame still tells it apart.
  colours[40] = {224, 224, 224};
  std::vector<bool> changed(256, false);
  changed[17] = changed[40] = changed[255] = true;
  const RgbImage image = palettePicture(colours, changed).image();
  ASSERT_EQ(image.width, 344);
  ASSERT_EQ(image.height, 332);
  constexpr Colour kInk = {224, 224, 224}, kFrame = {40, 40, 40};
  for (int i = 0; i < 256; ++i) {
    const int left = 24 + i % 16 * 20, top = 12 + i / 16 * 20;
    const Rgb rgb = colours[static_cast<std::size_t>(i)];
    const Colour swatch = {rgb[0], rgb[1], rgb[2]};
    EXPECT_EQ(pixelOf(image, left + 10, top + 10), swatch) << i;
    EXPECT_EQ(pixelOf(image, left + 3, top + 16), swatch) << i;
    const bool isChanged = changed[static_cast<std::size_t>(i)];
    for (const int at : {0, 10, 19}) {
      EXPECT_EQ(pixelOf(image, left + at, top), isChanged ? kInk : kFrame) << i;
      EXPECT_EQ(pixelOf(image, left, top + at), isChanged ? kInk : kFrame) << i;
    }
    EXPECT_EQ(pixelOf(image, left + 1, top + 10), kFrame) << i;
    EXPECT_EQ(pixelOf(image, left + 2, top + 10), isChanged ? kInk : kFrame) << i;
    EXPECT_EQ(pixelOf(image, left + 17, top + 10), isChanged ? kInk : kFrame) << i;
  }
  // The numbers: ink in the column row above every column and beside every row, wider for "240" than for "0".
  const auto inkColumns = [&](int left, int top, int width, int height) {
    int columns = 0;
    for (int x = left; x < left + width; ++x) {
      bool ink = false;
      for (int y = top; y < top + height; ++y) ink |= pixelOf(image, x, y) == kInk;
      columns += ink;
    }
    return columns;
  };
  for (int column = 0; column < 16; ++column) EXPECT_GT(inkColumns(24 + column * 20, 0, 20, 12), 0) << column;
  for (int row = 0; row < 16; ++row) EXPECT_GT(inkColumns(0, 12 + row * 20, 24, 20), 0) << row;
  EXPECT_GT(inkColumns(0, 12 + 15 * 20, 24, 20), 2 * inkColumns(0, 12, 24, 20)) << "240 against 0";
}

}  // namespace
}  // namespace greltix::authoring
