// SPDX-License-Identifier: MIT
#pragma once
/// A vertex of a room's mesh data and the light the game gives it: 0 is
/// full light, darker up to black at 8192 (tr1format::kLightScale).

#include <cstdint>

#include "level/records/Tr1Vertex.h"

namespace greltix {

struct Tr1RoomVertex {
  Tr1Vertex at;
  std::int16_t light = 0;
  friend bool operator==(const Tr1RoomVertex&, const Tr1RoomVertex&) = default;
};

}  // namespace greltix
