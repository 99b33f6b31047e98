// SPDX-License-Identifier: MIT
#pragma once
/// The colour the preview's pictures outline written blocks in, chosen per
/// level: of a fixed list of bright colours, each readable as text on
/// black (the labels), the one whose nearest entry in the level's palettes
/// is farthest away, so that no texel of the level is mistaken for an
/// outline. Distances are plain RGB distances of 8-bit colours; a tie goes
/// to the colour listed first.

#include <string>
#include <vector>

#include "authoring/images/PngImage.h"

namespace greltix::authoring {

struct OutlineColour {
  Rgb colour{};
  std::string name;  ///< "magenta", "cyan", ...
  /// The squared distance to the nearest entry of the palettes.
  int nearest = 0;
};

/// The candidates, in the order a tie is settled.
const std::vector<OutlineColour>& outlineCandidates();
/// The candidate farthest from every entry of every palette given.
OutlineColour chooseOutlineColour(const std::vector<const std::vector<Rgb>*>& palettes);

}  // namespace greltix::authoring
