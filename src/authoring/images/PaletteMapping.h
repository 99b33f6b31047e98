// SPDX-License-Identifier: MIT
#pragma once
/// How the pixels of a painted image become the bytes of a texture block:
/// each pixel's colour is looked up in the target palette (the one export
/// gave the image), compared in the 8-bit form export writes, so an
/// exported image read back gives the same bytes. Where the palette holds a
/// colour at several indices, the index a like block (the .org entry) has
/// at that pixel wins when it is one of them, else the lowest. A colour the
/// palette does not hold is refused, or, when asked, takes the nearest
/// palette colour: the smallest squared distance of red, green and blue,
/// ties broken as for a colour held at several indices.
///
/// Only opaque pixels have a colour: a pixel that lets the background show
/// through (alpha below 255) shows no one palette colour and is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "authoring/images/PngImage.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// "#RRGGBB", upper-case hex.
std::string hexColour(const Rgb& colour);

struct SeeThroughPixel {
  int x = 0, y = 0;
  int alpha = 0;
  std::size_t count = 0;  ///< how many pixels of the image are not opaque
};

/// The colour of every pixel of a decoded image, row by row, or its first pixel that is not opaque.
std::variant<std::vector<Rgb>, SeeThroughPixel> opaqueColours(const DecodedImage& image);

struct OffPalettePixel {
  int x = 0, y = 0;
  Rgb colour{};
};

struct PaletteMatch {
  ByteString indices;         ///< one a pixel
  std::size_t shared = 0;     ///< pixels whose colour the palette holds at several indices
  std::size_t likeChose = 0;  ///< of these, those that took the like block's index
  std::size_t moved = 0;      ///< pixels that took the nearest colour, not their own
  int largestDistance = 0;    ///< the largest squared distance a pixel moved
};

/// The indices of the pixels (width of them a row) in the palette. `like`,
/// when not empty, holds one index a pixel. Without `nearest`, the first
/// pixel whose colour is not in the palette is returned instead.
std::variant<PaletteMatch, OffPalettePixel> matchToPalette(const std::vector<Rgb>& pixels, int width,
                                                           const std::vector<Rgb>& palette, ByteView like,
                                                           bool nearest);

}  // namespace greltix::authoring
