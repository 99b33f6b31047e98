// SPDX-License-Identifier: MIT
#pragma once
/// Wholly transparent pixels of a painted image that land where an opaque
/// object texture lies: they become palette index 0, as every transparent
/// pixel does, but such a texture draws index 0 in palette colour 0, not
/// as the hole a see-through texture or a sprite leaves there. How many
/// there are and in which textures, for the warning of every command that
/// reads a painted image into a page (add-texture --image, derive --page).

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/levels/TextureAtlas.h"
#include "level/records/Tr1PageArea.h"

namespace greltix::authoring {

struct TransparentPaint {
  std::int64_t pixels = 0;             ///< transparent pixels in an opaque object texture
  std::vector<std::int64_t> textures;  ///< the opaque object textures they lie in, lowest first

  bool any() const { return pixels > 0; }
};

/// `transparent` holds one flag a pixel of `area`, row by row: which
/// become index 0 for being transparent.
TransparentPaint transparentPaint(const std::vector<bool>& transparent, const Tr1PageArea& area,
                                  const TextureAtlas& atlas);

/// "3 transparent pixels lie in opaque object textures 4 and 7, which the
/// game draws in palette colour 0 there, not as holes".
std::string transparentPaintText(const TransparentPaint& paint);

}  // namespace greltix::authoring
