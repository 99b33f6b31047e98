// SPDX-License-Identifier: MIT
// Where an item's writes land in a TR1 level built from counts: the
// sections named (each once, rows straddling sections naming each), whether
// each write is sound, and the one error per section a patch does not
// belong in, at the first position written there.

#include "authoring/preview/WriteLanding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using test::buildTr1Level;
using test::BuiltLevel;
using test::LevelCounts;
using test::RoomCounts;

// Two pages, one room with room for a block in its mesh data, 600 sample bytes.
const BuiltLevel& builtLevel() {
  // Built on the first call and shared by every test here, so a test that alters the level has to
  // take its own copy. The counts leave room for the blocks placed below: the second sample row
  // ends at 266 + 8 = 274 of 600 bytes.
  static const BuiltLevel built = [] {
    LevelCounts counts;
    counts.rooms = {RoomCounts{.slackWords = 300}};
    counts.samples = 600;
    return buildTr1Level(counts);
  }();
  return built;
}

// A place is given relative to a named field, so the table holds no absolute offsets that would
// have to follow the level's layout. In an expected error only the place matters; its count is 0
// and is not read.
struct WriteAt {
  const char* field;  ///< the builder's name of the field the write is placed from
  std::int64_t delta;
  std::size_t count;
};

// Both expectations are compared in order: sections and errors stand in the order in which the
// bytes of the writes reach them.
struct LandingCase {
  const char* name;
  bool colour;
  std::vector<WriteAt> writes;
  std::string sections;  ///< sectionsText
  /// Each error as "FIELD+DELTA: text before the position|text after it".
  std::vector<std::pair<WriteAt, std::string>> errors;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LandingCase; a failure then shows the case's name instead of the struct's raw bytes.
void PrintTo(const LandingCase& c, std::ostream* out) { *out << c.name; }

// A page is 256 rows of 256 one-byte pixels, so the next row of a block is 256 further on.
// Textiles + kPage - 256 + 10 is column 10 of page 0's last row, and kPage + 10 is column 10 of
// page 1's first.
constexpr std::int64_t kPage = 65536;

// Positions count from 1 while the builder's offsets count from 0, hence the 1 added: a field at
// offset 8 with delta 0 is at position 9.
std::int64_t positionOf(const WriteAt& at) {
  return static_cast<std::int64_t>(builtLevel().at(at.field)) + at.delta + 1;
}

// Takes the 1 off again, because a write carries a zero-based offset and the landing reports a
// one-based position.
std::vector<MemoryHostFiles::Write> writesOf(const std::vector<WriteAt>& writes) {
  std::vector<MemoryHostFiles::Write> made;
  for (const WriteAt& at : writes) made.push_back({HostPath{}, positionOf(at) - 1, at.count});
  return made;
}

// A write is split where sections meet. In RowRunningPastThePages the 16 bytes fall as 4 in page
// 1, 4 in the unused word, 2 in the room count and 6 in room 0 info, and the last three each give
// an error. In ColourAcrossLightMapAndPalette 8 bytes fall on each side, and only the light map's
// half is an error.
const std::vector<LandingCase> kCases = {
    {"BlockRowsInOnePage", false, {{"Textiles", 0, 8}, {"Textiles", 256, 8}}, "texture page 0", {}},
    {"BlockRowsAcrossTwoPages",
     false,
     {{"Textiles", kPage - 256 + 10, 8}, {"Textiles", kPage + 10, 8}},
     "texture page 0, texture page 1",
     {}},
    {"RowRunningPastThePages",
     false,
     {{"Textiles", 2 * kPage - 4, 16}},
     "texture page 1, the unused word, the room count, room 0 info",
     {{{"Unused", 0, 0},
       "D1 would write into the unused word at position |: greltix would damage the level's geometry"},
      {{"NumRooms", 0, 0},
       "D1 would write into the room count at position |: greltix would damage the level's geometry"},
      {{"room0.Info", 0, 0},
       "D1 would write into room 0 info at position |: greltix would damage the level's geometry"}}},
    {"BlockInRoomMeshData",
     false,
     {{"room0.Data", 40, 8}, {"room0.Data", 296, 8}},
     "room 0 mesh data",
     {{{"room0.Data", 40, 0},
       "D1 would write into room 0 mesh data at position |: greltix would damage the level's geometry"}}},
    {"BlockInSamplesIsOneErrorAtItsFirstRow",
     false,
     {{"Samples", 10, 8}, {"Samples", 266, 8}},
     "the samples",
     {{{"Samples", 10, 0}, "D1 would write into the samples at position |: greltix would damage the level's sounds"}}},
    {"BlockInPalette",
     false,
     {{"Palette", 0, 8}},
     "the palette",
     {{{"Palette", 0, 0}, "D1 would write into the palette at position |: greltix would damage the level's colours"}}},
    {"BlockPastTheEndIsOneErrorAtItsFirstRow",
     false,
     {{"end", 10, 8}, {"end", 266, 8}, {"end", 522, 8}},
     "",
     {{{"end", 10, 0}, "D1 would write past the end of the level at position |: greltix would make the level longer"}}},
    {"ColourInPalette", true, {{"Palette", 96, 48}}, "the palette", {}},
    {"ColourInLightMap",
     true,
     {{"LightMap", 0, 24}},
     "the light map",
     {{{"LightMap", 0, 0},
       "color1 would write into the light map at position |: greltix would damage the level's lighting"}}},
    {"ColourAcrossLightMapAndPalette",
     true,
     {{"Palette", -8, 16}},
     "the light map, the palette",
     {{{"Palette", -8, 0},
       "color1 would write into the light map at position |: greltix would damage the level's lighting"}}},
    {"ColourInTexturePage",
     true,
     {{"Textiles", kPage + 100, 24}},
     "texture page 1",
     {{{"Textiles", kPage + 100, 0},
       "color1 would write into texture page 1 at position |: greltix would damage the level's textures"}}},
};

class WriteLandingTest : public testing::TestWithParam<LandingCase> {};

TEST_P(WriteLandingTest, NamesTheSectionsAndJudgesTheWrites) {
  const LandingCase& c = GetParam();
  const Tr1Level level = readTr1Level(builtLevel().bytes);
  // Stops here if the level is not read as TR1, since landWrites then names no sections and the
  // checks below would fail without saying why.
  ASSERT_TRUE(level.tr1) << level.reason;
  // The flag decides which sections the item belongs in, texture pages or the palette; the name is
  // what the error texts begin with.
  const SetItem item{c.colour ? "color1" : "D1", c.colour};
  const Landing landing = landWrites(item, writesOf(c.writes), level);
  EXPECT_TRUE(landing.named);
  EXPECT_EQ(sectionsText(landing), c.sections);
  std::vector<std::string> errors;
  for (const auto& [at, text] : c.errors) {
    // The bar gives way to the computed position. Each expected text needs one: without it find
    // returns npos, bar + 1 wraps to 0, and the whole text would be appended twice.
    const auto bar = text.find('|');
    errors.push_back(text.substr(0, bar) + std::to_string(positionOf(at)) + text.substr(bar + 1));
  }
  EXPECT_EQ(landing.errors, errors);
  EXPECT_EQ(landing.sound(), c.errors.empty());
  // Has to hold before the loop, which indexes landing.writes by the case's own count.
  ASSERT_EQ(landing.writes.size(), c.writes.size());
  for (std::size_t i = 0; i < c.writes.size(); ++i) {
    EXPECT_EQ(landing.writes[i].position, positionOf(c.writes[i]));
    EXPECT_EQ(landing.writes[i].length, static_cast<std::int64_t>(c.writes[i].count));
  }
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Writes, WriteLandingTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WriteLandingRowsTest, EachRowIsJudgedOnItsOwn) {
  const Tr1Level level = readTr1Level(builtLevel().bytes);
  const Landing landing =
      landWrites({"D5", false}, writesOf({{"Textiles", 2 * kPage - 256, 8}, {"room0.Data", 40, 8}}), level);
  ASSERT_EQ(landing.writes.size(), 2u);
  // The row in page 1 stays sound although its neighbour is not; one unsound write is enough to
  // make the whole landing unsound.
  EXPECT_TRUE(landing.writes[0].sound);
  EXPECT_EQ(landing.writes[0].sections, std::vector<std::string>{"texture page 1"});
  EXPECT_FALSE(landing.writes[1].sound);
  EXPECT_EQ(landing.writes[1].sections, std::vector<std::string>{"room 0 mesh data"});
  EXPECT_FALSE(landing.sound());
}

TEST(WriteLandingRowsTest, ALevelOfAnotherGameNamesNothingAndJudgesNothing) {
  // A copy, so that the changed version number does not reach the shared level the other tests
  // read.
  BuiltLevel built = builtLevel();
  built.putNumber("Version", 0x2D, 4);
  const Tr1Level level = readTr1Level(built.bytes);
  ASSERT_FALSE(level.tr1);
  const Landing landing = landWrites({"D1", false}, writesOf({{"room0.Data", 40, 8}}), level);
  EXPECT_FALSE(landing.named);
  EXPECT_TRUE(landing.sections.empty());
  EXPECT_TRUE(landing.errors.empty());
  // No errors also means sound() is true, so named is what tells a level that was not judged from
  // one whose writes are in order.
  EXPECT_TRUE(landing.sound());
  ASSERT_EQ(landing.writes.size(), 1u);
  EXPECT_EQ(landing.writes[0].position, positionOf({"room0.Data", 40, 8}));
  EXPECT_TRUE(landing.writes[0].sections.empty());
}

}  // namespace
}  // namespace greltix::authoring
