// SPDX-License-Identifier: MIT
#pragma once
/// Which rooms show an object texture: those with a face, of the room or of
/// a static mesh placed in it, that names the texture, or names another
/// texture of an animated range that holds it, since the game shows every
/// texture of a range on such a face in turn.

#include <cstdint>
#include <set>
#include <vector>

#include "level/Tr1Level.h"

namespace greltix::authoring {

/// The object textures whose faces show `texture`: itself, and every
/// texture of each animated range that holds it.
std::set<std::int64_t> texturesShowing(const Tr1Texturing& texturing, std::int64_t texture);

/// The rooms, lowest first.
std::vector<std::int32_t> roomsShowing(const Tr1Level& level, std::int64_t texture);

}  // namespace greltix::authoring
