// SPDX-License-Identifier: MIT
#pragma once
/// Where a texture entry of a library lands in a level, as greltix would
/// write it: an entry NAME.mod where the block of its item's .org entry
/// first stands (greltix writes the .mod over it), any other entry where its
/// own block first stands; and the rectangles of the pages its rows cover
/// there (a block's lower rows may run on into the next page). The level's
/// see-through textures and sprites say where index 0 is a hole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/files/ToolFiles.h"
#include "authoring/levels/HoleChanges.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/TextureAtlas.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct BlockPlace {
  std::string org;            ///< the entry whose block was found, as messages name it
  std::int64_t position = 0;  ///< 1-based, of the first row
  int width = 0, height = 0;
  ByteString orgRows;              ///< the block found there, row by row
  std::vector<Tr1PageArea> areas;  ///< one a page, in page order
};

/// The pages' rectangles of a width x height block whose first row is at a
/// position of the texture pages; rows past the last of `pages` pages are left out.
std::vector<Tr1PageArea> blockAreas(std::int64_t position, int width, int height, std::int64_t pages);

/// nullopt when the entry it goes by is missing, no texture entry, or not in the level.
std::optional<BlockPlace> entryPlace(const ToolFile& library, ByteView name, ByteView level, std::int64_t pages);

/// For each pixel of a width x height block at the place, row by row,
/// whether the game leaves index 0 undrawn there; and what makes it so.
TextureAtlas::Holes holesAt(const TextureAtlas& atlas, const BlockPlace& place);

/// Where a .mod entry NAME would land in a level read as a Tomb Raider 1
/// level, with the level's textures and the holes at that place.
struct ModLanding {
  std::string level;  ///< as messages name it
  BlockPlace place;
  TextureAtlas atlas;
  TextureAtlas::Holes holes;
};
/// nullopt for a name that is no .mod, a level that is no TR1 level, or an
/// item whose .org entry is missing or not in the level.
std::optional<ModLanding> modLanding(const ToolFile& library, ByteView name, const ToolFile& level);
/// What the rows of the .mod block do to the holes at its place.
HoleChanges holeChangesAt(const ModLanding& landing, ByteView modRows);

/// The rectangle of object texture `index` of a Tomb Raider 1 level; a
/// ToolError for a level that is none, an index it lacks or a texture
/// without pixels.
Rectangle objectTextureRectangle(const ToolFile& level, std::int64_t index);

/// For the report of an image written with index 0 transparent:
/// "index 0 is transparent: object texture 21 is see-through".
std::string transparentZeroText(const TextureAtlas::Holes& holes);

}  // namespace greltix::authoring
