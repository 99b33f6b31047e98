// SPDX-License-Identifier: MIT
#pragma once
/// A sprite texture as the level holds it: a rectangle of a page and the
/// world offsets of its sides. Width and height are stored as pixels x 256
/// + 255; the pixels are the value / 256, rounded down. A sprite never
/// draws palette index 0.

#include <cstdint>

#include "level/Tr1Format.h"
#include "level/records/Tr1PageArea.h"

namespace greltix {

struct Tr1SpriteTexture {
  std::int64_t position = 0;   ///< 1-based, of the record's first byte
  std::uint16_t pageWord = 0;  ///< as held: the page is the whole word
  std::uint8_t x = 0, y = 0;
  std::uint16_t widthValue = 0, heightValue = 0;
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;

  std::int64_t page() const { return pageWord & tr1format::kSpriteTexturePageMask; }
  int width() const { return static_cast<int>(widthValue / tr1format::kSpriteSizeUnit); }
  int height() const { return static_cast<int>(heightValue / tr1format::kSpriteSizeUnit); }
  Tr1PageArea area() const { return {page(), x, y, width(), height()}; }
};

}  // namespace greltix
