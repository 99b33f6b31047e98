// SPDX-License-Identifier: MIT
#pragma once
/// The meshes of a level, reached through its mesh pointers (byte offsets
/// into the mesh data). Each mesh is read once, however many pointers name
/// it, and only within the mesh data: a pointer beyond them reaches no mesh,
/// and a mesh whose counts run past their end, or are negative, is damaged
/// (Tr1Mesh.h).

#include <vector>

#include "level/Tr1Section.h"
#include "level/records/Tr1Mesh.h"
#include "platform/Bytes.h"

namespace greltix {

/// In the order of the first pointer to each mesh.
std::vector<Tr1Mesh> readMeshes(ByteView file, const Tr1Section& meshData, const Tr1Section& meshPointers);

}  // namespace greltix
