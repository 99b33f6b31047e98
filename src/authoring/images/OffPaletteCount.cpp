// SPDX-License-Identifier: MIT
#include "authoring/images/OffPaletteCount.h"

#include <algorithm>
#include <set>

namespace greltix::authoring {

OffPaletteCount countOffPalette(const std::vector<Rgb>& pixels, const std::vector<Rgb>& palette) {
  const std::set<Rgb> held(palette.begin(), palette.end());
  std::set<Rgb> off;
  OffPaletteCount count;
  for (const Rgb& pixel : pixels) {
    if (held.count(pixel) != 0) continue;
    ++count.pixels;
    off.insert(pixel);
  }
  count.colours = off.size();
  return count;
}

}  // namespace greltix::authoring
