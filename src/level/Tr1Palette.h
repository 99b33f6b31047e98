// SPDX-License-Identifier: MIT
#pragma once
/// The palette of a Tomb Raider 1 level: 256 colours of red, green and blue,
/// each a 6-bit value (0 to 63) in one byte.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix {

struct Rgb6 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

using Tr1Palette = std::array<Rgb6, 256>;

/// The offset of the first byte above 63, nullopt when every byte is a 6-bit value.
std::optional<std::size_t> firstNonSixBitByte(ByteView bytes);

/// The colours of 768 palette bytes; missing bytes count as 0.
Tr1Palette decodeTr1Palette(ByteView bytes);

}  // namespace greltix
