// SPDX-License-Identifier: MIT
// Pixels to palette indices by colour: the lowest index of a colour held
// more than once unless the like block says otherwise, the nearest colour
// and its ties, and the pixels that have no palette colour.

#include "authoring/images/PaletteMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

// Red at 1 and 3, green at 2, blue at 4, black at 0 and 5; the rest white.
std::vector<Rgb> smallPalette() {
  std::vector<Rgb> palette(256, Rgb{255, 255, 255});
  palette[0] = palette[5] = {0, 0, 0};
  palette[1] = palette[3] = {200, 0, 0};
  palette[2] = {0, 200, 0};
  palette[4] = {0, 0, 200};
  return palette;
}

const Rgb kRed{200, 0, 0}, kGreen{0, 200, 0}, kBlack{0, 0, 0};

struct MatchCase {
  const char* name;
  std::vector<Rgb> pixels;  ///< two a row
  ByteString like;
  bool nearest = false;
  ByteString indices;
  std::size_t shared = 0, likeChose = 0, moved = 0;
  int largestDistance = 0;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class PaletteMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(PaletteMatchTest, GivesEachPixelItsIndex) {
  const MatchCase& c = GetParam();
  const auto matched = matchToPalette(c.pixels, 2, smallPalette(), c.like, c.nearest);
  ASSERT_TRUE(std::holds_alternative<PaletteMatch>(matched));
  const PaletteMatch& match = std::get<PaletteMatch>(matched);
  EXPECT_EQ(match.indices, c.indices);
  EXPECT_EQ(match.shared, c.shared);
  EXPECT_EQ(match.likeChose, c.likeChose);
  EXPECT_EQ(match.moved, c.moved);
  EXPECT_EQ(match.largestDistance, c.largestDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, PaletteMatchTest,
    testing::Values(
        MatchCase{"ColoursHeldOnce", {kGreen, Rgb{0, 0, 200}}, {}, false, "\x02\x04", 0, 0, 0, 0},
        MatchCase{"SharedColourTakesTheLowestIndex",
                  {kRed, kBlack, kGreen, kRed},
                  {},
                  false,
                  ByteString("\x01\x00\x02\x01", 4),
                  3,
                  0,
                  0,
                  0},
        MatchCase{"TheLikeBlockChoosesAmongTheSharedIndices",
                  {kRed, kBlack, kRed, kGreen},
                  "\x03\x05\x01\x07",
                  false,
                  "\x03\x05\x01\x02",
                  3,
                  3,
                  0,
                  0},
        // The like block's 4 is blue, not one of red's indices: the lowest red wins.
        MatchCase{"ALikeIndexOfAnotherColourIsPassedOver", {kRed, kRed}, "\x04\x03", false, "\x01\x03", 2, 1, 0, 0},
        // (190, 10, 0) is 100 + 100 from red (at 1 and 3), far from the rest.
        MatchCase{"NearestColour", {Rgb{190, 10, 0}, kGreen}, {}, true, "\x01\x02", 1, 0, 1, 200},
        // (150, 150, 0) is as far from red as from green: the lowest index of both.
        MatchCase{"NearestTieTakesTheLowestIndex", {Rgb{150, 150, 0}, kGreen}, {}, true, "\x01\x02", 1, 0, 1, 25000},
        MatchCase{"NearestTieTakesTheLikeBlocksIndex",
                  {Rgb{150, 150, 0}, kGreen},
                  "\x02\x00",
                  true,
                  "\x02\x02",
                  1,
                  1,
                  1,
                  25000},
        // One step off red in one component is off the palette too: it moves, by 1.
        MatchCase{"NearestOneStepOff", {Rgb{201, 0, 0}, kGreen}, {}, true, "\x01\x02", 1, 0, 1, 1},
        // The largest of the distances moved, wherever it stands among the pixels.
        MatchCase{"NearestLargestDistanceFirst",
                  {Rgb{190, 10, 0}, Rgb{0, 199, 0}, kGreen, Rgb{0, 0, 201}},
                  {},
                  true,
                  "\x01\x02\x02\x04",
                  1,
                  0,
                  3,
                  200},
        MatchCase{"NearestLargestDistanceInTheMiddle",
                  {Rgb{0, 199, 0}, Rgb{190, 10, 0}, Rgb{0, 0, 201}},
                  {},
                  true,
                  "\x02\x01\x04",
                  1,
                  0,
                  3,
                  200},
        MatchCase{"NearestLeavesExactColoursAlone",
                  {kBlack, Rgb{250, 250, 250}},
                  {},
                  true,
                  ByteString("\x00\x06", 2),
                  2,
                  0,
                  1,
                  75}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PaletteMatch, TheFirstPixelWithoutAPaletteColourIsRefused) {
  const std::vector<Rgb> pixels{kRed, kGreen, kRed, Rgb{1, 2, 3}, Rgb{9, 9, 9}, kBlack};
  const auto matched = matchToPalette(pixels, 2, smallPalette(), {}, false);
  ASSERT_TRUE(std::holds_alternative<OffPalettePixel>(matched));
  const OffPalettePixel& off = std::get<OffPalettePixel>(matched);
  EXPECT_EQ(off.x, 1);
  EXPECT_EQ(off.y, 1);
  EXPECT_EQ(off.colour, (Rgb{1, 2, 3}));
  EXPECT_EQ(hexColour(off.colour), "#010203");
  EXPECT_EQ(hexColour(Rgb{255, 171, 0}), "#FFAB00");
}

// Without --nearest, a colour that misses a palette colour by one step of
// one component is as far off the palette as any other.
TEST(PaletteMatch, AColourOneStepOffAPaletteColourIsOffThePalette) {
  for (const Rgb& off :
       {Rgb{201, 0, 0}, Rgb{199, 0, 0}, Rgb{200, 1, 0}, Rgb{200, 0, 1}, Rgb{1, 0, 0}, Rgb{254, 255, 255}}) {
    SCOPED_TRACE(hexColour(off));
    const auto matched = matchToPalette({kGreen, off}, 2, smallPalette(), {}, false);
    ASSERT_TRUE(std::holds_alternative<OffPalettePixel>(matched));
    EXPECT_EQ(std::get<OffPalettePixel>(matched).x, 1);
    EXPECT_EQ(std::get<OffPalettePixel>(matched).colour, off);
  }
}

TEST(OpaqueColours, APixelThatIsNotOpaqueIsNamedWithHowManyThereAre) {
  DecodedImage rgba;
  rgba.width = 2;
  rgba.height = 2;
  rgba.colours = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 254}, {0, 0, 0, 0}};
  const auto seen = opaqueColours(rgba);
  ASSERT_TRUE(std::holds_alternative<SeeThroughPixel>(seen));
  EXPECT_EQ(std::get<SeeThroughPixel>(seen).x, 0);
  EXPECT_EQ(std::get<SeeThroughPixel>(seen).y, 1);
  EXPECT_EQ(std::get<SeeThroughPixel>(seen).alpha, 254);
  EXPECT_EQ(std::get<SeeThroughPixel>(seen).count, 2u);

  rgba.colours[2][3] = rgba.colours[3][3] = 255;
  const auto opaque = opaqueColours(rgba);
  ASSERT_TRUE(std::holds_alternative<std::vector<Rgb>>(opaque));
  EXPECT_EQ(std::get<std::vector<Rgb>>(opaque), (std::vector<Rgb>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}}));

  DecodedImage indexed;
  indexed.width = 3;
  indexed.height = 1;
  indexed.indexed = true;
  indexed.indices = ByteString("\x01\x00\x01", 3);
  indexed.palette = {{10, 20, 30}, {40, 50, 60}};
  indexed.paletteAlpha = {0, 255};
  const auto transparent = opaqueColours(indexed);
  ASSERT_TRUE(std::holds_alternative<SeeThroughPixel>(transparent));
  EXPECT_EQ(std::get<SeeThroughPixel>(transparent).x, 1);
  indexed.paletteAlpha[0] = 255;
  const auto colours = opaqueColours(indexed);
  ASSERT_TRUE(std::holds_alternative<std::vector<Rgb>>(colours));
  EXPECT_EQ(std::get<std::vector<Rgb>>(colours), (std::vector<Rgb>{{40, 50, 60}, {10, 20, 30}, {40, 50, 60}}));
}

}  // namespace
}  // namespace greltix::authoring
