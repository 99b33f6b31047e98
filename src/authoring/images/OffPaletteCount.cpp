// SPDX-License-Identifier: MIT
#include "authoring/images/OffPaletteCount.h"

#include <algorithm>
#include <set>

namespace greltix::authoring {

// Builds a set of the palette once, looks each pixel up in it, and gathers the misses in a second
// set, whose size is the number of distinct colours.
OffPaletteCount countOffPalette(const ImageColours& pixels, const std::vector<Rgb>& palette) {
  const std::set<Rgb> held(palette.begin(), palette.end());
  std::set<Rgb> off;
  OffPaletteCount count;
  for (std::size_t i = 0; i < pixels.colours.size(); ++i) {
    const Rgb& pixel = pixels.colours[i];
    // Pixels past the end of the transparent list count as opaque.
    if ((i < pixels.transparent.size() && pixels.transparent[i]) || held.count(pixel) != 0) continue;
    ++count.pixels;
    off.insert(pixel);
  }
  count.colours = off.size();
  return count;
}

}  // namespace greltix::authoring
