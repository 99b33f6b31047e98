// SPDX-License-Identifier: MIT
#include "authoring/levels/TransparentPaint.h"

#include <algorithm>

namespace greltix::authoring {

TransparentPaint transparentPaint(const TextureAtlas& atlas, const std::vector<Tr1PageArea>& areas, int width,
                                  const std::vector<bool>& transparent) {
  TransparentPaint paint;
  std::vector<bool> counted;
  std::size_t firstRow = 0;  // of the block, in this area
  for (const Tr1PageArea& area : areas) {
    counted.assign(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(std::max(area.height, 0)), false);
    const auto isTransparent = [&](int x, int y) {
      const std::size_t at = (firstRow + static_cast<std::size_t>(y - area.y)) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x - area.x);
      return at < transparent.size() && transparent[at];
    };
    for (const TouchedTexture& texture : atlas.touching(area)) {
      if (texture.kind != TextureKind::Object || atlas.drawsNoZero(texture)) continue;
      std::int64_t inThis = 0;
      const Tr1PageArea& overlap = texture.overlap;
      for (int y = overlap.y; y < overlap.y + overlap.height; ++y) {
        for (int x = overlap.x; x < overlap.x + overlap.width; ++x) {
          if (!isTransparent(x, y)) continue;
          ++inThis;
          // A pixel two opaque textures share is one pixel.
          const auto at = static_cast<std::size_t>(y - area.y) * static_cast<std::size_t>(area.width) +
                          static_cast<std::size_t>(x - area.x);
          if (!counted[at]) {
            counted[at] = true;
            ++paint.pixels;
          }
        }
      }
      if (inThis > 0) paint.textures.push_back(texture);
    }
    firstRow += static_cast<std::size_t>(std::max(area.height, 0));
  }
  return paint;
}

void addTransparentPaint(TransparentPaint& into, const TransparentPaint& more) {
  into.pixels += more.pixels;
  for (const TouchedTexture& texture : more.textures) {
    const bool known = std::any_of(into.textures.begin(), into.textures.end(), [&](const TouchedTexture& had) {
      return had.kind == texture.kind && had.index == texture.index;
    });
    if (!known) into.textures.push_back(texture);
  }
  std::sort(into.textures.begin(), into.textures.end(),
            [](const TouchedTexture& a, const TouchedTexture& b) { return a.index < b.index; });
}

std::string transparentPaintWarning(const TransparentPaint& paint, std::string_view what) {
  if (!paint.any()) return "";
  std::vector<std::string> indices;
  for (const TouchedTexture& texture : paint.textures) indices.push_back(std::to_string(texture.index));
  const bool one = paint.pixels == 1;
  return std::to_string(paint.pixels) + " transparent pixel" + (one ? "" : "s") + " of " + std::string(what) +
         (one ? " lies" : " lie") + " in opaque " +
         (paint.textures.size() == 1 ? "object texture " : "object textures ") + listText(indices) +
         ": the game has no holes there and draws " + (one ? "it" : "them") + " in palette colour 0";
}

}  // namespace greltix::authoring
