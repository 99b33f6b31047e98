// SPDX-License-Identifier: MIT
#pragma once
/// Transparent pixels painted where the game draws no holes. A painted
/// image's wholly transparent pixel becomes palette index 0; in a
/// see-through object texture or a sprite the game leaves index 0 undrawn
/// (a hole), but in an opaque object texture it draws index 0 in palette
/// colour 0 like any other colour, so the transparency the author painted
/// is lost there. Counted for a block (add-texture --image) or a page
/// (derive --page) alike: how many such pixels, and in which textures.
/// A pixel no texture uses is drawn nowhere and not counted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/levels/TextureAtlas.h"

namespace greltix::authoring {

struct TransparentPaint {
  std::int64_t pixels = 0;               ///< transparent pixels some opaque object texture uses
  std::vector<TouchedTexture> textures;  ///< the opaque object textures that hold them, by index

  bool any() const { return pixels > 0; }
};

/// `transparent` holds, row by row, whether each pixel of a block of
/// `width` bytes a row is transparent; `areas` are the block's rectangles on
/// the pages, one a page in the order its rows reach them (BlockPlace.h),
/// each `width` wide (rows past the pages are left out and count for nothing).
TransparentPaint transparentPaint(const TextureAtlas& atlas, const std::vector<Tr1PageArea>& areas, int width,
                                  const std::vector<bool>& transparent);
/// Adds what another part (another page) holds.
void addTransparentPaint(TransparentPaint& into, const TransparentPaint& more);

/// "3 transparent pixels of D1.mod lie in opaque object textures 0 and 4:
/// the game has no holes there and draws them in palette colour 0";
/// `what` names the painted entry or page. Empty for none.
std::string transparentPaintWarning(const TransparentPaint& paint, std::string_view what);

}  // namespace greltix::authoring
