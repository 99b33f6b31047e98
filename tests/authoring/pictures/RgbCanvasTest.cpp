// SPDX-License-Identifier: MIT
// Drawing on a canvas: boxes clipped to the canvas and to their clip box,
// indices scaled through a palette wherever they stand (at an edge too),
// holes as the checkerboard, and the picture kept as a palette of its
// colours until a 257th turns it to RGB, the same colours either way.

#include "authoring/pictures/RgbCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <variant>
#include <vector>

namespace greltix::authoring {
namespace {

constexpr Rgb kPaper = {1, 1, 1}, kInk = {200, 10, 10};

std::vector<Rgb> ramp() {
  std::vector<Rgb> palette(256);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {static_cast<std::uint8_t>(i), 50, 60};
  return palette;
}

TEST(RgbCanvasTest, BoxesAreClippedToTheCanvasAndToTheirClip) {
  RgbCanvas canvas(10, 8, kPaper);
  canvas.fill({-3, -3, 5, 5}, kInk, canvas.whole());
  canvas.fill({5, 0, 20, 20}, kInk, {0, 0, 7, 3});
  canvas.outline({2, 4, 6, 4}, 1, Rgb{0, 0, 9}, canvas.whole());
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool corner = x < 2 && y < 2;
      const bool clipped = x >= 5 && x < 7 && y < 3;
      const bool frame = x >= 2 && x < 8 && y >= 4 && y < 8 && (x == 2 || x == 7 || y == 4 || y == 7);
      const Rgb expected = frame ? Rgb{0, 0, 9} : corner || clipped ? kInk : kPaper;
      EXPECT_EQ(canvas.at(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(canvas.at(-1, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(canvas.at(10, 0), (Rgb{0, 0, 0}));
}

// Indices 3 x 2 at scale 3 from (-2, 5) on a 8 x 10 canvas: the first
// column shows one pixel wide, the last row is cut at the bottom; index 0
// in a hole is the checkerboard, an index past the palette black.
TEST(RgbCanvasTest, IndicesAreDrawnScaledAndClippedWithHolesAsTheCheckerboard) {
  const std::vector<Rgb> palette = ramp();
  RgbCanvas canvas(8, 10, kPaper);
  const ByteString indices("\x05\x00\x07\x00\x09\xff", 6);
  const std::vector<bool> holes = {false, true, false, false, false, false};
  const std::vector<Rgb> shortPalette(palette.begin(), palette.begin() + 250);
  canvas.indexed(-2, 5, indices, 3, 2, shortPalette, 3, holes);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 8; ++x) {
      Rgb expected = kPaper;
      const int column = (x + 2) / 3, row = (y - 5) / 3;
      if (y >= 5 && column < 3) {
        const auto index = static_cast<unsigned char>(indices[static_cast<std::size_t>(row * 3 + column)]);
        const bool hole = holes[static_cast<std::size_t>(row * 3 + column)];
        expected = hole ? checkerAt(x, y) : index < shortPalette.size() ? palette[index] : Rgb{0, 0, 0};
      }
      EXPECT_EQ(canvas.at(x, y), expected) << x << "," << y;
    }
  }
  // The checkerboard: light and dark in squares of four pixels.
  EXPECT_EQ(checkerAt(0, 0), kCheckerLight);
  EXPECT_EQ(checkerAt(3, 3), kCheckerLight);
  EXPECT_EQ(checkerAt(4, 0), kCheckerDark);
  EXPECT_EQ(checkerAt(0, 4), kCheckerDark);
  EXPECT_EQ(checkerAt(4, 4), kCheckerLight);
  // A hole square across a line of the checkerboard: rows 3 and 4 of a square at scale 6 differ.
  RgbCanvas tall(6, 6, kPaper);
  tall.indexed(0, 0, ByteString(1, '\0'), 1, 1, palette, 6, {true});
  EXPECT_EQ(tall.at(0, 3), kCheckerLight);
  EXPECT_EQ(tall.at(0, 4), kCheckerDark);
  EXPECT_EQ(tall.at(5, 5), kCheckerLight);
}

TEST(RgbCanvasTest, APictureOfAtMost256ColoursIsAPaletteImageAndMoreAreRgb) {
  const std::vector<Rgb> palette = ramp();
  for (const int colours : {2, 255, 256, 257, 300}) {
    SCOPED_TRACE(colours);
    RgbCanvas canvas(20, 20, kPaper);
    ByteString indices;
    // Paper, and colours - 1 entries of the ramp, then (past 256) more colours filled in.
    for (int i = 0; i < std::min(colours - 1, 255); ++i) indices += static_cast<char>(i + 1);
    canvas.indexed(0, 0, indices, 20, 20, palette, 1);
    for (int extra = 0; extra + 256 < colours; ++extra) {
      canvas.fill({extra % 20, 19 - extra / 20, 1, 1}, Rgb{9, 9, static_cast<std::uint8_t>(extra)}, canvas.whole());
    }
    std::set<std::array<std::uint8_t, 3>> seen;
    const RgbImage image = canvas.image();
    for (const Rgb& pixel : image.pixels) seen.insert(pixel);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(colours));
    const EncodedPng png = canvas.png();
    ASSERT_EQ(png.problem, "");
    const auto decoded = decodePng(png.bytes, 100, 100);
    ASSERT_TRUE(std::holds_alternative<DecodedImage>(decoded));
    const DecodedImage& read = std::get<DecodedImage>(decoded);
    EXPECT_EQ(read.indexed, colours <= 256);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * 20 + x);
        const Rgb shown = read.indexed ? read.palette[static_cast<unsigned char>(read.indices[i])]
                                       : Rgb{read.colours[i][0], read.colours[i][1], read.colours[i][2]};
        ASSERT_EQ(shown, canvas.at(x, y)) << x << "," << y;
      }
    }
  }
}

