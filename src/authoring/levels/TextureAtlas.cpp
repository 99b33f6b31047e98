// SPDX-License-Identifier: MIT
#include "authoring/levels/TextureAtlas.h"

#include <algorithm>
#include <map>

#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

/// The part two rectangles share; width or height 0 when none.
Tr1PageArea overlapOf(const Tr1PageArea& a, const Tr1PageArea& b) {
  // Equal coordinates on different pages share nothing; the zero size is what empty() recognises.
  if (a.page != b.page) return {a.page, a.x, a.y, 0, 0};
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  // Spans from 0 to 64 and from 48 to 80 give left 48 and right 64, a width of 16. Rectangles that
  // lie apart give a right below left, which becomes 0 here instead of a negative width.
  return {a.page, left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

bool empty(const Tr1PageArea& area) { return area.width <= 0 || area.height <= 0; }

/// Marks the pixels of `area` that `part` (a part of it) covers.
void mark(std::vector<bool>& pixels, const Tr1PageArea& area, const Tr1PageArea& part) {
  // Page coordinates less the area's corner give the row-by-row index: in an area at (64, 32) that
  // is 16 wide, pixel (66, 33) is 1 * 16 + 2 = 18. A part reaching outside the area would index
  // the wrong pixel or leave the vector, so callers pass overlaps already cut to it.
  for (int y = part.y; y < part.y + part.height; ++y) {
    for (int x = part.x; x < part.x + part.width; ++x) {
      pixels[static_cast<std::size_t>(y - area.y) * static_cast<std::size_t>(area.width) +
             static_cast<std::size_t>(x - area.x)] = true;
    }
  }
}

std::size_t pixelCount(const Tr1PageArea& area) {
  // Testing for empty first keeps a negative width or height from turning into a huge size in the
  // casts.
  return empty(area) ? 0 : static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
}

}  // namespace

bool ObjectTextureUse::seeThrough() const { return attribute == tr1format::kSeeThroughAttribute; }

// The object textures must be listed before faces and animated ranges are gone through, since both
// look them up by index. That works because each texture's index is also its place in objects_.
TextureAtlas::TextureAtlas(const Tr1Texturing& texturing) {
  for (std::size_t i = 0; i < texturing.objectTextures.size(); ++i) {
    const Tr1ObjectTexture& texture = texturing.objectTextures[i];
    objects_.push_back(
        {static_cast<std::int64_t>(i), texture.area(), texture.triangle(), texture.attribute, 0, 0, false});
  }
  for (std::size_t i = 0; i < texturing.spriteTextures.size(); ++i) {
    sprites_.push_back({static_cast<std::int64_t>(i), texturing.spriteTextures[i].area()});
  }
  // The member pointer picks the counter to raise, so room and mesh faces share one bounds test. A
  // face that names a texture beyond the list is left uncounted.
  const auto count = [&](const Tr1Face& face, std::int64_t ObjectTextureUse::*faces) {
    const std::int64_t named = face.objectTexture();
    if (named < static_cast<std::int64_t>(objects_.size())) ++(objects_[static_cast<std::size_t>(named)].*faces);
  };
  for (const Tr1RoomSurfaces& room : texturing.rooms) {
    for (const Tr1Face& face : room.faces) count(face, &ObjectTextureUse::roomFaces);
  }
  // The map is sorted by palette index, which gives colouredFaces its lowest-first order without a
  // separate sort.
  std::map<int, std::int64_t> coloured;
  for (const Tr1Mesh& mesh : texturing.meshes) {
    for (const Tr1Face& face : mesh.faces) {
      // A coloured face is drawn in a palette index and names no texture, so it must not reach
      // count. Only mesh faces are told apart this way; room faces all count towards a texture.
      if (face.coloured) {
        ++coloured[face.paletteIndex()];
      } else {
        count(face, &ObjectTextureUse::meshFaces);
      }
    }
  }
  for (const auto& [index, faces] : coloured) coloured_.push_back({index, faces});
  for (const Tr1AnimatedRange& range : texturing.animatedRanges) {
    for (const std::uint16_t texture : range.textures) {
      // An entry beyond the list is skipped, and a texture held by several ranges is simply marked
      // again.
      if (texture < objects_.size()) objects_[texture].animated = true;
    }
  }
}

std::vector<TouchedTexture> TextureAtlas::touching(const Tr1PageArea& area) const {
  std::vector<TouchedTexture> touched;
  for (const ObjectTextureUse& texture : objects_) {
    const Tr1PageArea overlap = overlapOf(texture.area, area);
    if (!empty(overlap)) touched.push_back({TextureKind::Object, texture.index, texture.area, overlap});
  }
  for (const SpriteTextureUse& sprite : sprites_) {
    const Tr1PageArea overlap = overlapOf(sprite.area, area);
    if (!empty(overlap)) touched.push_back({TextureKind::Sprite, sprite.index, sprite.area, overlap});
  }
  return touched;
}

std::vector<bool> TextureAtlas::usedIn(const Tr1PageArea& area) const {
  std::vector<bool> used(pixelCount(area), false);
  // touching() returns overlaps already cut to the area, as mark requires. Textures may share
  // pixels; marking one twice changes nothing.
  for (const TouchedTexture& texture : touching(area)) mark(used, area, texture.overlap);
  return used;
}

bool TextureAtlas::drawsNoZero(const TouchedTexture& texture) const {
  // A sprite needs no lookup. For an object texture the attribute has to be fetched from objects_,
  // since a TouchedTexture carries only the index; an index beyond the list counts as not
  // see-through.
  return texture.kind == TextureKind::Sprite || (texture.index < static_cast<std::int64_t>(objects_.size()) &&
                                                 objects_[static_cast<std::size_t>(texture.index)].seeThrough());
}

bool TextureAtlas::Holes::any() const { return std::find(pixels.begin(), pixels.end(), true) != pixels.end(); }

TextureAtlas::Holes TextureAtlas::holesIn(const Tr1PageArea& area) const {
  Holes holes;
  holes.pixels.assign(pixelCount(area), false);
  for (const TouchedTexture& texture : touching(area)) {
    // An opaque texture is left out but does not clear what another has marked: a pixel shared by
    // opaque texture 12 and see-through texture 40 is still one where index 0 goes undrawn, and
    // only 40 is listed in `by`.
    if (!drawsNoZero(texture)) continue;
    mark(holes.pixels, area, texture.overlap);
    holes.by.push_back(texture);
  }
  return holes;
}

std::string textureName(const TouchedTexture& texture) {
  return std::string(texture.kind == TextureKind::Object ? "object texture " : "sprite texture ") +
         std::to_string(texture.index);
}

std::string listText(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The test for the first item comes before the one for the last, so that a single item, which
    // is both, gets no " and " in front.
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return text;
}

std::string seeThroughText(const std::vector<TouchedTexture>& textures) {
  std::vector<std::string> objects, sprites;
  // Sorting by kind first lets each kind have one clause with its own singular or plural; within a
  // kind the indices keep the order of the input.
  for (const TouchedTexture& texture : textures) {
    (texture.kind == TextureKind::Object ? objects : sprites).push_back(std::to_string(texture.index));
  }
  std::vector<std::string> parts;
  if (!objects.empty()) {
    parts.push_back((objects.size() == 1 ? "object texture " : "object textures ") + listText(objects) +
                    (objects.size() == 1 ? " is" : " are") + " see-through");
  }
  if (!sprites.empty()) {
    parts.push_back((sprites.size() == 1 ? "sprite texture " : "sprite textures ") + listText(sprites) +
                    (sprites.size() == 1 ? " is" : " are") + " see-through, as every sprite is");
  }
  // There are at most two parts, so they are joined by " and "; no textures at all give an empty
  // text.
  return listText(parts);
}

}  // namespace greltix::authoring
