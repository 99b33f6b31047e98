// SPDX-License-Identifier: MIT
#pragma once
/// One room's place in the level and the static meshes placed in it.

#include <cstdint>
#include <vector>

#include "level/records/Tr1RoomInfo.h"
#include "level/records/Tr1RoomStaticMesh.h"

namespace greltix {

struct Tr1RoomPlacement {
  std::int32_t room = 0;
  Tr1RoomInfo info;
  std::vector<Tr1RoomStaticMesh> staticMeshes;
};

}  // namespace greltix
