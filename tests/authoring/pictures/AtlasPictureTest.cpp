// SPDX-License-Identifier: MIT
// The picture export --textures draws: a page 2 x in its palette, each
// object texture's rectangle outlined along the inside of its border, one
// pixel wide, in cyan (orange when see-through), each sprite's in magenta,
// each labelled with its index inside it (a label is the 5 x 7 glyphs on
// black, one pixel of black around them); textures of other pages are not
// drawn; the textures of one rectangle share a label; a rectangle with no
// room for its label is numbered in a key beside the page. The places are
// spelled here from the textures' rectangles: pixel (x, y) of the page is
// the square from (2x, 2y).

#include "authoring/pictures/AtlasPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/pictures/BitmapFont.h"
#include "authoring/pictures/RgbCanvas.h"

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

TextureAtlas atlasOf(const test::LevelCounts& counts) {
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return TextureAtlas(level.texturing);
}

// Where the text stands in the picture as a label draws it: its glyphs in
// one colour on black, with a frame of black one pixel wide around them.
std::optional<std::pair<int, int>> findLabel(const RgbImage& image, const std::string& text, int right) {
  const int width = textWidth(text, 1) + 2, height = kGlyphHeight + 2;
  const auto glyph = [&](int x, int y) {
    if (x < 1 || y < 1 || y > kGlyphHeight) return false;
    const int cell = (x - 1) / kGlyphAdvance, column = (x - 1) % kGlyphAdvance;
    if (cell >= static_cast<int>(text.size()) || column >= kGlyphWidth) return false;
    return glyphPixel(static_cast<unsigned char>(text[static_cast<std::size_t>(cell)]), column, y - 1);
  };
  for (int top = 0; top + height <= image.height; ++top) {
    for (int left = 0; left + width <= right; ++left) {
      std::optional<Colour> ink;
      bool same = true;
      for (int y = 0; same && y < height; ++y) {
        for (int x = 0; same && x < width; ++x) {
          const Colour pixel = pixelOf(image, left + x, top + y);
          if (!glyph(x, y)) {
            same = pixel == kBlack;
          } else {
            if (!ink) ink = pixel;
            same = pixel == *ink && pixel != kBlack;
          }
        }
      }
      if (same) return std::pair{left, top};
    }
  }
  return std::nullopt;
}

// Object textures 3 and 4 share a rectangle and 5 its top left corner, as a
// wall and its variants do; 6 and 7 share one with sprite 0; 0 to 2 share
// a small one. Each number stands legibly in the picture.
TEST(AtlasPictureTest, TexturesThatShareARectangleOrACornerAreEachNumberedOnThePage) {
  test::LevelCounts counts;
  counts.objectTextureRecords = {
      test::rectangleTexture(0, 0, 0, 8, 8),      test::rectangleTexture(0, 0, 0, 8, 8),
      test::rectangleTexture(0, 0, 0, 8, 8),      test::rectangleTexture(0, 40, 40, 40, 30),
      test::rectangleTexture(0, 40, 40, 40, 30),  test::rectangleTexture(0, 40, 40, 20, 10),
      test::rectangleTexture(0, 140, 40, 30, 30), test::rectangleTexture(0, 140, 40, 30, 30)};
  counts.spriteTextureRecords = {{.page = 0, .x = 140, .y = 40, .width = 30, .height = 30}};
  std::vector<Rgb> palette(256, Rgb{200, 200, 200});
  const RgbImage image = atlasPicture(ByteString(65536, '\3'), palette, atlasOf(counts), 0);
  for (const char* number : {"3", "4", "5", "6", "7"}) {
    EXPECT_TRUE(findLabel(image, number, 512).has_value()) << number << " is not legible on the page";
  }
  // The sprite's 0 too: object textures 0 to 2, whose label does not fit their corner, are in the key.
  EXPECT_TRUE(findLabel(image, "0", 512).has_value());
  EXPECT_TRUE(findLabel(image, "0,1,2", image.width).has_value());
}

struct Placed {
  const AtlasLabel* label;
  const AtlasRectangle* rectangle;
};

