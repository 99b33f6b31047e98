// SPDX-License-Identifier: MIT
#include "authoring/levels/TransparentPaint.h"

#include <algorithm>

namespace greltix::authoring {

// Counts the transparent pixels of a painted area that fall in opaque object textures, and words
// the warning about them. The atlas supplies the textures touching the area, and each remaining
// overlap is walked against the caller's flags. The count and the texture indices go into one
// result, which the text function turns into a sentence.
TransparentPaint transparentPaint(const std::vector<bool>& transparent, const Tr1PageArea& area,
                                  const TextureAtlas& atlas) {
  TransparentPaint paint;
  // Textures can overlap, so a pixel lying in two of them adds one to the count while both
  // textures are listed.
  std::vector<bool> counted(transparent.size(), false);
  for (const TouchedTexture& texture : atlas.touching(area)) {
    if (texture.kind != TextureKind::Object || atlas.drawsNoZero(texture)) continue;
    bool holds = false;
    const Tr1PageArea& overlap = texture.overlap;
    for (int y = overlap.y; y < overlap.y + overlap.height; ++y) {
      for (int x = overlap.x; x < overlap.x + overlap.width; ++x) {
        // Flags run from the area's own corner: with an area at x 10, y 20 and 8 wide, pixel (12,
        // 21) is flag 1 * 8 + 2 = 10.
        const auto i = static_cast<std::size_t>(y - area.y) * static_cast<std::size_t>(area.width) +
                       static_cast<std::size_t>(x - area.x);
        if (i >= transparent.size() || !transparent[i]) continue;
        holds = true;
        if (!counted[i]) ++paint.pixels;
        counted[i] = true;
      }
    }
    if (holds) paint.textures.push_back(texture.index);
  }
  std::sort(paint.textures.begin(), paint.textures.end());
  return paint;
}

std::string transparentPaintText(const TransparentPaint& paint) {
  std::vector<std::string> indices;
  for (const std::int64_t index : paint.textures) indices.push_back(std::to_string(index));
  const bool one = paint.pixels == 1;
  return std::to_string(paint.pixels) + (one ? " transparent pixel lies" : " transparent pixels lie") +
         " in opaque object " + (indices.size() == 1 ? "texture " : "textures ") + listText(indices) +
         ", which the game draws in palette colour 0 there, not as " + (one ? "a hole" : "holes");
}

}  // namespace greltix::authoring
