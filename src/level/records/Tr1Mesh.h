// SPDX-License-Identifier: MIT
#pragma once
/// A mesh of the mesh data, as its mesh pointers reach it: its centre and
/// radius, its vertices, how many normals (or, when negative, light values)
/// it has, and its faces: textured rectangles, textured triangles, coloured
/// rectangles and coloured triangles, in that order. Several pointers may
/// share one mesh, which is then read once. A mesh whose counts do not fit
/// in the mesh data is damaged: it says why and holds no vertices and no
/// faces.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/records/Tr1Face.h"
#include "level/records/Tr1Vertex.h"

namespace greltix {

struct Tr1Mesh {
  std::int64_t offset = 0;    ///< the byte offset into the mesh data its pointers give
  std::int64_t position = 0;  ///< 1-based, of its first byte in the file
  std::int64_t length = 0;    ///< the bytes read, up to the damage when damaged
  std::array<std::int16_t, 3> centre{};
  std::int32_t radius = 0;
  std::int16_t vertexCount = 0;
  std::vector<Tr1Vertex> vertices;
  std::int16_t normalCount = 0;  ///< negative: that many light values instead
  std::vector<Tr1Face> faces;
  std::vector<std::int64_t> pointers;  ///< the mesh pointers that name it, by index
  std::string damage;                  ///< empty when it was read whole

  bool hasLights() const { return normalCount < 0; }
  bool damaged() const { return !damage.empty(); }
};

}  // namespace greltix
