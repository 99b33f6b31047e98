// SPDX-License-Identifier: MIT
#include "authoring/rooms/PlacedMeshes.h"

namespace greltix::authoring {

// Resolves a placed static mesh through two maps filled once here: id to mesh pointer, then
// pointer to mesh index. Both keep the first entry when a key repeats. The level is held by
// reference, so it must outlive this object and its meshes must stay as they were indexed.
PlacedMeshes::PlacedMeshes(const Tr1Level& level) : level_(level) {
  for (const Tr1StaticMesh& entry : level.geometry.staticMeshes) pointerById_.try_emplace(entry.id, entry.meshPointer);
  const std::vector<Tr1Mesh>& meshes = level.texturing.meshes;
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    for (const std::int64_t pointer : meshes[m].pointers) meshByPointer_.emplace(pointer, m);
  }
}

std::optional<std::size_t> PlacedMeshes::meshIndex(const Tr1RoomStaticMesh& placed) const {
  const auto pointer = pointerById_.find(placed.id);
  if (pointer == pointerById_.end()) return std::nullopt;
  const auto mesh = meshByPointer_.find(pointer->second);
  if (mesh == meshByPointer_.end() || level_.texturing.meshes[mesh->second].damaged()) return std::nullopt;
  return mesh->second;
}

const Tr1Mesh* PlacedMeshes::mesh(const Tr1RoomStaticMesh& placed) const {
  // Tests presence, not value: index 0 is a valid mesh.
  const auto index = meshIndex(placed);
  return index ? &level_.texturing.meshes[*index] : nullptr;
}

}  // namespace greltix::authoring
