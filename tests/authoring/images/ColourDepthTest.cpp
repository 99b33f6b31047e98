// SPDX-License-Identifier: MIT
// The 6-bit values of a level's palette and the 8-bit values of an image:
// export's conversion, and the way back that every add command reads with.

#include "authoring/images/ColourDepth.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace greltix::authoring {
namespace {

TEST(ColourDepth, EverySixBitValueComesBackFromTheEightBitValueExportWrites) {
  for (int v = 0; v <= 63; ++v) {
    const auto sixBit = static_cast<std::uint8_t>(v);
    const std::uint8_t eightBit = eightBitValue(sixBit);
    // Export has always rounded v * 255 / 63 to the nearest whole number.
    EXPECT_EQ(eightBit, (v * 255 + 31) / 63) << "6-bit " << v;
    EXPECT_EQ(sixBitValue(eightBit), sixBit) << "6-bit " << v << ", written as " << int{eightBit};
  }
  EXPECT_EQ(eightBitValue(63), 255);
}

TEST(ColourDepth, AnyEightBitValueTakesTheNearestSixBitValue) {
  for (int c = 0; c <= 255; ++c) {
    const int chosen = sixBitValue(static_cast<std::uint8_t>(c));
    ASSERT_LE(chosen, 63);
    const int distance = std::abs(eightBitValue(static_cast<std::uint8_t>(chosen)) - c);
    for (int v = 0; v <= 63; ++v) {
      EXPECT_LE(distance, std::abs(eightBitValue(static_cast<std::uint8_t>(v)) - c))
          << "8-bit " << c << " took " << chosen << ", but " << v << " is nearer";
    }
  }
}

TEST(ColourDepth, ColoursConvertComponentByComponent) {
  const Rgb6 colour{1, 32, 63};
  EXPECT_EQ(eightBitColour(colour), (Rgb{4, 130, 255}));
  EXPECT_EQ(sixBitColour(eightBitColour(colour)), colour);
  Tr1Palette palette{};
  palette[7] = colour;
  const std::vector<Rgb> colours = eightBitPalette(palette);
  ASSERT_EQ(colours.size(), 256u);
  EXPECT_EQ(colours[7], (Rgb{4, 130, 255}));
  EXPECT_EQ(colours[8], (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace greltix::authoring
