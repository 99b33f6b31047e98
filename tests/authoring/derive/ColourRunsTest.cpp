// SPDX-License-Identifier: MIT
// The palette's changed bytes as colour items' runs: whole colours, runs
// that touch made one, the nearest joined while greltix's windows still
// hold the joined run; and a run placed by greltix's own colour patch,
// grown on the side that makes an earlier match fail.

#include "authoring/derive/ColourRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "run/ModificationSet.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

struct WindowCase {
  const char* name;
  ByteRun run;
  bool inside;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class InsideAWindowTest : public testing::TestWithParam<WindowCase> {};

// Windows of 1000 bytes from 1, 801, 1601, ...
TEST_P(InsideAWindowTest, AsGreltixsColourSearchFindsIt) {
  EXPECT_EQ(insideAWindow(GetParam().run), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Table, InsideAWindowTest,
                         testing::Values(WindowCase{"TheFirstWindowWhole", {1, 1000}, true},
                                         WindowCase{"LongerThanAWindow", {1, 1001}, false},
                                         // 67 colours ending on the last byte of the window from 801.
                                         WindowCase{"EndsOnTheWindowsLastByte", {1600, 201}, true},
                                         WindowCase{"SixtyEightColoursEndOnIt", {1597, 204}, true},
                                         WindowCase{"OneBytePastTheWindowFrom801", {900, 902}, false},
                                         WindowCase{"InTheOverlapOfTwoWindows", {1700, 300}, true},
                                         WindowCase{"CrossesEveryWindow", {1750, 900}, false}),
                         [](const testing::TestParamInfo<WindowCase>& test) { return std::string(test.param.name); });

struct RunsCase {
  const char* name;
  std::vector<ByteRun> changed;  ///< from the palette's start
  std::size_t items;
  std::vector<ByteRun> runs, leftOver;
};

void PrintTo(const RunsCase& c, std::ostream* out) { *out << c.name; }

class ColourRunsTest : public testing::TestWithParam<RunsCase> {};

constexpr std::int64_t kPalette = 1001;  // inside the window from 801 up to 1800

std::vector<ByteRun> fromPalette(std::vector<ByteRun> runs, std::int64_t palette) {
  for (ByteRun& run : runs) run.position += palette - 1;
  return runs;
}

TEST_P(ColourRunsTest, CoverWholeColoursJoinedForTheItems) {
  const RunsCase& c = GetParam();
  const ColourRuns runs = colourRuns(fromPalette(c.changed, kPalette), kPalette, c.items);
  EXPECT_EQ(runs.runs, fromPalette(c.runs, kPalette));
  EXPECT_EQ(runs.leftOver, fromPalette(c.leftOver, kPalette));
}

// Positions count from 1 at the palette's first byte: colour n is 3n+1 to 3n+3.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourRunsTest,
    testing::Values(RunsCase{"ThreeBytesOfOneColourAreOneRun", {{22, 1}, {23, 2}}, 2, {{22, 3}}, {}},
                    // The red of colour 5, the blue of colour 6.
                    RunsCase{"NeighboursChangedInOtherComponents", {{16, 1}, {21, 1}}, 2, {{16, 6}}, {}},
                    RunsCase{"AByteInsideAColourTakesItWhole", {{17, 1}}, 1, {{16, 3}}, {}},
                    // Colours 0, 10, 12 and 40: 10 and 12 are nearest, then 0 with them.
                    RunsCase{
                        "TheNearestAreJoinedFirst", {{1, 1}, {31, 1}, {37, 1}, {121, 1}}, 2, {{1, 39}, {121, 3}}, {}},
                    RunsCase{"AsManyRunsAsItemsStayApart", {{1, 1}, {31, 1}}, 2, {{1, 3}, {31, 3}}, {}},
                    RunsCase{"NoColourItemsTakeNothing", {{1, 1}}, 0, {}, {{1, 3}}}),
    [](const testing::TestParamInfo<RunsCase>& test) { return std::string(test.param.name); });

// The palette from 1501 lies across the end of the window from 801: its first
// and last colours joined lie in no window, and one of them is left over.
TEST(ColourRuns, ARunNoWindowHoldsIsLeftOver) {
  const std::int64_t palette = 1501;
  const ColourRuns runs = colourRuns(fromPalette({{1, 3}, {766, 3}}, palette), palette, 1);
  EXPECT_EQ(runs.runs, fromPalette({{1, 3}}, palette));
  EXPECT_EQ(runs.leftOver, fromPalette({{766, 3}}, palette));
}

std::int64_t paletteOf(const test::BuiltLevel& built) { return static_cast<std::int64_t>(built.at("Palette")) + 1; }

// Colours 20 to 23 stand on page 0 too, behind a byte colour 19 does not
// hold: greltix would change colour 20 there first. A colour more on the
// left tells the run apart; on the right it would still match.
TEST(ColourRuns, ARunThatStandsEarlierGrowsOnTheSideThatTellsItApart) {
  test::BuiltLevel built = test::buildTr1Level({.texturePages = 1});
  std::mt19937 random(3);
  const std::int64_t palette = paletteOf(built);
  for (std::int64_t i = 0; i < 768; ++i) built.bytes[palette - 1 + i] = static_cast<char>(random() % 64);
  const std::size_t copy = 5000;
  built.bytes.replace(copy, 12, built.bytes.substr(static_cast<std::size_t>(palette - 1 + 60), 12));
  built.bytes[copy - 1] = static_cast<char>(64 + built.bytes[palette - 1 + 59]);
  ByteString changed = built.bytes;
  for (int i = 0; i < 3; ++i) changed[palette - 1 + 60 + i] ^= 0x21;

  const SetItem item{"color1", true};
  const OverlayFile level(built.bytes);
  const PlacedRun placed = placeRun(item, {palette + 60, 3}, level, changed, palette);
  ASSERT_TRUE(placed.placed);
  EXPECT_EQ(placed.run, (ByteRun{palette + 57, 6}));
  EXPECT_TRUE(placed.grownToBeFirst);
  EXPECT_FALSE(placed.again);
  ASSERT_FALSE(placed.rows.empty());
  EXPECT_EQ(placed.rows.front().position, palette + 57);
}

// The changed level holds the original palette again on page 0: however
// the run grows, a second run on the changed level finds it there.
TEST(ColourRuns, SaysWhereASecondRunFindsItWhenNoGrowthAvoidsIt) {
  test::BuiltLevel built = test::buildTr1Level({.texturePages = 1});
  std::mt19937 random(5);
  const std::int64_t palette = paletteOf(built);
  for (std::int64_t i = 0; i < 768; ++i) built.bytes[palette - 1 + i] = static_cast<char>(random() % 64);
  ByteString changed = built.bytes;
  for (int i = 0; i < 3; ++i) changed[palette - 1 + 30 + i] ^= 0x21;
  // The whole palette, as the original has it, on page 0 of the changed level.
  const std::size_t later = 5000;
  changed.replace(later, 768, built.bytes.substr(static_cast<std::size_t>(palette - 1), 768));

  const OverlayFile level(built.bytes);
  const PlacedRun placed = placeRun(SetItem{"color1", true}, {palette + 30, 3}, level, changed, palette);
  ASSERT_TRUE(placed.placed);
  ASSERT_TRUE(placed.again);
  EXPECT_EQ(*placed.again - static_cast<std::int64_t>(later) - 1, placed.run.position - palette);
}

}  // namespace
}  // namespace greltix::authoring
