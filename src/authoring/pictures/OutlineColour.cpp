// SPDX-License-Identifier: MIT
#include "authoring/pictures/OutlineColour.h"

#include <limits>

namespace greltix::authoring {

namespace {

// The root is left out, as it would not change which distance is greater. The largest sum, 3 * 255
// * 255 = 195075, fits an int.
int squaredDistance(const Rgb& a, const Rgb& b) {
  int sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const int d = static_cast<int>(a[k]) - static_cast<int>(b[k]);
    sum += d * d;
  }
  return sum;
}

}  // namespace

const std::vector<OutlineColour>& outlineCandidates() {
  // Blue and dark colours are left out: the labels are this colour on black.
  static const std::vector<OutlineColour> kCandidates = {
      {{255, 0, 255}, "magenta", 0},  {{0, 255, 255}, "cyan", 0},    {{255, 255, 0}, "yellow", 0},
      {{0, 255, 0}, "green", 0},      {{255, 128, 0}, "orange", 0},  {{255, 0, 128}, "pink", 0},
      {{0, 160, 255}, "sky blue", 0}, {{255, 255, 255}, "white", 0}, {{255, 0, 0}, "red", 0},
      {{128, 255, 0}, "lime", 0},
  };
  return kCandidates;
}

// With only black and white in the palettes, magenta is 65025 from white and orange 81154; pink
// and lime reach 81154 too, but orange is listed before them and wins.
OutlineColour chooseOutlineColour(const std::vector<const std::vector<Rgb>*>& palettes) {
  OutlineColour best;
  bool first = true;
  for (const OutlineColour& candidate : outlineCandidates()) {
    int nearest = std::numeric_limits<int>::max();
    for (const std::vector<Rgb>* palette : palettes) {
      for (const Rgb& entry : *palette) nearest = std::min(nearest, squaredDistance(candidate.colour, entry));
    }
    // Strictly greater, so that a tie keeps the earlier candidate. Without any palette entry each
    // candidate stays at the int maximum and the first one listed is returned.
    if (first || nearest > best.nearest) {
      best = candidate;
      best.nearest = nearest;
      first = false;
    }
  }
  return best;
}

}  // namespace greltix::authoring
