// SPDX-License-Identifier: MIT
#pragma once
/// Where else an object texture's bytes stand, found by greltix's own
/// search (entries/FirstMatch): the block of its rectangle, as a texture
/// entry cut from it would hold it, looked for in its level and in each
/// other level of the folder. In its own level every place it stands, in
/// the order the search finds them (the first is the one greltix replaces:
/// when that is not the texture's own place, an entry cut from it paints
/// another place); in another level the first place, the one a library
/// holding the block changes there. Each place with the textures of that
/// level it touches, for a Tomb Raider 1 level. As a value, and as the JSON
/// of GET /api/places.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/levels/TextureAtlas.h"
#include "authoring/studio/LevelOverview.h"
#include "authoring/studio/ServedFolder.h"

namespace greltix::authoring {

/// The places told in the texture's own level, at most: a block of one colour may stand almost anywhere.
inline constexpr std::size_t kMostPlaces = 16;

struct BlockPlaceFound {
  std::int64_t position = 0;            ///< 1-based, of the block's first row
  std::vector<Tr1PageArea> areas;       ///< the pages' rectangles it covers, one a page; none off the pages
  std::vector<TouchedTexture> touches;  ///< the textures of the level the block covers there
};

struct LevelPlaces {
  std::string level;
  std::vector<BlockPlaceFound> places;  ///< in the order greltix's search finds them
  bool more = false;                    ///< it stands at more places than are told
  std::optional<std::string> problem;   ///< why the level was not searched (it cannot be read)
};

struct TexturePlaces {
  std::string level;
  std::int64_t index = 0;
  Tr1PageArea area;
  LevelPlaces own;                  ///< in its own level
  std::vector<LevelPlaces> others;  ///< the folder's other levels, by name: the first place, if any
};

/// The places; a StudioRefusal (404) for an index the level has no object texture at.
TexturePlaces texturePlaces(const LevelOverview& level, ByteView levelBytes, std::int64_t index,
                            const ServedFolder& folder);
std::string texturePlacesJson(const TexturePlaces& places);

}  // namespace greltix::authoring
