// SPDX-License-Identifier: MIT
#pragma once
/// A face of a room or a mesh: three or four vertex indices and the word
/// that says what it shows. A textured face names an object texture (the
/// word's low 15 bits); a coloured mesh face is drawn in one palette colour
/// (its low 8 bits).

#include <array>
#include <cstdint>

#include "level/Tr1Format.h"

namespace greltix {

enum class Tr1FaceShape : std::uint8_t { Rectangle, Triangle };

struct Tr1Face {
  std::int64_t position = 0;  ///< 1-based, of the face's first byte
  Tr1FaceShape shape = Tr1FaceShape::Rectangle;
  bool coloured = false;
  std::array<std::uint16_t, tr1format::kRectangleVertices> vertices{};  ///< a triangle's fourth is 0
  std::uint16_t texture = 0;                                            ///< the last word, as held

  int vertexCount() const {
    return shape == Tr1FaceShape::Rectangle ? tr1format::kRectangleVertices : tr1format::kTriangleVertices;
  }
  std::int64_t objectTexture() const { return texture & tr1format::kFaceTextureMask; }
  int paletteIndex() const { return static_cast<int>(texture & tr1format::kFacePaletteIndexMask); }
};

}  // namespace greltix
