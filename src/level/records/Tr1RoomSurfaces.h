// SPDX-License-Identifier: MIT
#pragma once
/// What a room draws from the pages: the faces of its mesh data (textured
/// rectangles, then textured triangles) and its sprites.

#include <cstdint>
#include <vector>

#include "level/records/Tr1Face.h"
#include "level/records/Tr1RoomSprite.h"

namespace greltix {

struct Tr1RoomSurfaces {
  std::int32_t room = 0;
  std::vector<Tr1Face> faces;
  std::vector<Tr1RoomSprite> sprites;
};

}  // namespace greltix
