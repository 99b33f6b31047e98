// SPDX-License-Identifier: MIT
#pragma once
/// An entry of the static-mesh table: the id room static meshes name, and
/// the mesh pointer (by index) that reaches its mesh.

#include <cstdint>

namespace greltix {

struct Tr1StaticMesh {
  std::int64_t position = 0;  ///< 1-based, of the record's first byte
  std::uint32_t id = 0;
  std::uint16_t meshPointer = 0;
  std::uint16_t flags = 0;
  friend bool operator==(const Tr1StaticMesh&, const Tr1StaticMesh&) = default;
};

}  // namespace greltix