// Indices whose colours overflow the canvas's palette part-way through are
// drawn all the same: every pixel its colour, a hole the checkerboard, and
// what was drawn before kept; with a few colours there before, or many.
TEST(RgbCanvasTest, IndicesThatBringThe257thColourAreDrawnAsTheirColours) {
  const std::vector<Rgb> palette = ramp();
  constexpr int kWide = 20, kHigh = 12, kScale = 3, kLeft = -2, kTop = 4;
  ByteString indices;
  std::vector<bool> holes;
  for (int y = 0; y < kHigh; ++y) {
    for (int x = 0; x < kWide; ++x) {
      indices += static_cast<char>((x * 7 + y * 13) % 256);
      holes.push_back(indices.back() == '\0' && x % 2 == 0);
    }
  }
  for (const int before : {0, 5, 100, 200}) {
    SCOPED_TRACE(before);
    RgbCanvas canvas(64, 48, kPaper);
    // Colours of no palette entry, one pixel each, in the top rows.
    for (int k = 0; k < before; ++k) {
      canvas.fill({k % 64, k / 64, 1, 1}, Rgb{7, static_cast<std::uint8_t>(k), 9}, canvas.whole());
    }
    canvas.indexed(kLeft, kTop, indices, kWide, kHigh, palette, kScale, holes);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        Rgb expected = y * 64 + x < before ? Rgb{7, static_cast<std::uint8_t>(y * 64 + x), 9} : kPaper;
        const int column = (x - kLeft) / kScale, row = (y - kTop) / kScale;
        if (y >= kTop && row < kHigh && column < kWide) {
          const auto at = static_cast<std::size_t>(row * kWide + column);
          expected = holes[at] ? checkerAt(x, y) : palette[static_cast<unsigned char>(indices[at])];
        }
        ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(RgbCanvasTest, TextIsTheFontsGlyphsAtTheScale) {
  RgbCanvas canvas(30, 20, kPaper);
  canvas.text(1, 2, "1-", 2, kInk, canvas.whole());
  EXPECT_EQ(textWidth("1-", 2), 22);
  EXPECT_EQ(textWidth("", 2), 0);
  int inked = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool inGlyphs = x >= 1 && x < 23 && y >= 2 && y < 16;
      if (!inGlyphs) {
        EXPECT_EQ(canvas.at(x, y), kPaper) << x << "," << y;
      }
      inked += canvas.at(x, y) == kInk;
    }
  }
  // "-" is one row of five pixels at scale 2: 20 screen pixels; "1" has more.
  EXPECT_GT(inked, 40);
  for (int x = 13; x < 23; ++x) EXPECT_EQ(canvas.at(x, 2 + 3 * 2), kInk) << "the dash at " << x;
}

}  // namespace
}  // namespace greltix::authoring
