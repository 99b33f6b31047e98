// SPDX-License-Identifier: MIT
#pragma once
/// How many pixels of a painted image have a colour that the palette does
/// not hold, and how many colours those are: a refusal that names only the
/// first such pixel leaves the author guessing how much is left to repaint.
/// Colours are compared as PaletteMapping compares them.

#include <cstddef>
#include <vector>

#include "authoring/images/HoleMapping.h"
#include "authoring/images/PngImage.h"

namespace greltix::authoring {

struct OffPaletteCount {
  std::size_t pixels = 0;
  std::size_t colours = 0;  ///< distinct colours among those pixels
};

/// A transparent pixel is a hole, index 0 whatever its colour, so it is not counted.
OffPaletteCount countOffPalette(const ImageColours& pixels, const std::vector<Rgb>& palette);

}  // namespace greltix::authoring
