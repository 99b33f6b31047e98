// SPDX-License-Identifier: MIT
#pragma once
/// A tiny built-in font for the labels the tool draws into its pictures:
/// printable ASCII (0x20 to 0x7E) in cells of 5 x 7 pixels; any other byte
/// is drawn as a filled box, so that nothing goes missing unseen.

#include <cstdint>

namespace greltix::authoring {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
/// From the start of one glyph to the next: one blank column between them.
inline constexpr int kGlyphAdvance = kGlyphWidth + 1;

/// Whether pixel (x, y) of the glyph of a byte is set; x below kGlyphWidth, y below kGlyphHeight.
bool glyphPixel(unsigned char byte, int x, int y);

}  // namespace greltix::authoring
