// SPDX-License-Identifier: MIT
#pragma once
/// A texture page drawn for finding what the game draws from it: the page
/// in its palette, every byte a kPictureScale square, with each object
/// texture's rectangle outlined and labelled with its index (see-through
/// ones in a colour of their own) and each sprite texture's in another
/// colour. Outlines lie along the inside of a rectangle's border, one
/// picture pixel wide, so that neighbouring textures stay apart; the labels
/// stand inside the rectangle's top left corner, drawn after every outline.

#include <cstdint>
#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/levels/TextureAtlas.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr Rgb kOpaqueTextureColour = {0, 255, 255};
inline constexpr Rgb kSeeThroughTextureColour = {255, 160, 0};
inline constexpr Rgb kSpriteTextureColour = {255, 0, 255};
inline constexpr int kAtlasOutlineThickness = 1;
inline constexpr int kAtlasLabelScale = 1;

/// The page's bytes (a whole page) in the palette, with the textures on page `page` drawn over them.
RgbImage atlasPicture(ByteView pageBytes, const std::vector<Rgb>& palette, const TextureAtlas& atlas,
                      std::int64_t page);

}  // namespace greltix::authoring
