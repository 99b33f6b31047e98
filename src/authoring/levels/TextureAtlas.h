// SPDX-License-Identifier: MIT
#pragma once
/// A level's texture pages as an author looks at them: every object texture
/// with its pixel rectangle, its attribute and how many room and mesh faces
/// name it, every sprite texture and its rectangle, the palette indices the
/// coloured mesh faces are drawn in; and, for any rectangle of a page, which
/// textures it touches, wholly or in part, and where the game leaves palette
/// index 0 undrawn (in a see-through object texture and in every sprite).
/// A rectangle is the bounding box of a texture's corners: a triangle
/// counts as the whole of its box.

#include <cstdint>
#include <string>
#include <vector>

#include "level/Tr1Texturing.h"

namespace greltix::authoring {

struct ObjectTextureUse {
  std::int64_t index = 0;
  Tr1PageArea area;
  bool triangle = false;
  std::uint16_t attribute = 0;
  std::int64_t roomFaces = 0, meshFaces = 0;
  bool animated = false;  ///< an animated range holds it

  bool seeThrough() const;
  std::int64_t faces() const { return roomFaces + meshFaces; }
};

struct SpriteTextureUse {
  std::int64_t index = 0;
  Tr1PageArea area;
};

struct ColouredFaceUse {
  int paletteIndex = 0;
  std::int64_t faces = 0;
};

enum class TextureKind { Object, Sprite };

/// A texture a rectangle of a page touches.
struct TouchedTexture {
  TextureKind kind = TextureKind::Object;
  std::int64_t index = 0;
  Tr1PageArea texture;  ///< the texture's own rectangle
  Tr1PageArea overlap;  ///< the part of it the rectangle covers
  bool whole() const { return overlap == texture; }
};

class TextureAtlas {
 public:
  explicit TextureAtlas(const Tr1Texturing& texturing);

  const std::vector<ObjectTextureUse>& objectTextures() const { return objects_; }
  const std::vector<SpriteTextureUse>& spriteTextures() const { return sprites_; }
  /// The palette indices coloured faces use, lowest first, each with how many faces.
  const std::vector<ColouredFaceUse>& colouredFaces() const { return coloured_; }

  /// The object textures (by index) and then the sprite textures the area
  /// touches; a texture without pixels touches nothing.
  std::vector<TouchedTexture> touching(const Tr1PageArea& area) const;
  /// For each pixel of the area, row by row, whether some texture uses it.
  std::vector<bool> usedIn(const Tr1PageArea& area) const;
  /// For each pixel of the area, row by row, whether the game leaves index 0
  /// undrawn there; and the see-through textures and sprites that make it so.
  struct Holes {
    std::vector<bool> pixels;
    std::vector<TouchedTexture> by;
    bool any() const;
  };
  Holes holesIn(const Tr1PageArea& area) const;
  /// Whether the texture leaves index 0 undrawn.
  bool drawsNoZero(const TouchedTexture& texture) const;

 private:
  std::vector<ObjectTextureUse> objects_;
  std::vector<SpriteTextureUse> sprites_;
  std::vector<ColouredFaceUse> coloured_;
};

/// "object texture 12", "sprite texture 0".
std::string textureName(const TouchedTexture& texture);
/// "object texture 40 is see-through", "object textures 40 and 41 are
/// see-through and sprite texture 0 is see-through, as every sprite is".
std::string seeThroughText(const std::vector<TouchedTexture>& textures);
/// "12", "12 and 13", "12, 13 and 14".
std::string listText(const std::vector<std::string>& items);

}  // namespace greltix::authoring
