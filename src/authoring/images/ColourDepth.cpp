// SPDX-License-Identifier: MIT
#include "authoring/images/ColourDepth.h"

#include <limits>

#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Scales colour values between the 6-bit and 8-bit ranges with integer arithmetic, one channel at
// a time, and the colour and palette functions build on those two conversions.
constexpr int kLargestSixBit = tr1format::kLargestColourValue;
constexpr int kLargestEightBit = std::numeric_limits<std::uint8_t>::max();

}  // namespace

std::uint8_t eightBitValue(std::uint8_t sixBit) {
  // Adding half the divisor before dividing rounds to the nearest: 32 gives (8160 + 31) / 63 =
  // 130. The input must be at most 63, or the result outgrows a byte.
  return static_cast<std::uint8_t>((sixBit * kLargestEightBit + kLargestSixBit / 2) / kLargestSixBit);
}

std::uint8_t sixBitValue(std::uint8_t eightBit) {
  // The way back for 130: (8190 + 127) / 255 = 32.
  return static_cast<std::uint8_t>((eightBit * kLargestSixBit + kLargestEightBit / 2) / kLargestEightBit);
}

Rgb eightBitColour(const Rgb6& colour) {
  return {eightBitValue(colour.red), eightBitValue(colour.green), eightBitValue(colour.blue)};
}

Rgb6 sixBitColour(const Rgb& colour) {
  return {sixBitValue(colour[0]), sixBitValue(colour[1]), sixBitValue(colour[2])};
}

std::vector<Rgb> eightBitPalette(const Tr1Palette& palette) {
  std::vector<Rgb> colours;
  colours.reserve(palette.size());
  // Order is kept, so a palette index means the same colour in both lists.
  for (const Rgb6& colour : palette) colours.push_back(eightBitColour(colour));
  return colours;
}

}  // namespace greltix::authoring