// Every index once, among the labels and the key's lines; each label
// inside its rectangle's outline and kept three pixels from every other.
void checkLayout(const AtlasLayout& layout, std::size_t textures) {
  std::multiset<std::string> named;
  std::vector<Placed> placed;
  const auto split = [&](const std::string& text) {
    std::stringstream list(text);
    for (std::string index; std::getline(list, index, ',');) named.insert(index);
  };
  for (const AtlasLabel& label : layout.labels) {
    const auto owner = std::find_if(layout.rectangles.begin(), layout.rectangles.end(), [&](const AtlasRectangle& r) {
      const PixelBox box = r.box();
      return label.box.left > box.left && label.box.top > box.top &&
             label.box.left + label.box.width < box.left + box.width &&
             label.box.top + label.box.height < box.top + box.height && label.colour == r.colour();
    });
    ASSERT_NE(owner, layout.rectangles.end()) << label.text << " stands in no rectangle of its colour";
    placed.push_back({&label, &*owner});
    if (label.kind == AtlasLabel::Kind::Indices) split(label.text);
  }
  for (const AtlasKeyLine& line : layout.key) {
    const std::string& text = line.text.text;
    split(text.substr(0, text.find(' ')));
    EXPECT_EQ(line.number.kind, AtlasLabel::Kind::Key);
    EXPECT_GE(line.number.box.left, 512 + 8) << "the key stands beside the page";
    EXPECT_LE(line.text.box.left + line.text.box.width, layout.width);
    EXPECT_LE(line.text.box.top + line.text.box.height, layout.height);
  }
  EXPECT_EQ(named.size(), textures);
  for (const std::string& index : named) EXPECT_EQ(named.count(index), 1u) << index;
  for (std::size_t a = 0; a < placed.size(); ++a) {
    for (std::size_t b = a + 1; b < placed.size(); ++b) {
      const PixelBox& p = placed[a].label->box;
      const PixelBox& q = placed[b].label->box;
      const bool apart = p.left + p.width + 3 <= q.left || q.left + q.width + 3 <= p.left ||
                         p.top + p.height + 3 <= q.top || q.top + q.height + 3 <= p.top;
      EXPECT_TRUE(apart) << placed[a].label->text << " and " << placed[b].label->text << " run together";
    }
  }
}

// A mesh page: sixteen textures three texels wide side by side, two of them
// twice; no number fits inside them, so the key numbers them in page
// order, and their key numbers stand in none of them either.
TEST(AtlasPictureTest, NarrowTexturesAreNumberedInAKeyBesideThePageAndNoTwoNumbersRunTogether) {
  test::LevelCounts counts;
  for (int i = 0; i < 16; ++i) counts.objectTextureRecords.push_back(test::rectangleTexture(0, 20 + 3 * i, 60, 3, 30));
  counts.objectTextureRecords.push_back(test::rectangleTexture(0, 20, 60, 3, 30));
  counts.objectTextureRecords.push_back(test::rectangleTexture(0, 200, 10, 50, 50));
  const AtlasLayout layout = atlasLayout(atlasOf(counts), 0);
  checkLayout(layout, 18);
  ASSERT_EQ(layout.key.size(), 16u);
  EXPECT_EQ(layout.key[0].number.text, "1");
  EXPECT_EQ(layout.key[0].text.text, "0,16 at x 20 y 60, 3 x 30");
  EXPECT_EQ(layout.key[15].text.text, "15 at x 65 y 60, 3 x 30");
  EXPECT_EQ(layout.texturesInKey(), 17u);
  for (const AtlasKeyLine& line : layout.key) EXPECT_FALSE(line.marked) << line.text.text;
  EXPECT_GT(layout.width, 512);
  EXPECT_EQ(layout.height, 512);
  ASSERT_EQ(layout.labels.size(), 1u);
  EXPECT_EQ(layout.labels[0].text, "17");
  // Wide enough for a key's number but not for its indices: the number stands in it.
  test::LevelCounts wider;
  wider.objectTextureRecords = {test::rectangleTexture(0, 10, 10, 6, 6), test::rectangleTexture(0, 10, 10, 6, 6),
                                test::rectangleTexture(0, 10, 10, 6, 6)};
  const AtlasLayout marked = atlasLayout(atlasOf(wider), 0);
  checkLayout(marked, 3);
  ASSERT_EQ(marked.key.size(), 1u);
  EXPECT_TRUE(marked.key[0].marked);
  ASSERT_EQ(marked.labels.size(), 1u);
  EXPECT_EQ(marked.labels[0].kind, AtlasLabel::Kind::Key);
  EXPECT_EQ(marked.labels[0].text, "1");
}

