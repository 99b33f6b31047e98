// SPDX-License-Identifier: MIT
#pragma once
/// The vertices, faces and sprites of one room, read from inside its mesh
/// data words: the vertex count and vertices, the rectangles, the triangles
/// and the sprites, each list after its signed 16-bit count. The room's data word
/// count alone says where the room goes on; these counts are read within
/// those words and never beyond them: a list that does not fit ends the
/// reading with what came before it.

#include <cstdint>

#include "level/Tr1Section.h"
#include "level/records/Tr1RoomSurfaces.h"
#include "platform/Bytes.h"

namespace greltix {

/// `meshData` is the room's mesh data section.
Tr1RoomSurfaces readRoomSurfaces(ByteView file, const Tr1Section& meshData);

}  // namespace greltix
