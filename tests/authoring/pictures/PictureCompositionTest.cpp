// SPDX-License-Identifier: MIT
// The preview's pictures drawn from bytes, without files or a browser: a
// page scaled 2 x, the side-by-side picture with its outlines and labels
// and where the labels go, the outline colour, an enlarged block, the
// numbered palette, where the writes of a run fall on the pages, and the
// picture page's text and colours. Sizes and places are spelled here as
// the picture page promises them: a page is 512 x 512 inside a margin of
// 4, the page after starts at x 540, outlines are 2 pixels wide around the
// outside of the rectangle at 2 x.

#include "authoring/pictures/PictureComposition.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <cmath>
#include <regex>

#include "authoring/pictures/BlockPicture.h"
#include "authoring/pictures/LabelLayout.h"
#include "authoring/pictures/OutlineColour.h"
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
                        paletteWith(1, kAfterColour), areas, compareLayout(areas), Rgb{255, 0, 255});
}

constexpr int kBeforeLeft = 4, kAfterLeft = 540, kTop = 4;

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

// Where the labels go: each beside its own outline, none on another label,
// an outline or a block, and all inside the half; a name where it fits,
// else a number of the key, else none.
TEST(LabelLayoutTest, NoLabelCoversAnotherLabelAnOutlineOrABlock) {
  struct Case {
    const char* name;
    std::vector<MarkedArea> areas;
    std::vector<PlacedLabel::Kind> kinds;  // expected for the first areas
  };
  std::vector<MarkedArea> grid;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      grid.push_back({"G" + std::to_string(row * 6 + column), 60 + 9 * column, 60 + 9 * row, 8, 8});
    }
  }
  const Case cases[] = {
      {"two 8 x 8 blocks one texel apart",
       {{"D1", 40, 40, 8, 8}, {"D2", 49, 40, 8, 8}},
       {PlacedLabel::Kind::Name, PlacedLabel::Kind::Name}},
      {"two blocks one texel apart, one above the other",
       {{"D1", 40, 40, 8, 8}, {"D2", 40, 49, 8, 8}},
       {PlacedLabel::Kind::Name, PlacedLabel::Kind::Name}},
      {"a block in each corner of the page",
       {{"TL", 0, 0, 8, 8}, {"TR", 248, 0, 8, 8}, {"BL", 0, 248, 8, 8}, {"BR", 248, 248, 8, 8}},
       {PlacedLabel::Kind::Name, PlacedLabel::Kind::Name, PlacedLabel::Kind::Name, PlacedLabel::Kind::Name}},
      {"a whole page", {{"ALL", 0, 0, 256, 256}}, {PlacedLabel::Kind::None}},
      {"six rows of six blocks one texel apart", grid, {PlacedLabel::Kind::Name}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompareLayout layout = compareLayout(c.areas);
    ASSERT_EQ(layout.beforeLabels.size(), c.areas.size());
    ASSERT_EQ(layout.beforeOutlines.size(), c.areas.size());
    const PixelBox half{0, 0, 520, 520};
    for (std::size_t i = 0; i < c.areas.size(); ++i) {
      const PlacedLabel& label = layout.beforeLabels[i];
      if (i < c.kinds.size()) {
        EXPECT_EQ(label.kind, c.kinds[i]) << c.areas[i].label;
      }
      if (label.kind == PlacedLabel::Kind::None) continue;
      EXPECT_EQ(label.text, label.kind == PlacedLabel::Kind::Name ? c.areas[i].label : std::to_string(i + 1));
      const PixelBox& box = label.box;
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= half.width &&
                  box.top + box.height <= half.height)
          << c.areas[i].label << " leaves its half";
      // Beside its own outline: touching it, not on it.
      const PixelBox& own = layout.beforeOutlines[i];
      const PixelBox around{own.left - 1, own.top - 1, own.width + 2, own.height + 2};
      EXPECT_TRUE(intersects(box, around)) << c.areas[i].label << " stands away from its outline";
      for (std::size_t k = 0; k < c.areas.size(); ++k) {
        EXPECT_FALSE(intersects(box, layout.beforeOutlines[k]))
            << "the label of " << c.areas[i].label << " on the outline of " << c.areas[k].label;
        if (k != i) {
          EXPECT_FALSE(intersects(box, layout.beforeLabels[k].box))
              << "the labels of " << c.areas[i].label << " and " << c.areas[k].label;
        }
      }
      // The label after is the label before, on the other half.
      EXPECT_EQ(layout.afterLabels[i].box, (PixelBox{box.left + 536, box.top, box.width, box.height}));
    }
  }
  // The grid leaves no room beside its inner blocks: some are numbered in the key, some not labelled.
  const CompareLayout crowded = compareLayout(grid);
  int keys = 0, none = 0;
  for (const PlacedLabel& label : crowded.beforeLabels) {
    keys += label.kind == PlacedLabel::Kind::Key;
    none += label.kind == PlacedLabel::Kind::None;
  }
  EXPECT_GT(keys + none, 0);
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

