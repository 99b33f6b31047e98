// SPDX-License-Identifier: MIT
#pragma once
/// What a room draws from the pages: the vertices of its mesh data with
/// their light, its faces over them (textured rectangles, then textured
/// triangles) and its sprites.

#include <cstdint>
#include <vector>

#include "level/records/Tr1Face.h"
#include "level/records/Tr1RoomSprite.h"
#include "level/records/Tr1RoomVertex.h"

namespace greltix {

struct Tr1RoomSurfaces {
  std::int32_t room = 0;
  std::vector<Tr1RoomVertex> vertices;
  std::vector<Tr1Face> faces;
  std::vector<Tr1RoomSprite> sprites;
};

}  // namespace greltix
