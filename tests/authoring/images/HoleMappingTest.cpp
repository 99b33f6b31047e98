// SPDX-License-Identifier: MIT
// A painted image's pixels matched to a palette where some of them lie on
// holes (index 0 undrawn): transparent pixels become index 0 anywhere; an
// opaque pixel on a hole takes another index of its colour, is refused when
// only index 0 has it, or takes the nearest other colour when asked; off the
// holes the ties and the like block decide as before; partly transparent
// pixels are refused.

#include "authoring/images/HoleMapping.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kRed = {200, 0, 0};
constexpr Rgb kGrey = {8, 8, 8};
constexpr Rgb kBlue = {0, 0, 200};

/// 0 black, 1 red, 2 grey, 3 red again, 4 blue, 5 black again (when `secondBlack`).
std::vector<Rgb> palette(bool secondBlack) { return {kBlack, kRed, kGrey, kRed, kBlue, secondBlack ? kBlack : kBlue}; }

struct Case {
  const char* name;
  std::vector<Rgb> pixels;  ///< one row
  std::vector<bool> transparent;
  std::vector<bool> holes;
  bool secondBlack;
  ByteString like;
  bool nearest;
  /// The indices, or the x of the pixel refused as only-index-0, or as off the palette.
  ByteString indices;
  int holeColourAt = -1, offPaletteAt = -1;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::vector<Case> kCases = {
    {"WithoutHolesTheTiesStay", {kBlack, kRed, kRed}, {}, {}, true, "", false, {"\x00\x01\x01", 3}},
    {"TheLikeBlockChoosesAmongTies", {kRed, kRed}, {}, {}, false, {"\x03\x01", 2}, false, {"\x03\x01", 2}},
    {"ATransparentPixelIsIndexZeroAnywhere",
     {kRed, kBlue, kRed},
     {false, true, true},
     {false, false, true},
     false,
     "",
     false,
     {"\x01\x00\x00", 3}},
    {"BlackOnAHoleTakesTheOtherBlack", {kBlack, kBlack}, {}, {false, true}, true, "", false, {"\x00\x05", 2}},
    {"BlackOnAHoleWithNoOtherBlackIsRefused",
     {kRed, kBlack, kBlack},
     {},
     {false, false, true},
     false,
     "",
     false,
     "",
     2},
    {"TheNearestOtherColourWhenAsked", {kBlack, kBlack}, {}, {true, false}, false, "", true, {"\x02\x00", 2}},
    {"TheLikeBlockChoosesOnAHoleToo", {kRed, kRed}, {}, {true, true}, false, {"\x03\x00", 2}, false, {"\x03\x01", 2}},
    {"OffThePaletteIsRefusedAtTheFirstSuchPixel",
     {kRed, Rgb{1, 2, 3}, kBlack},
     {},
     {false, true, true},
     false,
     "",
     false,
     "",
     -1,
     1},
    {"TheEarlierOfAnOffPaletteAndAHoleColourPixel", {kBlack, Rgb{1, 2, 3}}, {}, {true, false}, false, "", false, "", 0},
};

class HoleMappingTest : public testing::TestWithParam<Case> {};

TEST_P(HoleMappingTest, MatchesAroundTheHoles) {
  const Case& c = GetParam();
  ImageColours image;
  image.colours = c.pixels;
  image.transparent = c.transparent.empty() ? std::vector<bool>(c.pixels.size(), false) : c.transparent;
  const auto matched =
      matchAroundHoles(image, static_cast<int>(c.pixels.size()), palette(c.secondBlack), c.like, c.nearest, c.holes);
  if (c.holeColourAt >= 0) {
    ASSERT_TRUE(std::holds_alternative<HoleColourPixel>(matched));
    EXPECT_EQ(std::get<HoleColourPixel>(matched).x, c.holeColourAt);
    EXPECT_EQ(std::get<HoleColourPixel>(matched).colour, kBlack);
  } else if (c.offPaletteAt >= 0) {
    ASSERT_TRUE(std::holds_alternative<OffPalettePixel>(matched));
    EXPECT_EQ(std::get<OffPalettePixel>(matched).x, c.offPaletteAt);
    EXPECT_EQ(std::get<OffPalettePixel>(matched).y, 0);
  } else {
    ASSERT_TRUE(std::holds_alternative<PaletteMatch>(matched));
    EXPECT_EQ(std::get<PaletteMatch>(matched).indices, c.indices);
  }
}

INSTANTIATE_TEST_SUITE_P(Pixels, HoleMappingTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The pixels off the holes and those on them are matched apart; what is
// said of the whole is of both: the largest distance either moved, every
// pixel that moved, every tie.
TEST(HoleMappingNearest, TheLargestDistanceIsTheLargestOfBothKindsOfPixel) {
  // Off the holes, (190, 10, 0) moves 200 to red; on a hole, black moves 192
  // to grey; each is the farther of the two kinds in one of the images.
  const Rgb farRed{190, 10, 0};
  for (const bool redFirst : {true, false}) {
    SCOPED_TRACE(redFirst ? "red off the holes first" : "black on a hole first");
    ImageColours image;
    image.colours = redFirst ? std::vector<Rgb>{farRed, kBlack} : std::vector<Rgb>{kBlack, farRed};
    image.transparent = {false, false};
    const std::vector<bool> holes = redFirst ? std::vector<bool>{false, true} : std::vector<bool>{true, false};
    const auto matched = matchAroundHoles(image, 2, palette(false), {}, true, holes);
    ASSERT_TRUE(std::holds_alternative<PaletteMatch>(matched));
    const PaletteMatch& match = std::get<PaletteMatch>(matched);
    EXPECT_EQ(match.indices, redFirst ? ByteString("\x01\x02") : ByteString("\x02\x01"));
    EXPECT_EQ(match.moved, 2u);
    EXPECT_EQ(match.shared, 1u);
    EXPECT_EQ(match.largestDistance, 200);
  }
  // The other way round: the pixel on the hole moved farther.
  ImageColours image;
  image.colours = {Rgb{0, 0, 199}, kBlack};
  image.transparent = {false, false};
  const auto matched = matchAroundHoles(image, 2, palette(false), {}, true, {false, true});
  ASSERT_TRUE(std::holds_alternative<PaletteMatch>(matched));
  EXPECT_EQ(std::get<PaletteMatch>(matched).largestDistance, 192);
}

struct ExportedCase {
  const char* name;
  void (*change)(DecodedImage&);
  bool kept;
};

void PrintTo(const ExportedCase& c, std::ostream* out) { *out << c.name; }

class KeepsExportedIndices : public testing::TestWithParam<ExportedCase> {};

// An image export wrote: 8-bit indices in exactly the palette, each colour
// opaque, but index 0 may be wholly transparent; anything else is read by colour.
TEST_P(KeepsExportedIndices, OnlyForAnImageAsExportWritesIt) {
  DecodedImage image;
  image.width = 2;
  image.height = 1;
  image.indexed = true;
  image.bitDepth = 8;
  image.indices = ByteString("\x00\x03", 2);
  image.palette = palette(true);
  image.paletteAlpha.assign(image.palette.size(), 255);
  GetParam().change(image);
  EXPECT_EQ(keepsExportedIndices(image, palette(true)), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Images, KeepsExportedIndices,
    testing::Values(ExportedCase{"AsExported", [](DecodedImage&) {}, true},
                    ExportedCase{"IndexZeroTransparent", [](DecodedImage& i) { i.paletteAlpha[0] = 0; }, true},
                    ExportedCase{"IndexOneTransparent", [](DecodedImage& i) { i.paletteAlpha[1] = 0; }, false},
                    ExportedCase{"TheLastIndexTransparent", [](DecodedImage& i) { i.paletteAlpha.back() = 0; }, false},
                    ExportedCase{"IndexZeroPartlyTransparent", [](DecodedImage& i) { i.paletteAlpha[0] = 128; }, false},
                    ExportedCase{"IndexZeroAndOneTransparent",
                                 [](DecodedImage& i) { i.paletteAlpha[0] = i.paletteAlpha[1] = 0; }, false},
                    ExportedCase{"AColourChanged",
                                 [](DecodedImage& i) {
                                   i.palette[4] = {0, 0, 201};
                                 },
                                 false},
                    ExportedCase{"AColourFewer", [](DecodedImage& i) { i.palette.pop_back(); }, false},
                    ExportedCase{"FourBitIndices", [](DecodedImage& i) { i.bitDepth = 4; }, false},
                    ExportedCase{"NoIndices", [](DecodedImage& i) { i.indexed = false; }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HoleMappingImage, TransparentPixelsAreKeptAndPartlyTransparentOnesRefused) {
  DecodedImage image;
  image.width = 2;
  image.height = 2;
  image.colours = {{1, 2, 3, 255}, {1, 2, 3, 0}, {4, 5, 6, 0}, {4, 5, 6, 255}};
  const auto read = coloursWithHoles(image);
  ASSERT_TRUE(std::holds_alternative<ImageColours>(read));
  EXPECT_EQ(std::get<ImageColours>(read).transparent, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(std::get<ImageColours>(read).transparentCount, 2u);

  image.colours[3][3] = 254;
  image.colours[0][3] = 1;
  const auto refused = coloursWithHoles(image);
  ASSERT_TRUE(std::holds_alternative<SeeThroughPixel>(refused));
  EXPECT_EQ(std::get<SeeThroughPixel>(refused).x, 0);
  EXPECT_EQ(std::get<SeeThroughPixel>(refused).alpha, 1);
  EXPECT_EQ(std::get<SeeThroughPixel>(refused).count, 2u);
}

}  // namespace
}  // namespace greltix::authoring
