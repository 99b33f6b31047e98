// SPDX-License-Identifier: MIT
#include "level/Tr1Geometry.h"

#include "level/Tr1PlacementReading.h"

namespace greltix {

// Collects room placements and the static-mesh table in one pass over the sections, then resolves
// ids by a linear search in which the first of duplicate ids wins and an unknown id gives nullptr.
const Tr1StaticMesh* Tr1Geometry::staticMesh(std::uint32_t id) const {
  for (const Tr1StaticMesh& mesh : staticMeshes) {
    if (mesh.id == id) return &mesh;
  }
  return nullptr;
}

Tr1Geometry readTr1Geometry(ByteView file, const std::vector<Tr1Section>& sections) {
  Tr1Geometry geometry;
  for (const Tr1Section& section : sections) {
    switch (section.field) {
      case Tr1Field::RoomInfo: {
        Tr1RoomPlacement& room = geometry.rooms.emplace_back();
        room.room = section.index;
        room.info = readRoomInfo(file, section).value_or(Tr1RoomInfo{section.position});
        break;
      }
      case Tr1Field::RoomStaticMeshes:
        // Joins the meshes to the room opened last, so a room's info section must come before
        // them; with no matching room they are dropped.
        if (!geometry.rooms.empty() && geometry.rooms.back().room == section.index) {
          geometry.rooms.back().staticMeshes = readRoomStaticMeshes(file, section);
        }
        break;
      case Tr1Field::StaticMeshes: geometry.staticMeshes = readStaticMeshes(file, section); break;
      default: break;
    }
  }
  return geometry;
}

}  // namespace greltix
