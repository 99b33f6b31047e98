// SPDX-License-Identifier: MIT
#include "authoring/rooms/RoomSelection.h"

#include <algorithm>

#include "authoring/rooms/PlacedMeshes.h"

namespace greltix::authoring {

namespace {

// Finds the rooms where an object texture can appear, on their own faces or on static meshes
// placed in them. The texture is first widened to those sharing an animated range with it, and
// faces are then matched against that set.
bool showsAny(const std::vector<Tr1Face>& faces, const std::set<std::int64_t>& textures) {
  return std::any_of(faces.begin(), faces.end(),
                     [&](const Tr1Face& face) { return !face.coloured && textures.count(face.objectTexture()) != 0; });
}

}  // namespace

std::set<std::int64_t> texturesShowing(const Tr1Texturing& texturing, std::int64_t texture) {
  std::set<std::int64_t> textures{texture};
  for (const Tr1AnimatedRange& range : texturing.animatedRanges) {
    // Looks for `texture` itself, not the growing set, so ranges don't chain: with ranges {3, 4}
    // and {4, 5}, asking for 3 gives {3, 4}.
    if (std::find(range.textures.begin(), range.textures.end(), texture) == range.textures.end()) continue;
    textures.insert(range.textures.begin(), range.textures.end());
  }
  return textures;
}

std::vector<std::int32_t> roomsShowing(const Tr1Level& level, std::int64_t texture) {
  const std::set<std::int64_t> textures = texturesShowing(level.texturing, texture);
  const PlacedMeshes placed(level);
  std::vector<std::int32_t> rooms;
  for (const Tr1RoomSurfaces& room : level.texturing.rooms) {
    bool shows = showsAny(room.faces, textures);
    const auto r = static_cast<std::size_t>(room.room);
    // A room without a placement record is judged by its faces alone.
    if (!shows && r < level.geometry.rooms.size()) {
      for (const Tr1RoomStaticMesh& mesh : level.geometry.rooms[r].staticMeshes) {
        const Tr1Mesh* shown = placed.mesh(mesh);
        if (shown != nullptr && showsAny(shown->faces, textures)) shows = true;
      }
    }
    if (shows) rooms.push_back(room.room);
  }
  return rooms;
}

}  // namespace greltix::authoring