int squaredDistance(const Rgb& a, const Rgb& b) {
  int sum = 0;
  for (std::size_t k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

TEST(OutlineColourTest, TheOutlineIsTheCandidateFarthestFromThePalette) {
  std::vector<Rgb> magentas(256, Rgb{250, 10, 250});
  std::vector<Rgb> ramp(256);
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(i)};
  std::vector<Rgb> allButCyan;
  for (const OutlineColour& candidate : outlineCandidates()) {
    if (candidate.name != "cyan") allButCyan.push_back(candidate.colour);
  }
  const std::vector<Rgb> grey = greyPalette();
  struct Case {
    const char* name;
    std::vector<const std::vector<Rgb>*> palettes;
    const char* expected;  // or null: only the farthest
  };
  const Case cases[] = {
      {"a palette of magenta", {&magentas}, nullptr},
      {"every candidate but cyan", {&allButCyan}, "cyan"},
      {"cyan only after the run", {&allButCyan, &magentas}, "cyan"},
      {"a ramp of purples", {&ramp}, nullptr},
      {"grey levels", {&grey}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlineColour chosen = chooseOutlineColour(c.palettes);
    if (c.expected != nullptr) {
      EXPECT_EQ(chosen.name, c.expected);
    }
    const auto nearest = [&](const Rgb& colour) {
      int best = 1 << 30;
      for (const auto* palette : c.palettes) {
        for (const Rgb& entry : *palette) best = std::min(best, squaredDistance(colour, entry));
      }
      return best;
    };
    EXPECT_EQ(chosen.nearest, nearest(chosen.colour));
    for (const OutlineColour& candidate : outlineCandidates()) {
      EXPECT_GE(chosen.nearest, nearest(candidate.colour)) << candidate.name << " is farther";
    }
  }
  EXPECT_NE(chooseOutlineColour({&magentas}).name, "magenta");
}

TEST(BlockPictureTest, EveryTexelIsASquareOfSixToTwelvePixels) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {{8, 8, 12}, {16, 8, 12}, {1, 1, 12}, {24, 24, 8}, {8, 32, 6}, {32, 32, 6}, {256, 256, 6}};
  for (const Case& c : cases) EXPECT_EQ(blockScale(c.width, c.height), c.scale) << c.width << " x " << c.height;

  const std::vector<Rgb> palette = paletteWith(7, {1, 2, 3});
  const IndexedImage image = blockPicture({ByteString("\x01\x02\x03", 3), ByteString("\x04\x05\x06", 3)}, palette, 6);
  ASSERT_EQ(image.width, 18);
  ASSERT_EQ(image.height, 12);
  EXPECT_EQ(image.palette, palette);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 18; ++x) {
      ASSERT_EQ(image.pixels[static_cast<std::size_t>(y * 18 + x)], static_cast<char>(1 + y / 6 * 3 + x / 6))
          << x << "," << y;
    }
  }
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
  const RgbImage image = palettePicture(colours, changed);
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
  content.outcome = "1 <replaced>";
  content.problems.push_back({"a <problem>", 0, Tone::Error});
  PicturesPageContent::Card& card = content.cards.emplace_back();
  card.name = "D1&";
  card.text = "  D1 & D2 </pre>\n";
  card.note = "a <note>";
  content.summary = "a \"summary\"";
  const std::string page = picturesPage(content);
  EXPECT_NE(page.find("<h1 id=\"title\">preview of &lt;x&gt;</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("<p id=\"outcome\" class=\"plain\">1 &lt;replaced&gt;</p>"), std::string::npos) << page;
  EXPECT_NE(page.find("<li class=\"error\"><a href=\"#item-01\">D1&amp;</a>: a &lt;problem&gt;</li>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<pre>  D1 &amp; D2 &lt;/pre&gt;\n</pre>"), std::string::npos) << page;
  EXPECT_NE(page.find("a &quot;summary&quot;"), std::string::npos);
  EXPECT_NE(page.find("<p>a &lt;note&gt;</p>"), std::string::npos);
  EXPECT_EQ(page.find("<x>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

// WCAG's relative luminance of an sRGB colour and the contrast of two.
double luminance(const std::array<int, 3>& colour) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (std::size_t k = 0; k < 3; ++k) {
    const double c = colour[k] / 255.0;
    sum += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double contrast(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::array<int, 3> parseHex(const std::string& hex) {
  return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
          std::stoi(hex.substr(5, 2), nullptr, 16)};
}

// The stylesheet as the page writes it: every text colour it names stands
// on the body's background (no rule gives another background) at 4.5:1 or
// more.
TEST(PicturesPageTest, EveryTextColourOfTheStylesheetReadsOnItsBackground) {
  const std::string css = picturesStyle();
  static const std::regex kRule(R"(([^{}]+)\{([^}]*)\})");
  static const std::regex kColour(R"((^|[;\s])color:\s*(#[0-9a-fA-F]{6}))");
  static const std::regex kBackground(R"(background(-color)?:\s*([^;]+))");
  std::optional<std::array<int, 3>> body;
  std::vector<std::pair<std::string, std::array<int, 3>>> colours;
  for (auto it = std::sregex_iterator(css.begin(), css.end(), kRule); it != std::sregex_iterator(); ++it) {
    const std::string selector = std::regex_replace((*it)[1].str(), std::regex(R"(^\s+|\s+$)"), "");
    const std::string declarations = (*it)[2];
    std::smatch match;
    if (std::regex_search(declarations, match, kBackground)) {
      ASSERT_EQ(selector, "body") << "a background of its own: " << selector;
      body = parseHex(std::regex_replace(match[2].str(), std::regex(R"(\s+)"), ""));
    }
    if (std::regex_search(declarations, match, kColour)) colours.emplace_back(selector, parseHex(match[2]));
  }
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, parseHex(std::string(kPageBackground)));
  ASSERT_GE(colours.size(), 6u) << css;
  for (const auto& [selector, colour] : colours) {
    EXPECT_GE(contrast(colour, *body), 4.5) << selector;
  }
  // The contrast itself, against known pairs: black on white is 21, #777 on white about 4.48.
  EXPECT_NEAR(contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(contrast({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
}

}  // namespace
}  // namespace greltix::authoring
