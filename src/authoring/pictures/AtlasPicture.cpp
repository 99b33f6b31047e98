// SPDX-License-Identifier: MIT
#include "authoring/pictures/AtlasPicture.h"

#include <string>

#include "authoring/pictures/BitmapFont.h"
#include "authoring/pictures/PictureComposition.h"
#include "authoring/pictures/RgbCanvas.h"

namespace greltix::authoring {

namespace {

struct Marked {
  PixelBox box;
  Rgb colour;
  std::string label;
};

}  // namespace

RgbImage atlasPicture(ByteView pageBytes, const std::vector<Rgb>& palette, const TextureAtlas& atlas,
                      std::int64_t page) {
  RgbCanvas canvas(kPagePictureWidth, kPagePictureHeight, kGapColour);
  canvas.indexed(0, 0, pageBytes, levelformat::kRowBytes, levelformat::kPageRows, palette, kPictureScale);
  const auto boxOf = [](const Tr1PageArea& area) {
    return PixelBox{area.x * kPictureScale, area.y * kPictureScale, area.width * kPictureScale,
                    area.height * kPictureScale};
  };
  std::vector<Marked> marked;
  for (const ObjectTextureUse& texture : atlas.objectTextures()) {
    if (texture.area.page != page || texture.area.width <= 0 || texture.area.height <= 0) continue;
    marked.push_back({boxOf(texture.area), texture.seeThrough() ? kSeeThroughTextureColour : kOpaqueTextureColour,
                      std::to_string(texture.index)});
  }
  for (const SpriteTextureUse& sprite : atlas.spriteTextures()) {
    if (sprite.area.page != page || sprite.area.width <= 0 || sprite.area.height <= 0) continue;
    marked.push_back({boxOf(sprite.area), kSpriteTextureColour, std::to_string(sprite.index)});
  }
  const PixelBox whole = canvas.whole();
  for (const Marked& mark : marked) canvas.outline(mark.box, kAtlasOutlineThickness, mark.colour, whole);
  for (const Marked& mark : marked) {
    const int left = mark.box.left + kAtlasOutlineThickness, top = mark.box.top + kAtlasOutlineThickness;
    canvas.fill({left, top, textWidth(mark.label, kAtlasLabelScale) + 2, kGlyphHeight * kAtlasLabelScale + 2},
                kLabelBackground, whole);
    canvas.text(left + 1, top + 1, mark.label, kAtlasLabelScale, mark.colour, whole);
  }
  return canvas.image();
}

}  // namespace greltix::authoring
