// SPDX-License-Identifier: MIT
// The built-in font: every printable ASCII byte a glyph of its own inside
// its 5 x 7 cell (the space blank), any other byte a filled box, nothing
// outside the cell.

#include "authoring/pictures/BitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace greltix::authoring {
namespace {

std::string glyphOf(unsigned char byte) {
  std::string bits;
  for (int y = -1; y <= kGlyphHeight; ++y) {
    for (int x = -1; x <= kGlyphWidth; ++x) bits += glyphPixel(byte, x, y) ? '#' : '.';
  }
  return bits;
}

TEST(BitmapFontTest, EveryPrintableByteHasAGlyphOfItsOwnAndOthersAreAFilledBox) {
  std::map<std::string, unsigned char> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string glyph = glyphOf(static_cast<unsigned char>(byte));
    // Nothing outside the cell: its first and last rows and columns here are the border.
    for (int y = 0; y < kGlyphHeight + 2; ++y) {
      for (int x = 0; x < kGlyphWidth + 2; ++x) {
        const bool border = x == 0 || y == 0 || x == kGlyphWidth + 1 || y == kGlyphHeight + 1;
        if (border) {
          EXPECT_EQ(glyph[static_cast<std::size_t>(y * (kGlyphWidth + 2) + x)], '.') << byte;
        }
      }
    }
    if (byte < 0x20 || byte > 0x7E) {
      EXPECT_EQ(glyph, glyphOf(0x7F)) << byte;
      EXPECT_EQ(std::count(glyph.begin(), glyph.end(), '#'), kGlyphWidth * kGlyphHeight) << byte;
      continue;
    }
    const auto [at, fresh] = seen.emplace(glyph, static_cast<unsigned char>(byte));
    EXPECT_TRUE(fresh) << "'" << static_cast<char>(byte) << "' looks like '" << static_cast<char>(at->second) << "'";
    EXPECT_EQ(std::count(glyph.begin(), glyph.end(), '#') == 0, byte == ' ') << static_cast<char>(byte);
  }
}

}  // namespace
}  // namespace greltix::authoring