// Hundreds of textures crowded on a page, overlapping: the labels that fit
// keep apart, the rest are in the key, which runs in columns beside the page.
TEST(AtlasPictureTest, ACrowdedPageKeepsEveryLabelApartAndItsKeyInsideThePicture) {
  test::LevelCounts counts;
  for (int i = 0; i < 300; ++i) {
    counts.objectTextureRecords.push_back(
        test::rectangleTexture(0, (i * 37) % 240, (i * 53) % 240, 2 + i % 15, 2 + (i * 7) % 13, i % 5 == 0 ? 1 : 0));
  }
  const AtlasLayout layout = atlasLayout(atlasOf(counts), 0);
  checkLayout(layout, 300);
  EXPECT_GT(layout.key.size(), 51u) << "more than one column";
  EXPECT_GT(layout.labels.size(), 20u);
}

// The picture draws the layout: each label its text (indices in the
// rectangle's colour on black, a key's number black on the colour), and
// each line of the key.
TEST(AtlasPictureTest, EveryLabelAndKeyLineIsDrawnWhereTheLayoutPutsIt) {
  test::LevelCounts counts;
  for (int i = 0; i < 6; ++i) counts.objectTextureRecords.push_back(test::rectangleTexture(0, 20 + 3 * i, 60, 3, 30));
  counts.objectTextureRecords.push_back(test::rectangleTexture(0, 100, 100, 5, 5));
  counts.objectTextureRecords.push_back(test::rectangleTexture(0, 100, 100, 5, 5, 1));
  counts.spriteTextureRecords = {{.page = 0, .x = 200, .y = 200, .width = 30, .height = 40}};
  const AtlasLayout layout = atlasLayout(atlasOf(counts), 0);
  std::vector<Rgb> palette(256, Rgb{200, 200, 200});
  const RgbImage image = atlasPicture(ByteString(65536, '\3'), palette, layout);
  ASSERT_EQ(image.width, layout.width);
  ASSERT_EQ(image.height, layout.height);
  std::vector<AtlasLabel> drawn = layout.labels;
  for (const AtlasKeyLine& line : layout.key) {
    drawn.push_back(line.number);
    drawn.push_back(line.text);
  }
  ASSERT_GE(layout.key.size(), 6u);
  for (const AtlasLabel& label : drawn) {
    SCOPED_TRACE(label.text);
    const bool key = label.kind == AtlasLabel::Kind::Key;
    RgbCanvas expected(label.box.width, label.box.height, key ? label.colour : Rgb{0, 0, 0});
    expected.text(1, 1, label.text, 1, key ? Rgb{0, 0, 0} : label.colour, expected.whole());
    int wrong = 0;
    for (int y = 0; y < label.box.height; ++y) {
      for (int x = 0; x < label.box.width; ++x) {
        const Rgb want = expected.at(x, y);
        wrong += pixelOf(image, label.box.left + x, label.box.top + y) != Colour{want[0], want[1], want[2]};
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  // The page without a key is the page alone.
  test::LevelCounts roomy;
  roomy.objectTextureRecords = {test::rectangleTexture(0, 10, 10, 40, 40)};
  const AtlasLayout alone = atlasLayout(atlasOf(roomy), 0);
  EXPECT_EQ(alone.width, 512);
  EXPECT_TRUE(alone.key.empty());
}

}  // namespace
}  // namespace greltix::authoring
