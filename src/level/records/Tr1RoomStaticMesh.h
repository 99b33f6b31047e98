// SPDX-License-Identifier: MIT
#pragma once
/// A static mesh placed in a room: where it stands in the level (not
/// counted from the room), its turn about the vertical (a 16-bit fraction
/// of a whole turn), its light (0 full, as a room vertex's) and the id the
/// static-mesh table knows it by.

#include <cstdint>

namespace greltix {

struct Tr1RoomStaticMesh {
  std::int64_t position = 0;  ///< 1-based, of the record's first byte
  std::int32_t x = 0, y = 0, z = 0;
  std::uint16_t rotation = 0;
  std::uint16_t intensity = 0;
  std::uint16_t id = 0;
  friend bool operator==(const Tr1RoomStaticMesh&, const Tr1RoomStaticMesh&) = default;
};

}  // namespace greltix
