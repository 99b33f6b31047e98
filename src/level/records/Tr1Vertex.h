// SPDX-License-Identifier: MIT
#pragma once
/// A point of a room or a mesh in the level's units (1024 a sector, y
/// down). A room's vertices count x and z from the room's own x and z and y
/// from the level's; a mesh's count from where the mesh stands.

#include <cstdint>

namespace greltix {

struct Tr1Vertex {
  std::int16_t x = 0, y = 0, z = 0;
  friend bool operator==(const Tr1Vertex&, const Tr1Vertex&) = default;
};

}  // namespace greltix
