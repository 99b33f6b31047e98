// SPDX-License-Identifier: MIT
#pragma once
/// An object texture as the level holds it: the attribute that says how the
/// game draws palette index 0 in it, its page and its four corners. What a
/// surface shows is the part of the page between the corners; the pixel
/// rectangle it covers is the bounding box of the corners it uses, both
/// ends included. A triangle's fourth corner is all zero. As a texture
/// coordinate, a corner is the edge of its pixel its fraction byte names,
/// as a fraction of the page: the texture's rectangle exactly.

#include <algorithm>
#include <array>
#include <cstdint>

#include "level/Tr1Format.h"
#include "level/records/Tr1PageArea.h"

namespace greltix {

struct Tr1Corner {
  std::uint8_t xFraction = 0, x = 0, yFraction = 0, y = 0;

  bool allZero() const { return xFraction == 0 && x == 0 && yFraction == 0 && y == 0; }
  /// The pixel edge, 0 to 256, across and down the page.
  int edgeX() const { return x + (xFraction >= tr1format::kFarEdgeFractionFrom ? 1 : 0); }
  int edgeY() const { return y + (yFraction >= tr1format::kFarEdgeFractionFrom ? 1 : 0); }
  /// The texture coordinate, 0 to 1 from the page's left and top.
  double u() const { return static_cast<double>(edgeX()) / tr1format::kPageWidth; }
  double v() const { return static_cast<double>(edgeY()) / tr1format::kPageHeight; }
  friend bool operator==(const Tr1Corner&, const Tr1Corner&) = default;
};

struct Tr1ObjectTexture {
  std::int64_t position = 0;  ///< 1-based, of the record's first byte
  std::uint16_t attribute = 0;
  std::uint16_t pageWord = 0;  ///< as held: the page is its low 15 bits
  std::array<Tr1Corner, tr1format::kObjectTextureCorners> corners{};

  std::int64_t page() const { return pageWord & tr1format::kPageNumberMask; }
  bool triangle() const { return corners.back().allZero(); }
  bool seeThrough() const { return attribute == tr1format::kSeeThroughAttribute; }
  bool knownAttribute() const {
    return attribute == tr1format::kOpaqueAttribute || attribute == tr1format::kSeeThroughAttribute;
  }
  int usedCorners() const { return triangle() ? tr1format::kTriangleCorners : tr1format::kObjectTextureCorners; }

  Tr1PageArea area() const {
    int left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (int i = 1; i < usedCorners(); ++i) {
      const Tr1Corner& corner = corners[static_cast<std::size_t>(i)];
      left = std::min<int>(left, corner.x);
      right = std::max<int>(right, corner.x);
      top = std::min<int>(top, corner.y);
      bottom = std::max<int>(bottom, corner.y);
    }
    return {page(), left, top, right - left + 1, bottom - top + 1};
  }
};

}  // namespace greltix
