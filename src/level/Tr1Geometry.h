// SPDX-License-Identifier: MIT
#pragma once
/// Where a Tomb Raider 1 level's rooms stand and what is placed in them:
/// each room's info and its static meshes, and the static-mesh table that
/// turns a placed mesh's id into a mesh pointer. With the vertices and faces
/// of the rooms and meshes (Tr1Texturing.h), this is what a view of the
/// rooms draws. Read from the sections of a complete walk; a section that
/// is missing gives nothing, and nothing is read from outside its section.

#include <optional>
#include <vector>

#include "level/Tr1Section.h"
#include "level/records/Tr1RoomPlacement.h"
#include "level/records/Tr1StaticMesh.h"
#include "platform/Bytes.h"

namespace greltix {

struct Tr1Geometry {
  std::vector<Tr1RoomPlacement> rooms;  ///< one a room, in room order
  std::vector<Tr1StaticMesh> staticMeshes;

  /// The first entry of the static-mesh table with this id.
  const Tr1StaticMesh* staticMesh(std::uint32_t id) const;
};

Tr1Geometry readTr1Geometry(ByteView file, const std::vector<Tr1Section>& sections);

}  // namespace greltix
