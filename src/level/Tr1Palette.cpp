// SPDX-License-Identifier: MIT
#include "level/Tr1Palette.h"

#include "level/Tr1Format.h"

namespace greltix {

// Checks palette bytes for values beyond 6 bits and, separately, decodes them into colours.
// Decoding does not run the check, so larger values pass through unchanged.
static_assert(std::tuple_size_v<Tr1Palette> == tr1format::kPaletteColours);

std::optional<std::size_t> firstNonSixBitByte(ByteView bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast keeps bytes from 128 up from comparing as negative numbers.
    if (static_cast<unsigned char>(bytes[i]) > tr1format::kLargestColourValue) return i;
  }
  return std::nullopt;
}

Tr1Palette decodeTr1Palette(ByteView bytes) {
  const auto at = [&](std::size_t i) {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : std::uint8_t{0};
  };
  Tr1Palette palette{};
  for (std::size_t colour = 0; colour < palette.size(); ++colour) {
    // Colour 2, for example, takes bytes 6, 7 and 8.
    palette[colour] = {at(3 * colour), at(3 * colour + 1), at(3 * colour + 2)};
  }
  return palette;
}

}  // namespace greltix
