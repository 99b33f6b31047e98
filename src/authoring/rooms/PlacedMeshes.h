// SPDX-License-Identifier: MIT
#pragma once
/// The mesh a static mesh placed in a room shows: its id looked up in the
/// static-mesh table (the first entry of that id), the entry's mesh pointer,
/// and the mesh that pointer reaches. None when the table lacks the id, the
/// level lacks the pointer, the pointer reaches no mesh, or the mesh is
/// damaged (the level reader warns about each).

#include <cstdint>
#include <map>
#include <optional>

#include "level/Tr1Level.h"

namespace greltix::authoring {

class PlacedMeshes {
 public:
  explicit PlacedMeshes(const Tr1Level& level);

  /// The mesh, by its index in the level's meshes.
  std::optional<std::size_t> meshIndex(const Tr1RoomStaticMesh& placed) const;
  const Tr1Mesh* mesh(const Tr1RoomStaticMesh& placed) const;

 private:
  const Tr1Level& level_;
  std::map<std::uint32_t, std::uint16_t> pointerById_;
  std::map<std::int64_t, std::size_t> meshByPointer_;
};

}  // namespace greltix::authoring
