// SPDX-License-Identifier: MIT
// The preview's pictures drawn from bytes, without files or a browser: a
// page scaled 2 x, the side-by-side picture with its outlines and labels,
// the palette swatches, and where the writes of a run fall on the pages.
// Sizes and places are spelled here as the picture page promises them:
// a page is 512 x 512, the page after starts at x 528, outlines are 2
// pixels wide along the inside of the rectangle at 2 x.

#include "authoring/pictures/PictureComposition.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "authoring/pictures/PicturesPage.h"
#include "authoring/pictures/PreviewPictures.h"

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
  return comparePicture(ByteString(65536, '\0'), paletteWith(0, kBeforeColour), ByteString(65536, '\1'),
                        paletteWith(1, kAfterColour), areas);
}

TEST(PictureCompositionTest, APageIsScaledTwiceInItsOwnPalette) {
  ByteString page(65536, '\0');
  struct Byte {
    int x, y;
    char value;
  };
  const Byte bytes[] = {{0, 0, 'a'}, {255, 0, 'b'}, {0, 255, 'c'}, {255, 255, 'd'}, {7, 3, 'e'}, {8, 3, 'f'}};
  for (const Byte& byte : bytes) page[static_cast<std::size_t>(byte.y * 256 + byte.x)] = byte.value;
  const std::vector<Rgb> palette = paletteWith(5, {9, 8, 7});
  const IndexedImage image = scaledPage(page, palette);
  ASSERT_EQ(image.width, 512);
  ASSERT_EQ(image.height, 512);
  EXPECT_EQ(image.palette, palette);
  for (const Byte& byte : bytes) {
    SCOPED_TRACE(byte.value);
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      EXPECT_EQ(image.pixels[static_cast<std::size_t>((2 * byte.y + dy) * 512 + 2 * byte.x + dx)], byte.value);
    }
  }
  EXPECT_EQ(image.pixels[static_cast<std::size_t>(6 * 512 + 13)], '\0') << "next to e, left of its square";
}

TEST(PictureCompositionTest, OutlinesLieOnTheRectangleBorderAtTwiceScaleOnBothHalves) {
  // 8 x 4 bytes at x 10, y 20: at 2 x, pixels 20 to 35 across, 40 to 47 down.
  const RgbImage image = compareOf({{"D1", 10, 20, 8, 4}});
  ASSERT_EQ(image.width, 1040);
  ASSERT_EQ(image.height, 512);
  struct Half {
    int left;
    Colour page;
  };
  for (const Half& half : {Half{0, kBeforeColour}, Half{528, kAfterColour}}) {
    SCOPED_TRACE(half.left);
    for (int x = 20; x < 36; ++x) {
      for (const int y : {40, 41, 46, 47}) EXPECT_EQ(pixelOf(image, half.left + x, y), kMagenta) << x << "," << y;
    }
    for (int y = 40; y < 48; ++y) {
      for (const int x : {20, 21, 34, 35}) EXPECT_EQ(pixelOf(image, half.left + x, y), kMagenta) << x << "," << y;
    }
    // Inside the frame the block shows; outside it the page is untouched.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{22, 42}, {33, 45}, {19, 44}, {36, 44}, {28, 48}}) {
      EXPECT_EQ(pixelOf(image, half.left + x, y), half.page) << x << "," << y;
    }
  }
  for (int x = 512; x < 528; ++x) EXPECT_EQ(pixelOf(image, x, 44), (Colour{40, 40, 40})) << "the gap at " << x;
}

TEST(PictureCompositionTest, AnOutlineStaysInsideItsPageAndAByteWideRectangleIsAllOutline) {
  const RgbImage image = compareOf({{"EDGE", 250, 100, 6, 10}, {"DOT", 40, 40, 1, 1}});
  for (int y = 200; y < 220; ++y) {
    EXPECT_EQ(pixelOf(image, 511, y), kMagenta) << y;
    for (int x = 512; x < 528; ++x) ASSERT_EQ(pixelOf(image, x, y), (Colour{40, 40, 40})) << x << "," << y;
    EXPECT_EQ(pixelOf(image, 528 + 500, y), kMagenta) << "the after half's left border, " << y;
    EXPECT_EQ(pixelOf(image, 528 + 511, y), kMagenta) << "the after half's right border, " << y;
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{80, 80}, {81, 80}, {80, 81}, {81, 81}}) {
    EXPECT_EQ(pixelOf(image, x, y), kMagenta);
    EXPECT_EQ(pixelOf(image, 528 + x, y), kMagenta);
  }
  EXPECT_EQ(pixelOf(image, 82, 81), kBeforeColour);
}

// The label's yellow glyphs on black stand above the rectangle, or below
// it when there is no room above, within the rectangle's half.
TEST(PictureCompositionTest, LabelsStandAboveTheirRectangleOrBelowItAtThePagesTop) {
  struct Case {
    MarkedArea area;
    int top, bottom;  // the rows the label must lie in
  };
  const Case cases[] = {
      {{"D2", 120, 40, 16, 16}, 80 - 18, 80},
      {{"D1", 0, 0, 32, 32}, 64, 64 + 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.label);
    const RgbImage image = compareOf({c.area});
    for (const int left : {0, 528}) {
      int yellow = 0, black = 0, strayYellow = 0;
      for (int y = 0; y < 512; ++y) {
        for (int x = left; x < left + 512; ++x) {
          const Colour colour = pixelOf(image, x, y);
          const bool inBand = y >= c.top && y < c.bottom && x >= left + 2 * c.area.x && x < left + 2 * c.area.x + 40;
          if (colour == Colour{255, 255, 0}) (inBand ? yellow : strayYellow) += 1;
          if (colour == Colour{0, 0, 0} && inBand) ++black;
        }
      }
      EXPECT_GT(yellow, 20) << "the glyphs of " << c.area.label << " in the half at " << left;
      EXPECT_GT(black, 20) << "the label's background";
      EXPECT_EQ(strayYellow, 0);
    }
  }
}

