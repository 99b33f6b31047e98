// SPDX-License-Identifier: MIT
#pragma once
/// What an item's writes change of what the game draws, in the words of an
/// author: for a texture block, on each page it writes, the object textures
/// and sprites it covers wholly or in part and how many room and mesh faces
/// name those object textures, the pixels it writes that no texture uses
/// (a block that writes only such pixels changes nothing the game draws),
/// and the holes it makes or fills where the game leaves index 0 undrawn;
/// for a colour patch, the palette colours it changes and how many coloured
/// faces and texture pixels (as the run leaves the pages) use them. Nothing
/// is said for a level the reader does not take for a TR1 level.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/levels/HoleChanges.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/preview/PreviewRun.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

/// An object texture a block touches, and the faces that name it.
struct TouchedObjectTexture {
  TouchedTexture texture;
  std::int64_t roomFaces = 0, meshFaces = 0;
  bool animated = false;  ///< an animated range holds it
  bool seeThrough = false;
};

/// The part of a block on one page.
struct BlockOnPage {
  Tr1PageArea area;
  std::vector<TouchedObjectTexture> objectTextures;
  std::vector<TouchedTexture> spriteTextures;
  std::int64_t pixels = 0;      ///< bytes it writes on the page
  std::int64_t untextured = 0;  ///< of them, those no texture uses
};

struct TextureLanding {
  bool named = false;  ///< the level's textures are known
  bool colour = false;
  std::string item;  ///< printable
  std::vector<BlockOnPage> pages;
  HoleChanges holes;
  /// A colour patch: the palette colours whose bytes it changes, and who uses them.
  std::vector<int> paletteIndices;
  std::int64_t colouredFaces = 0, texturePixels = 0;
  std::vector<ColouredFaceUse> colouredBy;  ///< the changed indices coloured faces use
  std::vector<std::string> warnings;

  /// Every object texture or sprite texture touched, in page order.
  std::vector<TouchedTexture> touched(TextureKind kind) const;
  /// The room and mesh faces of every object texture touched.
  std::int64_t faces() const;
};

/// What every item's landing reads of one level and one run, worked out once
/// for all of them: the level's atlas and the textures on each page. The
/// level and the run's level must outlive it.
class LevelTextures {
 public:
  /// `levelAfterRun` is the level as the whole run leaves it.
  LevelTextures(const Tr1Level& level, const OverlayFile& levelAfterRun);

  const Tr1Level& level() const { return level_; }
  const TextureAtlas& atlas() const { return atlas_; }
  /// The texture pixels (those some object or sprite texture uses) of the
  /// pages, as the run leaves them, that hold one of the indices.
  std::int64_t texturePixels(const std::set<int>& indices) const;

 private:
  const Tr1Level& level_;
  const OverlayFile& levelAfterRun_;
  TextureAtlas atlas_;
  std::vector<std::vector<Tr1PageArea>> areasByPage_;  ///< every texture's rectangle, by page
};

TextureLanding landTextures(const ItemPreview& item, const LevelTextures& textures);
/// The same for an item alone.
TextureLanding landTextures(const ItemPreview& item, const Tr1Level& level, const OverlayFile& levelAfterRun);

/// The sentences a text report prints under the item: "D1 covers object
/// textures 12 and 13 (48 room faces, 2 mesh faces) and 8 rows of object
/// texture 14 (6 room faces)"; the warnings are apart.
std::vector<std::string> textureLandingLines(const TextureLanding& landing);

/// The keys of an item of a --json document: "objectTextures" and
/// "spriteTextures" ([{"index", "whole"}]), "faces", "paletteIndices",
/// "colouredFaces", "texturePixels"; null where they do not apply.
void writeTextureLanding(JsonWriter& json, const TextureLanding& landing);

/// The same three keys for one write of a block (one row of it, at a
/// 1-based position): the object textures and sprites its bytes touch, with
/// "whole" telling whether the block covers the texture wholly, and the faces
/// of those object textures; null for a colour patch and where the textures
/// are not known.
void writeWriteTextures(JsonWriter& json, const TextureLanding& landing, std::int64_t position, std::int64_t length);

}  // namespace greltix::authoring
