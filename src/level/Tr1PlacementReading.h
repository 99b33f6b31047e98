// SPDX-License-Identifier: MIT
#pragma once
/// Where the rooms and what stands in them are, read record by record from
/// their sections: a room's info, the static meshes placed in a room, and
/// the level's static-mesh table. Only whole records inside the section are
/// read.

#include <optional>
#include <vector>

#include "level/Tr1Section.h"
#include "level/records/Tr1RoomInfo.h"
#include "level/records/Tr1RoomStaticMesh.h"
#include "level/records/Tr1StaticMesh.h"
#include "platform/Bytes.h"

namespace greltix {

/// Nothing when the section does not hold a whole room info.
std::optional<Tr1RoomInfo> readRoomInfo(ByteView file, const Tr1Section& info);
std::vector<Tr1RoomStaticMesh> readRoomStaticMeshes(ByteView file, const Tr1Section& array);
std::vector<Tr1StaticMesh> readStaticMeshes(ByteView file, const Tr1Section& array);

}  // namespace greltix
