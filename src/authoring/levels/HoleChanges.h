// SPDX-License-Identifier: MIT
#pragma once
/// What a block written over a rectangle of a page does where the game
/// leaves palette index 0 undrawn (see-through object textures, sprites):
/// a pixel that held another index and now holds 0 becomes a hole in the
/// game, one that held 0 and now holds another is a hole filled.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/levels/TextureAtlas.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct HoleChanges {
  std::int64_t made = 0, filled = 0;
  /// The see-through textures and sprites the made and the filled holes lie in.
  std::vector<TouchedTexture> madeIn, filledIn;
};

/// `before` and `after` hold the area's pixels row by row (width x height).
HoleChanges holeChanges(const TextureAtlas& atlas, const Tr1PageArea& area, ByteView before, ByteView after);
/// Adds the changes of another part of the same block.
void addHoleChanges(HoleChanges& into, const HoleChanges& more);

/// The warnings for an entry (as messages name it, "D1.mod"): "12 pixels of
/// D1.mod become holes in the game: object texture 40 is see-through",
/// "3 pixels of D1.mod fill holes in the game: ...".
std::vector<std::string> holeWarnings(const HoleChanges& changes, std::string_view entry);

}  // namespace greltix::authoring
