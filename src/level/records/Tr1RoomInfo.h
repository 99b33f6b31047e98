// SPDX-License-Identifier: MIT
#pragma once
/// Where a room stands: the x and z its vertices are counted from, and the
/// y of its floor (yBottom) and of its ceiling (yTop, the smaller: y runs
/// down).

#include <cstdint>

namespace greltix {

struct Tr1RoomInfo {
  std::int64_t position = 0;  ///< 1-based, of the record's first byte
  std::int32_t x = 0, z = 0, yBottom = 0, yTop = 0;
  friend bool operator==(const Tr1RoomInfo&, const Tr1RoomInfo&) = default;
};

}  // namespace greltix
