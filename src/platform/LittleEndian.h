// SPDX-License-Identifier: MIT
#pragma once
/// Unsigned little-endian numbers of 1 to 4 bytes read out of a byte string
/// at a 0-based offset, never from beyond its end.

#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix {

/// The number, or nullopt when any of its bytes lies outside `bytes`.
inline std::optional<std::uint32_t> littleEndianAt(ByteView bytes, std::int64_t offset, int width) {
  if (offset < 0 || width < 1 || width > 4 || offset > static_cast<std::int64_t>(bytes.size()) - width) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    value |= std::uint32_t{static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset + i)])} << (8 * i);
  }
  return value;
}

/// A signed 16-bit value, two's complement.
inline std::optional<std::int16_t> signed16At(ByteView bytes, std::int64_t offset) {
  const auto value = littleEndianAt(bytes, offset, 2);
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(*value));
}

}  // namespace greltix
