// SPDX-License-Identifier: MIT
#pragma once
/// How a painted image's pixels become the bytes of a texture block where
/// the game leaves palette index 0 undrawn (in a see-through object texture
/// or a sprite): a wholly transparent pixel (alpha 0) becomes index 0, the
/// hole; an opaque pixel there never becomes index 0 when another index has
/// its colour, and when none has, it is refused, unless the nearest other
/// colour is asked for. Everywhere else the rules of PaletteMapping.h hold,
/// ties and all. A pixel that is only partly transparent shows no one colour
/// and is refused.

#include <cstddef>
#include <variant>
#include <vector>

#include "authoring/images/PaletteMapping.h"
#include "authoring/images/PngImage.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct ImageColours {
  std::vector<Rgb> colours;       ///< one a pixel, row by row
  std::vector<bool> transparent;  ///< alpha 0
  std::size_t transparentCount = 0;
};

/// The colours of a decoded image's pixels and which are wholly transparent,
/// or its first pixel that is partly so (alpha 1 to 254), with how many are.
std::variant<ImageColours, SeeThroughPixel> coloursWithHoles(const DecodedImage& image);

/// Whether an image is one export wrote in that palette (8-bit indexed,
/// exactly the palette, every entry opaque but index 0, which may be
/// transparent): its indices are the bytes, colours held twice and all.
bool keepsExportedIndices(const DecodedImage& image, const std::vector<Rgb>& palette);

/// An opaque pixel where index 0 is a hole whose colour the palette holds at index 0 alone.
struct HoleColourPixel {
  int x = 0, y = 0;
  Rgb colour{};
};

/// The indices of the pixels (width of them a row). `noZero`, when not
/// empty, holds one flag a pixel: index 0 is a hole there. `like` as for
/// matchToPalette. Without `nearest`, the first pixel (in row order) whose
/// colour the palette does not hold, or holds only at index 0 where that is
/// a hole, is returned instead.
std::variant<PaletteMatch, OffPalettePixel, HoleColourPixel> matchAroundHoles(const ImageColours& image, int width,
                                                                              const std::vector<Rgb>& palette,
                                                                              ByteView like, bool nearest,
                                                                              const std::vector<bool>& noZero);

}  // namespace greltix::authoring