TEST(PictureCompositionTest, EveryPaletteEntryIsItsSwatchAndChangedOnesAreFramed) {
  std::vector<Rgb> colours(256);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2)};
  }
  std::vector<bool> changed(256, false);
  changed[17] = changed[255] = true;
  const RgbImage image = palettePicture(colours, changed);
  ASSERT_EQ(image.width, 384);
  ASSERT_EQ(image.height, 384);
  for (int i = 0; i < 256; ++i) {
    const int left = i % 16 * 24, top = i / 16 * 24;
    const Colour swatch = {i, 255 - i, i / 2};
    EXPECT_EQ(pixelOf(image, left + 12, top + 12), swatch) << i;
    EXPECT_EQ(pixelOf(image, left + 3, top + 20), swatch) << i;
    const Colour frame = changed[static_cast<std::size_t>(i)] ? kMagenta : Colour{40, 40, 40};
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 12}, {23, 12}, {12, 21}}) {
      EXPECT_EQ(pixelOf(image, left + x, top + y), frame) << i << " at " << x << "," << y;
    }
  }
}

PreviewResult runWriting(const std::vector<std::vector<MemoryHostFiles::Write>>& writes) {
  PreviewResult result;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    ItemPreview& item = result.items.emplace_back();
    // Appended, not "I" + to_string(i): GCC 12 warns falsely (-Wrestrict) about that form when it optimises.
    item.item.name = "I";
    item.item.name += std::to_string(i);
    item.writes = writes[i];
  }
  return result;
}

// Offsets are 0-based: pixel (x, y) of page p is at offset 8 + 65536 p + 256 y + x.
MemoryHostFiles::Write row(std::int64_t page, std::int64_t x, std::int64_t y, std::size_t count) {
  return {"level", 8 + 65536 * page + 256 * y + x, count};
}

TEST(PictureCompositionTest, WritesFallOnThePagesAsRectanglesAroundTheirBytes) {
  const PreviewResult result = runWriting({
      {row(1, 5, 7, 4), row(1, 5, 8, 4), row(1, 5, 9, 4)},  // a block of 4 x 3
      {row(0, 200, 255, 16), row(1, 200, 0, 16)},           // rows on both sides of a page's end
      {row(2, 0, 0, 10), {"level", 0, 8}},                  // beyond the 2 pages, and the header
      {},                                                   // wrote nothing
      {row(0, 250, 3, 12)},                                 // a run across a row's end
  });
  const WritePlaces places = writePlaces(result, 2);
  ASSERT_EQ(places.pages.size(), 2u);
  EXPECT_EQ(places.pages[0].page, 0);
  EXPECT_EQ(places.pages[1].page, 1);
  EXPECT_EQ(places.elsewhere, (std::vector<std::int64_t>{0, 0, 18, 0, 0}));

  struct Area {
    std::string label;
    int x, y, width, height;
    std::size_t item;
  };
  const std::vector<std::vector<Area>> expected = {
      {{"I1", 200, 255, 16, 1, 1}, {"I4", 0, 3, 256, 2, 4}},
      {{"I0", 5, 7, 4, 3, 0}, {"I1", 200, 0, 16, 1, 1}},
  };
  for (std::size_t p = 0; p < expected.size(); ++p) {
    ASSERT_EQ(places.pages[p].areas.size(), expected[p].size()) << "page " << p;
    ASSERT_EQ(places.pages[p].items.size(), expected[p].size()) << "page " << p;
    for (std::size_t a = 0; a < expected[p].size(); ++a) {
      const MarkedArea& got = places.pages[p].areas[a];
      const Area& want = expected[p][a];
      SCOPED_TRACE(want.label);
      EXPECT_EQ(got.label, want.label);
      EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                (std::array{want.x, want.y, want.width, want.height}));
      EXPECT_EQ(places.pages[p].items[a], want.item);
    }
  }
}

TEST(PicturesPageTest, EveryTextIsEscaped) {
  struct Case {
    std::string text, html;
  };
  const Case cases[] = {
      {"plain text", "plain text"}, {"<script>&'\"", "&lt;script&gt;&amp;&#39;&quot;"},
      {"two\nlines", "two\nlines"}, {std::string("nul\0tab\tesc\x1b", 12), "nul&#65533;tab&#9;esc&#27;"},
      {"\xc3\xa0", "\xc3\xa0"},
  };
  for (const Case& c : cases) EXPECT_EQ(htmlEscaped(c.text), c.html) << c.text;

  PicturesPageContent content;
  content.title = "preview of <x>";
  content.items.push_back({"  D1 & D2 </pre>\n", {}, false, "a <note>"});
  content.summary = "a \"summary\"";
  const std::string page = picturesPage(content);
  EXPECT_NE(page.find("<h1 id=\"title\">preview of &lt;x&gt;</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("<div id=\"item-01\"><pre>  D1 &amp; D2 &lt;/pre&gt;\n</pre>"), std::string::npos) << page;
  EXPECT_NE(page.find("a &quot;summary&quot;"), std::string::npos);
  EXPECT_NE(page.find("<p>a &lt;note&gt;</p>"), std::string::npos);
  EXPECT_EQ(page.find("<x>"), std::string::npos);
}

}  // namespace
}  // namespace greltix::authoring
