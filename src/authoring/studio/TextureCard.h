// SPDX-License-Identifier: MIT
#pragma once
/// The card of one texture, what the studio shows when an author clicks
/// it: an object texture's rectangle, whether the game draws it opaque or
/// see-through (index 0 a hole), whether it is a triangle, how many room
/// and mesh faces name it and whether an animated range holds it, and the
/// textures whose rectangles overlap its own (they share its pixels, so a
/// repaint of one shows on the others); a sprite texture's rectangle, as a
/// sprite always leaves index 0 undrawn. As a value, and as the JSON of
/// GET /api/texture.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/levels/TextureAtlas.h"
#include "authoring/studio/LevelOverview.h"

namespace greltix::authoring {

struct TextureCard {
  std::string level;
  TextureKind kind = TextureKind::Object;
  std::optional<ObjectTextureUse> object;
  std::optional<SpriteTextureUse> sprite;
  /// The other textures its rectangle overlaps, objects first, by index,
  /// each with the part of it that lies inside this one's rectangle.
  std::vector<TouchedTexture> sharing;
};

/// The card; a StudioRefusal (404) for an index the level has no texture at.
TextureCard textureCard(const LevelOverview& overview, TextureKind kind, std::int64_t index);
std::string textureCardJson(const TextureCard& card);

/// "object" or "sprite", as the API names the kinds; and back (nullopt for another word).
std::string_view textureKindText(TextureKind kind);
std::optional<TextureKind> textureKindOf(std::string_view word);

}  // namespace greltix::authoring
