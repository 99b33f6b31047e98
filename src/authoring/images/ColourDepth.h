// SPDX-License-Identifier: MIT
#pragma once
/// The one conversion between a level's 6-bit colour values (0 to 63) and
/// the 8-bit values (0 to 255) of an image. Export rounds each 6-bit value
/// to the nearest 8-bit one; reading rounds back to the nearest 6-bit one,
/// so every value export writes comes back exactly.

#include <cstdint>
#include <vector>

#include "authoring/images/PngImage.h"
#include "level/Tr1Palette.h"

namespace greltix::authoring {

std::uint8_t eightBitValue(std::uint8_t sixBit);
std::uint8_t sixBitValue(std::uint8_t eightBit);

Rgb eightBitColour(const Rgb6& colour);
Rgb6 sixBitColour(const Rgb& colour);

/// A level's palette as the 8-bit colours an image shows it with.
std::vector<Rgb> eightBitPalette(const Tr1Palette& palette);

}  // namespace greltix::authoring
