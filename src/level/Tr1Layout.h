// SPDX-License-Identifier: MIT
#pragma once
/// The two places a Tomb Raider 1 level keeps its palette: after the light
/// map (the standard layout), or between the sprite sequences and the
/// cameras (demo levels). Nothing else differs, not even the file length.

#include <string_view>

namespace greltix {

enum class Tr1Layout { Standard, PaletteMoved };

/// "standard" or "palette-moved".
constexpr std::string_view tr1LayoutName(Tr1Layout layout) {
  return layout == Tr1Layout::Standard ? "standard" : "palette-moved";
}

}  // namespace greltix
