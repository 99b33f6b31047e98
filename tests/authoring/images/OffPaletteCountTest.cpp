// SPDX-License-Identifier: MIT
// How many pixels of a painted image have no palette colour, and how many
// colours those are: colours compared exactly, a colour counted once
// however many pixels have it, and a transparent pixel (a hole, index 0
// whatever its colour) never counted.

#include "authoring/images/OffPaletteCount.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

const std::vector<Rgb> kPalette = {{0, 0, 0}, {200, 0, 0}, {0, 200, 0}};
constexpr Rgb kRed = {200, 0, 0};
constexpr Rgb kOff = {1, 2, 3};
constexpr Rgb kOneStepOff = {201, 0, 0};

struct CountCase {
  const char* name;
  std::vector<Rgb> colours;
  std::vector<bool> transparent;
  std::size_t pixels;
  std::size_t distinct;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class OffPaletteCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(OffPaletteCountTest, CountsThePixelsAndColoursThePaletteLacks) {
  const CountCase& c = GetParam();
  ImageColours image;
  image.colours = c.colours;
  image.transparent = c.transparent;
  const OffPaletteCount count = countOffPalette(image, kPalette);
  EXPECT_EQ(count.pixels, c.pixels);
  EXPECT_EQ(count.colours, c.distinct);
}

INSTANTIATE_TEST_SUITE_P(
    Images, OffPaletteCountTest,
    testing::Values(CountCase{"AllOnThePalette", {kRed, {0, 0, 0}, kRed}, {false, false, false}, 0, 0},
                    CountCase{"OneColourOnTwoPixels", {kOff, kRed, kOff}, {false, false, false}, 2, 1},
                    CountCase{"OneStepOffIsOff", {kOneStepOff, kOff, kRed}, {false, false, false}, 2, 2},
                    CountCase{"TransparentPixelsAreHoles", {kOff, kOneStepOff, kOff}, {true, false, true}, 1, 1},
                    CountCase{"ATransparentPixelOnThePalette", {kRed, kOff}, {true, false}, 1, 1},
                    CountCase{"EveryPixelTransparent", {kOff, kOneStepOff}, {true, true}, 0, 0},
                    // An image read without holes has no flags: every pixel counts.
                    CountCase{"NoTransparencyGiven", {kOff, kOneStepOff}, {}, 2, 2}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::authoring
