// SPDX-License-Identifier: MIT
#pragma once
/// A sprite standing in a room: one of the room's vertices and the sprite
/// texture drawn there.

#include <cstdint>

namespace greltix {

struct Tr1RoomSprite {
  std::int64_t position = 0;  ///< 1-based, of its first byte
  std::int16_t vertex = 0;
  std::int16_t texture = 0;
};

}  // namespace greltix
