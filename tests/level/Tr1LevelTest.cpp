// SPDX-License-Identifier: MIT
// The level reader against levels written in the tests from counts alone
// (support/Tr1LevelBuilder.h): the small worked level field by field in both
// layouts, each count grown, files cut at every field and damaged counts,
// palettes out of range, the other games' version words, and random damage.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// The three constants agree with the tables below: the last field starts at offset 140818 and
// takes 4 bytes, which gives 140822. The palettes lie 8216 bytes apart, the six 4-byte counts from
// cameras to entities plus the 8192-byte light map. A change to the builder's default counts
// shifts these numbers and both field tables together.
constexpr std::int64_t kWorkedLength = 140822;
constexpr std::int64_t kWorkedPalette = 139526;  // 0-based offsets
constexpr std::int64_t kWorkedMovedPalette = 131310;

/// The sections cover the file from position 1 on without gap or overlap,
/// up to `end` (exclusive).
void expectContiguous(const Tr1Level& level, std::int64_t end) {
  // Positions are 1-based, so a file of n bytes covers 1 to n and callers pass n + 1 as `end`. An
  // empty section passes the check without moving `next`.
  std::int64_t next = 1;
  for (const Tr1Section& section : level.sections) {
    // ASSERT in a helper leaves the helper, not the test that called it, so the first gap ends
    // this walk and the caller's later checks still run.
    ASSERT_EQ(section.position, next) << section.name;
    ASSERT_GE(section.length, 0) << section.name;
    next = section.end();
  }
  EXPECT_EQ(next, end);
}

// One expected row of the layout. The offset counts from 0, as the builder does, while the
// reader's positions count from 1; every comparison between the two therefore adds 1.
struct Field {
  std::int64_t offset;  // 0-based
  const char* name;
  std::int64_t length;
};

// Looks each field up by its first byte, then compares where the found section begins. If the
// reader had merged two fields, the lookup would still succeed, but name, position or length would
// differ.
void expectFields(const Tr1Level& level, const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    const Tr1Section* section = level.sectionAt(field.offset + 1);
    // Must stop here on null, since the next lines dereference the section. The remaining fields
    // are then left unchecked.
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->name, field.name);
    EXPECT_EQ(section->position, field.offset + 1);
    EXPECT_EQ(section->length, field.length);
  }
}

// Every field of the small worked level, standard layout.
const std::vector<Field> kWorkedFields = {
    {0, "version", 4},
    {4, "texture page count", 4},
    {8, "texture page 0", 65536},
    {65544, "texture page 1", 65536},
    {131080, "unused word", 4},
    {131084, "room count", 2},
    {131086, "room 0 info", 16},
    {131102, "room 0 data word count", 4},
    {131106, "room 0 mesh data", 50},
    {131156, "room 0 portal count", 2},
    {131158, "room 0 portals", 32},
    {131190, "room 0 z sector count", 2},
    {131192, "room 0 x sector count", 2},
    {131194, "room 0 sectors", 32},
    {131226, "room 0 ambient intensity", 2},
    {131228, "room 0 light count", 2},
    {131230, "room 0 lights", 18},
    {131248, "room 0 static mesh count", 2},
    {131250, "room 0 alternate room", 2},
    {131252, "room 0 flags", 2},
    {131254, "floor data count", 4},
    {131258, "mesh data count", 4},
    {131262, "mesh pointer count", 4},
    {131266, "animation count", 4},
    {131270, "state change count", 4},
    {131274, "animation dispatch count", 4},
    {131278, "animation command count", 4},
    {131282, "mesh tree count", 4},
    {131286, "frame count", 4},
    {131290, "model count", 4},
    {131294, "static mesh count", 4},
    {131298, "object texture count", 4},
    {131302, "sprite texture count", 4},
    {131306, "sprite sequence count", 4},
    {131310, "camera count", 4},
    {131314, "sound source count", 4},
    {131318, "box count", 4},
    {131322, "overlap count", 4},
    {131326, "animated texture count", 4},
    {131330, "entity count", 4},
    {131334, "light map", 8192},
    {139526, "palette", 768},
    {140294, "cinematic frame count", 2},
    {140296, "demo data count", 2},
    {140298, "sound map", 512},
    {140810, "sound detail count", 4},
    {140814, "sample count", 4},
    {140818, "sample index count", 4},
};

// The same level with the palette between the sprite sequences and the cameras.
const std::vector<Field> kWorkedMovedFields = {
    {131306, "sprite sequence count", 4},  {131310, "palette", 768},       {132078, "camera count", 4},
    {132082, "sound source count", 4},     {132086, "box count", 4},       {132090, "overlap count", 4},
    {132094, "animated texture count", 4}, {132098, "entity count", 4},    {132102, "light map", 8192},
    {140294, "cinematic frame count", 2},  {140296, "demo data count", 2}, {140298, "sound map", 512},
    {140818, "sample index count", 4},
};

// Reads the builder's default level without a hint and compares the whole result with literal
// numbers. The contiguity check and the field table complement each other: the first shows that no
// byte is left out, the second that the boundaries are the right ones.
TEST(Tr1LevelLayout, TheWorkedLevelHasEveryFieldWhereTheLayoutPutsIt) {
  const BuiltLevel built = buildTr1Level();
  // Checked first because the offsets below are literals and mean nothing for a level of another
  // size.
  ASSERT_EQ(static_cast<std::int64_t>(built.bytes.size()), kWorkedLength);
  const Tr1Level level = readTr1Level(built.bytes);
  ASSERT_TRUE(level.tr1) << level.reason;
  EXPECT_EQ(level.reason, "");
  EXPECT_EQ(level.version, 0x20u);
  EXPECT_EQ(level.texturePages, 2);
  // The position just after the pages: 4 bytes of version, 4 of page count and 2 x 65536 of pages
  // fill positions 1 to 131080.
  EXPECT_EQ(level.pagesEnd, 131081);
  EXPECT_EQ(level.layout, Tr1Layout::Standard);
  EXPECT_EQ(level.palettePosition, kWorkedPalette + 1);
  expectContiguous(level, kWorkedLength + 1);
  expectFields(level, kWorkedFields);
  // Palette byte i is i mod 64.
  EXPECT_EQ(level.palette[0], (Rgb6{0, 1, 2}));
  // Colour 21 takes bytes 63, 64 and 65, where the pattern wraps, giving 63, 0, 1. Colour 255
  // takes bytes 765 to 767, and 765 mod 64 is 61. An offset wrong by one byte would shift all
  // three components.
  EXPECT_EQ(level.palette[21], (Rgb6{63, 0, 1}));
  EXPECT_EQ(level.palette[255], (Rgb6{61, 62, 63}));
  // The worked level's one rectangle names object texture 0, of which it has none.
  EXPECT_EQ(level.warnings,
            (std::vector<std::string>{
                "the room 0 rectangle at position 131143 names object texture 0, but the level has 0 object textures",
                "palette colour 0 at position 139527 is (0, 1, 2), not black; the game shows it black"}));
}

// The file has the same length as the standard one because the palette changes its place and not
// its size. The reader has to tell the layouts apart from the contents.
TEST(Tr1LevelLayout, TheMovedPaletteIsFoundBetweenTheSpriteSequencesAndTheCameras) {
  LevelCounts counts;
  counts.paletteMoved = true;
  const BuiltLevel built = buildTr1Level(counts);
  ASSERT_EQ(static_cast<std::int64_t>(built.bytes.size()), kWorkedLength);
  // One name per usual extension: neither may change the result when the contents fit one layout
  // alone. The .PHD name would otherwise speak for the standard layout.
  for (const char* name : {"LEVEL2.PHD", "data/EGYPT.TUB"}) {
    SCOPED_TRACE(name);
    const Tr1Level level = readTr1Level(built.bytes, {.fileName = name});
    ASSERT_TRUE(level.tr1) << level.reason;
    EXPECT_EQ(level.layout, Tr1Layout::PaletteMoved);
    EXPECT_EQ(level.palettePosition, kWorkedMovedPalette + 1);
    expectContiguous(level, kWorkedLength + 1);
    expectFields(level, kWorkedMovedFields);
    EXPECT_EQ(level.palette[255], (Rgb6{61, 62, 63}));
    EXPECT_EQ(level.warnings.size(), 2u) << "only palette colour 0 and the rectangle's missing object texture";
  }
  // A standard level named .TUB stays standard: only one layout fits.
  EXPECT_EQ(readTr1Level(buildTr1Level().bytes, {.fileName = "CAT.TUB"}).layout, Tr1Layout::Standard);
}

// With no pages, no rooms, every count 0 and a palette and light map of
// zeros, both layouts end at the end of the file with 6-bit palettes.
TEST(Tr1LevelLayout, WhenBothLayoutsFitTheHintDecidesAndAWarningSaysSo) {
  // The ambiguity is built on purpose. Let X be the offset of the camera count: read as moved, the
  // palette takes X to X + 768, the six counts follow up to X + 792 and the light map ends at X +
  // 8984. Read as standard, six counts, light map and palette end at X + 8984 too.
  LevelCounts counts;
  counts.texturePages = 0;
  counts.rooms.clear();
  BuiltLevel built = buildTr1Level(counts);
  // The worked 140822 bytes less two pages of 65536 and one room of 168 bytes leave 9582.
  ASSERT_EQ(built.bytes.size(), 9582u);  // the smallest level there can be
  // Both arrays must be zero. In the moved reading the palette is 24 bytes of counts and the first
  // 744 of the light map, so these must not exceed 63, and the six counts after it come from the
  // light map, so they must be 0 for the file to end in the right place.
  built.put("LightMap", 0, ByteString(8192, '\0'));
  built.put("Palette", 0, ByteString(768, '\0'));

  // A hint with the layout, 1-based palette position and warning it must lead to. `note` points
  // into the two strings below, which outlive the loop.
  struct HintCase {
    Tr1Hint hint;
    Tr1Layout layout;
    std::int64_t palette;
    const char* note;
  };
  // The warning names the palette position of the layout that was not taken. The file is built as
  // standard, so the moved palette would begin where the camera count stands.
  const std::string standardNote = "the palette-moved layout fits as well, with the palette at position " +
                                   std::to_string(built.at("NumCameras") + 1) + "; the standard one is taken";
  // The same warning the other way round: here the rejected palette is the one the builder really
  // placed.
  const std::string movedNote = "the standard layout fits as well, with the palette at position " +
                                std::to_string(built.at("Palette") + 1) + "; the palette-moved one is taken";
  // No hint and a .phd name lead to the standard layout. The moved one is reached in two separate
  // ways, by a .Tub name in mixed case behind a backslash path, and by the flag without a name.
  for (const auto& [hint, layout, palette, note] : {
           HintCase{{}, Tr1Layout::Standard, static_cast<std::int64_t>(built.at("Palette")) + 1, standardNote.c_str()},
           HintCase{{.fileName = "level.phd"},
                    Tr1Layout::Standard,
                    static_cast<std::int64_t>(built.at("Palette")) + 1,
                    standardNote.c_str()},
           HintCase{{.fileName = "C:\\TOMB\\end2.Tub"},
                    Tr1Layout::PaletteMoved,
                    static_cast<std::int64_t>(built.at("NumCameras")) + 1,
                    movedNote.c_str()},
           HintCase{{.paletteMoved = true},
                    Tr1Layout::PaletteMoved,
                    static_cast<std::int64_t>(built.at("NumCameras")) + 1,
                    movedNote.c_str()},
       }) {
    SCOPED_TRACE(std::string(hint.fileName) + (hint.paletteMoved ? " (demo)" : ""));
    const Tr1Level level = readTr1Level(built.bytes, hint);
    ASSERT_TRUE(level.tr1) << level.reason;
    EXPECT_EQ(level.layout, layout);
    EXPECT_EQ(level.palettePosition, palette);
    EXPECT_EQ(level.texturePages, 0);
    // The list is exact. The two warnings of the worked level are gone, because colour 0 is now
    // black and without rooms there is no rectangle to name a texture.
    EXPECT_EQ(level.warnings, (std::vector<std::string>{"the level has no texture pages", note}));
  }
}

// Checks the edges of the lookups: the positions just outside the file, the first and last inside
// it, and ranges that overstep the pages or the palette by a single byte.
TEST(Tr1LevelLayout, PositionsOutsideTheFileOrInEmptyArraysHaveNoSection) {
  const Tr1Level level = readTr1Level(buildTr1Level().bytes);
  EXPECT_EQ(level.sectionAt(0), nullptr);
  EXPECT_EQ(level.sectionAt(kWorkedLength + 1), nullptr);
  EXPECT_EQ(level.sectionAt(1)->name, "version");
  EXPECT_EQ(level.sectionAt(kWorkedLength)->name, "sample index count");
  // The empty floor data lie between their count and the mesh data count.
  EXPECT_EQ(level.sectionAt(131259)->name, "mesh data count");
  // A lookup by position cannot return an empty section, since it holds no byte, so the list
  // itself is searched. Empty arrays are still listed, at the position where their first record
  // would be.
  bool emptyFloorData = false;
  for (const Tr1Section& section : level.sections) {
    emptyFloorData =
        emptyFloorData || (section.name == "floor data" && section.position == 131259 && section.length == 0);
  }
  EXPECT_TRUE(emptyFloorData);

  // Arguments are a position and a length. The pages fill positions 9 to 131080, so both together
  // are exactly covered, one more byte is too many, and position 131081 is already outside.
  EXPECT_TRUE(level.inTexturePages(9, 2 * 65536));
  EXPECT_FALSE(level.inTexturePages(9, 2 * 65536 + 1));
  EXPECT_FALSE(level.inTexturePages(8, 1));
  EXPECT_FALSE(level.inTexturePages(131081, 1));
  EXPECT_TRUE(level.inPalette(kWorkedPalette + 1, 768));
  // 96 bytes in and 48 long is a range in the middle, colours 32 to 47. The two refusals after it
  // cross an edge: one starts a byte before the palette, the other ends at 700 + 69 = 769, one
  // byte past its 768.
  EXPECT_TRUE(level.inPalette(kWorkedPalette + 1 + 96, 48));
  EXPECT_FALSE(level.inPalette(kWorkedPalette, 2));
  EXPECT_FALSE(level.inPalette(kWorkedPalette + 1 + 700, 69));
}

// ---------------------------------------------------------------------------
// Each count grown: the level still reads, the array has the length of its
// records, and the palette moves by as much when the array lies before it.

enum class Where { BeforeBothPalettes, BetweenThePalettes, AfterBothPalettes };

// `length` describes the one section looked up, `added` the growth of the whole file, and they
// differ when other bytes grow too. With 3 boxes the box array has 60 bytes, but the file gains
// 96, as each box also brings 12 bytes of zones.
struct GrowCase {
  const char* name;
  std::function<void(LevelCounts&)> grow;
  const char* builtName;    // the field as the builder names it
  const char* sectionName;  // and as the reader does
  std::int64_t length;      // the array's length afterwards
  std::int64_t added;       // bytes added to the file
  Where where;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const GrowCase& c, std::ostream* out) { *out << c.name; }

// Each row changes one count from the builder's default, so `added` is the increase and not the
// total. Vertices go from 4 to 7: 3 x 8 = 24 bytes more, and the mesh data grow from 50 to 74.
// Sectors multiply: 5 x 2 instead of 2 x 2 makes 10 records of 8 bytes, 80 in all and 48 more. A
// new row needs a unique name of letters and digits, since it becomes part of the test name.
const std::vector<GrowCase> kGrowCases = {
    {"TexturePages", [](LevelCounts& c) { c.texturePages = 3; }, "Textiles", "texture page 0", 65536, 65536,
     Where::BeforeBothPalettes},
    {"Rooms", [](LevelCounts& c) { c.rooms.resize(3); }, "room2.Flags", "room 2 flags", 2, 2 * 168,
     Where::BeforeBothPalettes},
    {"Vertices", [](LevelCounts& c) { c.rooms[0].vertices = 7; }, "room0.Data", "room 0 mesh data", 74, 24,
     Where::BeforeBothPalettes},
    {"Rectangles", [](LevelCounts& c) { c.rooms[0].rectangles = 3; }, "room0.Data", "room 0 mesh data", 70, 20,
     Where::BeforeBothPalettes},
    {"Triangles", [](LevelCounts& c) { c.rooms[0].triangles = 2; }, "room0.Data", "room 0 mesh data", 66, 16,
     Where::BeforeBothPalettes},
    {"Sprites", [](LevelCounts& c) { c.rooms[0].sprites = 3; }, "room0.Data", "room 0 mesh data", 62, 12,
     Where::BeforeBothPalettes},
    {"SlackDataWords", [](LevelCounts& c) { c.rooms[0].slackWords = 5; }, "room0.Data", "room 0 mesh data", 60, 10,
     Where::BeforeBothPalettes},
    {"Portals", [](LevelCounts& c) { c.rooms[0].portals = 3; }, "room0.Portals", "room 0 portals", 96, 64,
     Where::BeforeBothPalettes},
    {"ZSectors", [](LevelCounts& c) { c.rooms[0].zSectors = 5; }, "room0.Sectors", "room 0 sectors", 80, 48,
     Where::BeforeBothPalettes},
    {"XSectors", [](LevelCounts& c) { c.rooms[0].xSectors = 3; }, "room0.Sectors", "room 0 sectors", 48, 16,
     Where::BeforeBothPalettes},
    {"Lights", [](LevelCounts& c) { c.rooms[0].lights = 4; }, "room0.Lights", "room 0 lights", 72, 54,
     Where::BeforeBothPalettes},
    {"RoomStaticMeshes", [](LevelCounts& c) { c.rooms[0].staticMeshes = 2; }, "room0.StaticMeshes",
     "room 0 static meshes", 36, 36, Where::BeforeBothPalettes},
    {"FloorData", [](LevelCounts& c) { c.floorData = 3; }, "FloorData", "floor data", 6, 6, Where::BeforeBothPalettes},
    {"MeshData", [](LevelCounts& c) { c.meshData = 3; }, "MeshData", "mesh data", 6, 6, Where::BeforeBothPalettes},
    {"MeshPointers", [](LevelCounts& c) { c.meshPointers = 3; }, "MeshPointers", "mesh pointers", 12, 12,
     Where::BeforeBothPalettes},
    {"Animations", [](LevelCounts& c) { c.animations = 3; }, "Animations", "animations", 96, 96,
     Where::BeforeBothPalettes},
    {"StateChanges", [](LevelCounts& c) { c.stateChanges = 3; }, "StateChanges", "state changes", 18, 18,
     Where::BeforeBothPalettes},
    {"AnimDispatches", [](LevelCounts& c) { c.animDispatches = 3; }, "AnimDispatches", "animation dispatches", 24, 24,
     Where::BeforeBothPalettes},
    {"AnimCommands", [](LevelCounts& c) { c.animCommands = 3; }, "AnimCommands", "animation commands", 6, 6,
     Where::BeforeBothPalettes},
    {"MeshTrees", [](LevelCounts& c) { c.meshTrees = 3; }, "MeshTrees", "mesh trees", 12, 12,
     Where::BeforeBothPalettes},
    {"Frames", [](LevelCounts& c) { c.frames = 3; }, "Frames", "frames", 6, 6, Where::BeforeBothPalettes},
    {"Models", [](LevelCounts& c) { c.models = 3; }, "Models", "models", 54, 54, Where::BeforeBothPalettes},
    {"StaticMeshes", [](LevelCounts& c) { c.staticMeshes = 3; }, "StaticMeshes", "static meshes", 96, 96,
     Where::BeforeBothPalettes},
    {"ObjectTextures", [](LevelCounts& c) { c.objectTextures = 3; }, "ObjectTextures", "object textures", 60, 60,
     Where::BeforeBothPalettes},
    {"SpriteTextures", [](LevelCounts& c) { c.spriteTextures = 3; }, "SpriteTextures", "sprite textures", 48, 48,
     Where::BeforeBothPalettes},
    {"SpriteSequences", [](LevelCounts& c) { c.spriteSequences = 3; }, "SpriteSequences", "sprite sequences", 24, 24,
     Where::BeforeBothPalettes},
    {"Cameras", [](LevelCounts& c) { c.cameras = 3; }, "Cameras", "cameras", 48, 48, Where::BetweenThePalettes},
    {"SoundSources", [](LevelCounts& c) { c.soundSources = 3; }, "SoundSources", "sound sources", 48, 48,
     Where::BetweenThePalettes},
    {"Boxes", [](LevelCounts& c) { c.boxes = 3; }, "Boxes", "boxes", 60, 60 + 36, Where::BetweenThePalettes},
    {"ZonesWithTheBoxes", [](LevelCounts& c) { c.boxes = 3; }, "Zones", "zones", 36, 60 + 36,
     Where::BetweenThePalettes},
    {"Overlaps", [](LevelCounts& c) { c.overlaps = 3; }, "Overlaps", "overlaps", 6, 6, Where::BetweenThePalettes},
    {"AnimatedTextures", [](LevelCounts& c) { c.animatedTextures = 3; }, "AnimatedTextures", "animated textures", 6, 6,
     Where::BetweenThePalettes},
    {"Entities", [](LevelCounts& c) { c.entities = 3; }, "Entities", "entities", 66, 66, Where::BetweenThePalettes},
    {"CinematicFrames", [](LevelCounts& c) { c.cinematicFrames = 3; }, "CinematicFrames", "cinematic frames", 48, 48,
     Where::AfterBothPalettes},
    {"DemoData", [](LevelCounts& c) { c.demoData = 3; }, "DemoData", "demo data", 3, 3, Where::AfterBothPalettes},
    {"SoundDetails", [](LevelCounts& c) { c.soundDetails = 3; }, "SoundDetails", "sound details", 24, 24,
     Where::AfterBothPalettes},
    {"Samples", [](LevelCounts& c) { c.samples = 3; }, "Samples", "samples", 3, 3, Where::AfterBothPalettes},
    {"SampleIndices", [](LevelCounts& c) { c.sampleIndices = 3; }, "SampleIndices", "sample indices", 12, 12,
     Where::AfterBothPalettes},
};

// The parameter pairs a row of the table with the layout to build; true means the palette is
// moved.
class Tr1LevelGrownCount : public testing::TestWithParam<std::tuple<GrowCase, bool>> {};

// Builds the level with one count changed and reads it without a hint, so the layout must again be
// recognised from the contents. The file size is checked before reading, which separates a wrong
// table row or builder from a wrong reader.
TEST_P(Tr1LevelGrownCount, ReadsAndMovesThePaletteByTheRecordsBeforeIt) {
  const auto& [c, moved] = GetParam();
  LevelCounts counts;
  counts.paletteMoved = moved;
  c.grow(counts);
  const BuiltLevel built = buildTr1Level(counts);
  ASSERT_EQ(static_cast<std::int64_t>(built.bytes.size()), kWorkedLength + c.added);

  const Tr1Level level = readTr1Level(built.bytes);
  ASSERT_TRUE(level.tr1) << level.reason;
  EXPECT_EQ(level.layout, moved ? Tr1Layout::PaletteMoved : Tr1Layout::Standard);
  // An array before both palettes pushes the palette back in either layout. One between them does
  // so in the standard layout alone, and one after both never does.
  const bool paletteAfter = c.where == Where::BeforeBothPalettes || (c.where == Where::BetweenThePalettes && !moved);
  // With 3 boxes, which add 96 bytes, the standard palette moves to 139526 + 96 + 1 = 139623,
  // while the moved one stays at 131311.
  EXPECT_EQ(level.palettePosition, (moved ? kWorkedMovedPalette : kWorkedPalette) + (paletteAfter ? c.added : 0) + 1);
  expectContiguous(level, kWorkedLength + c.added + 1);
  // Looks up the grown array by its first byte as the builder recorded it, so two independent
  // accounts of the layout are compared.
  const Tr1Section* section = level.sectionAt(static_cast<std::int64_t>(built.at(c.builtName)) + 1);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->name, c.sectionName);
  EXPECT_EQ(section->position, static_cast<std::int64_t>(built.at(c.builtName)) + 1);
  EXPECT_EQ(section->length, c.length);
}

// Combine runs every row in both layouts, and the suffix keeps the two runs apart, because test
// names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Counts, Tr1LevelGrownCount, testing::Combine(testing::ValuesIn(kGrowCases), testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "PaletteMoved" : "Standard");
                         });

// ---------------------------------------------------------------------------
// Damage.

TEST(Tr1LevelDamage, ALevelCutAtAnyFieldIsDamagedThere) {
  // Cuts both layouts at every offset the builder recorded. As the cut falls exactly between two
  // fields, the first missing field must be the one reported.
  for (const bool moved : {false, true}) {
    LevelCounts counts;
    counts.paletteMoved = moved;
    const BuiltLevel built = buildTr1Level(counts);
    // A set, because an empty array has the same offset as the field after it and would otherwise
    // be cut twice.
    std::set<std::size_t> boundaries;
    for (const auto& [name, offset] : built.offsets) boundaries.insert(offset);
    // Offset 0 would leave an empty file, which is reported as not a level instead of damaged. The
    // file's full length is a recorded offset too, that of the empty sample indices, and a cut
    // there removes nothing.
    boundaries.erase(0);
    boundaries.erase(built.bytes.size());
    // Guards the loop below: with few or no recorded offsets it would pass without testing much.
    ASSERT_GT(boundaries.size(), 40u);
    for (const std::size_t cut : boundaries) {
      SCOPED_TRACE((moved ? "moved palette, cut at " : "cut at ") + std::to_string(cut));
      const Tr1Level level = readTr1Level(ByteView(built.bytes).substr(0, cut));
      EXPECT_FALSE(level.tr1);
      EXPECT_EQ(level.palettePosition, std::nullopt);
      EXPECT_EQ(level.reason.rfind("damaged: ", 0), 0u) << level.reason;
      // The missing field would start one past the last byte kept, hence cut + 1. The bracket
      // after the number makes sure that the whole number matches and not just its first digits.
      EXPECT_NE(level.reason.find(" past the end of the file at position " + std::to_string(cut + 1) + " ("),
                std::string::npos)
          << level.reason;
      // Up to the moved palette both layouts read alike, and the standard one is preferred.
      const bool layoutsDiffer = cut > built.at(moved ? "Palette" : "NumCameras");
      // A cut exactly at the moved palette leaves none of its bytes, so the layouts still cannot
      // be told apart. Beyond it, the standard reading takes palette bytes 0, 1, 2, 3 as a camera
      // count of 0x03020100 = 50462976, far more than the file can hold.
      EXPECT_EQ(level.layout, moved && layoutsDiffer ? Tr1Layout::PaletteMoved : Tr1Layout::Standard) << level.reason;
      // A damaged level still lists the sections read before the damage, and here they reach
      // exactly to the cut.
      expectContiguous(level, static_cast<std::int64_t>(cut) + 1);
    }
  }
}

// A change to the finished standard level and the complete message it must cause. Counts are
// changed without adding records, so they contradict the file.
struct DamageCase {
  const char* name;
  std::function<void(BuiltLevel&)> damage;
  std::string reason;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// The messages are compared whole, so their arithmetic matters. Positions are offset + 1, and
// "left" is the file's length less the offset: cut to 131200 bytes, the sectors at offset 131194
// have 6 left. Inside the mesh data, offsets follow the default counts: the triangle count stands
// at 2 + 32 + 2 + 10 = 46, after the vertex count, 4 vertices of 8 bytes, the rectangle count and
// one rectangle of 10.
const std::vector<DamageCase> kDamageCases = {
    {"CutInsideTheSectors", [](BuiltLevel& l) { l.bytes.resize(131200); },
     "damaged: the rooms run past the end of the file at position 131195 (room 0 sectors: 4 x 8 bytes = 32 bytes, 6 "
     "left)"},
    {"CutInsideThePalette", [](BuiltLevel& l) { l.bytes.resize(139600); },
     "damaged: the palette runs past the end of the file at position 139527 (768 bytes, 74 left)"},
    {"MorePagesThanTheFileHolds", [](BuiltLevel& l) { l.putNumber("NumTextiles", 3, 4); },
     "damaged: the texture pages run past the end of the file at position 9 (3 x 65536 bytes = 196608 bytes, 140814 "
     "left)"},
    {"APageCountThatIsNegative", [](BuiltLevel& l) { l.putNumber("NumTextiles", 0xFFFFFFFF, 4); },
     "damaged: the texture page count at position 5 holds 4294967295, above the largest count, 2147483647"},
    {"ARoomCountThatIsNegative", [](BuiltLevel& l) { l.putNumber("NumRooms", 0x8000, 2); },
     "damaged: the room count at position 131085 holds 32768, above the largest count, 32767"},
    // Room 1 would begin where the floor data count is: zeros.
    {"MoreRoomsThanThereAre", [](BuiltLevel& l) { l.putNumber("NumRooms", 60, 2); },
     "damaged: the room 1 mesh data at position 131275 hold 0 words, fewer than their counts need"},
    {"DataWordsThatOverrun", [](BuiltLevel& l) { l.putNumber("room0.NumDataWords", 0x7FFFFFFF, 4); },
     "damaged: the rooms run past the end of the file at position 131107 (room 0 mesh data: 2147483647 x 2 bytes = "
     "4294967294 bytes, 9716 left)"},
    {"SectorsThatOverrun",
     [](BuiltLevel& l) {
       // 32767 is the largest count that is not negative in 16 bits. Its square times 8 is
       // 8589410312, which does not fit in 32 bits; a size computed that narrowly would wrap and
       // could seem to fit the file.
       l.putNumber("room0.NumZsectors", 0x7FFF, 2);
       l.putNumber("room0.NumXsectors", 0x7FFF, 2);
     },
     "damaged: the rooms run past the end of the file at position 131195 (room 0 sectors: 1073676289 x 8 bytes = "
     "8589410312 bytes, 9628 left)"},
    {"AFloorDataCountThatOverruns", [](BuiltLevel& l) { l.putNumber("NumFloorData", 1000000, 4); },
     "damaged: the floor data run past the end of the file at position 131259 (1000000 x 2 bytes = 2000000 bytes, "
     "9564 left)"},
    {"ABoxCountThatOverruns", [](BuiltLevel& l) { l.putNumber("NumBoxes", 0x7FFFFFFF, 4); },
     "damaged: the boxes run past the end of the file at position 131323 (2147483647 x 20 bytes = 42949672940 bytes, "
     "9500 left)"},
    // 400 boxes fit, but the overlap count after them is read from the light map.
    {"ABoxCountThatMisplacesWhatFollows", [](BuiltLevel& l) { l.putNumber("NumBoxes", 400, 4); },
     "damaged: the overlap count at position 139323 holds 3082204596, above the largest count, 2147483647"},
    {"ZonesCutShort",
     [](BuiltLevel& l) {
       // The level is rebuilt with boxes because the default one has none and so no zone bytes to
       // cut. Keeping 10 of the 36 bytes puts the end of the file inside the zones.
       LevelCounts counts;
       counts.boxes = 3;
       l = buildTr1Level(counts);
       l.bytes.resize(l.at("Zones") + 10);
     },
     "damaged: the zones run past the end of the file at position 131387 (3 x 12 bytes = 36 bytes, 10 left)"},
    {"ACinematicFrameCountThatIsNegative", [](BuiltLevel& l) { l.putNumber("NumCinematicFrames", 0xFFFF, 2); },
     "damaged: the cinematic frame count at position 140295 holds 65535, above the largest count, 32767"},
    {"ASampleIndexCountThatOverruns", [](BuiltLevel& l) { l.putNumber("NumSampleIndices", 1, 4); },
     "damaged: the sample indices run past the end of the file at position 140823 (1 x 4 bytes = 4 bytes, 0 left)"},
    {"TooManyVertices", [](BuiltLevel& l) { l.putNumber("room0.Data", 6, 2); },
     "damaged: the room 0 mesh data at position 131107 hold 25 words, fewer than their counts need"},
    {"ANegativeTriangleCount", [](BuiltLevel& l) { l.put("room0.Data", 2 + 32 + 2 + 10, "\xFE\xFF"s); },
     "damaged: the room 0 mesh data at position 131107 count -2 triangles"},
    {"TooFewDataWordsForTheCounts",
     [](BuiltLevel& l) {
       // Three words: not even room for the four counts.
       l.putNumber("room0.NumDataWords", 3, 4);
       // Three words are 6 bytes, so the other 44 of the original 50 are removed. The fields after
       // them then stand where the new word count says, which leaves the mesh data as the one
       // thing wrong.
       l.bytes.erase(l.at("room0.Data") + 6, 44);
     },
     "damaged: the room 0 mesh data at position 131107 hold 3 words, fewer than their counts need"},
    {"BytesAfterTheEnd", [](BuiltLevel& l) { l.bytes += "extra!"; },
     "damaged: 6 bytes remain after the sample indices, from position 140823 to the end of the file"},
    {"APaletteByteAbove63", [](BuiltLevel& l) { l.put("Palette", 100, "\x40"); },
     "damaged: the palette at position 139527 is not 6-bit colours: position 139627 holds 64, above 63"},
    {"TheLastPaletteByteAbove63", [](BuiltLevel& l) { l.put("Palette", 767, "\xC8"); },
     "damaged: the palette at position 139527 is not 6-bit colours: position 140294 holds 200, above 63"},
};

class Tr1LevelDamageCase : public testing::TestWithParam<DamageCase> {};

// Every case starts from a fresh worked level, and the lambda may alter or replace it. Besides the
// message, the test fixes what a refused level must not offer: no palette position that a caller
// might use.
TEST_P(Tr1LevelDamageCase, IsRefusedWithItsPositionAndNoPalette) {
  BuiltLevel built = buildTr1Level();
  GetParam().damage(built);
  const Tr1Level level = readTr1Level(built.bytes);
  EXPECT_FALSE(level.tr1);
  EXPECT_EQ(level.reason, GetParam().reason);
  EXPECT_EQ(level.palettePosition, std::nullopt);
  // The undamaged level gives two warnings, so an empty list shows that a refusal does not carry
  // along what was noted on the way.
  EXPECT_TRUE(level.warnings.empty());
  EXPECT_EQ(level.layout, Tr1Layout::Standard);
}

INSTANTIATE_TEST_SUITE_P(Levels, Tr1LevelDamageCase, testing::ValuesIn(kDamageCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The palette range check in the other layout. Byte 5 of a palette at position 131311 is position
// 131316, and the reader must report the moved layout even though it refuses the level.
TEST(Tr1LevelDamage, AMovedPaletteByteAbove63IsNamedInTheMovedPalette) {
  LevelCounts counts;
  counts.paletteMoved = true;
  BuiltLevel built = buildTr1Level(counts);
  built.put("Palette", 5, "\x7F");
  const Tr1Level level = readTr1Level(built.bytes);
  EXPECT_FALSE(level.tr1);
  EXPECT_EQ(level.layout, Tr1Layout::PaletteMoved);
  EXPECT_EQ(level.reason,
            "damaged: the palette at position 131311 is not 6-bit colours: position 131316 holds 127, "
            "above 63");
  EXPECT_EQ(level.palettePosition, std::nullopt);
}

// `start` holds the version word, in two cases followed by four more bytes. The message quotes the
// word as a hexadecimal number without leading zeros.
struct ForeignCase {
  const char* name;
  ByteString start;  // the first bytes; the rest of the worked level follows
  std::string reason;
};

void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

class Tr1LevelForeign : public testing::TestWithParam<ForeignCase> {};

TEST_P(Tr1LevelForeign, IsNotATr1LevelAndSaysWhatItIs) {
  BuiltLevel built = buildTr1Level();
  // Replaces as many bytes as it writes, so the length and all that follows stay those of a valid
  // level and the refusal can come from the start alone.
  built.bytes.replace(0, GetParam().start.size(), GetParam().start);
  const Tr1Level level = readTr1Level(built.bytes);
  EXPECT_FALSE(level.tr1);
  EXPECT_EQ(level.reason, GetParam().reason);
  EXPECT_EQ(level.palettePosition, std::nullopt);
  // A foreign file is refused before any section is recorded, unlike a damaged level, which keeps
  // those read so far.
  EXPECT_TRUE(level.sections.empty());
  EXPECT_EQ(level.texturePages, std::nullopt);
}

// The s suffix on the literals is needed: built from a plain character pointer, the string would
// end at the first zero byte, and the big-endian case would be empty. The word is read with its
// lowest byte first, so 'T', 'R', '4', 0 is 0x345254 and the bytes 0, 0, 0, 0x20 are 0x20000000.
INSTANTIATE_TEST_SUITE_P(
    VersionWords, Tr1LevelForeign,
    testing::Values(
        ForeignCase{"TombRaider2", "\x2D\0\0\0"s, "not a Tomb Raider 1 level: version 0x2D, a Tomb Raider 2 level"},
        ForeignCase{"TombRaider3", "\x38\0\x08\xFF"s,
                    "not a Tomb Raider 1 level: version 0xFF080038, a Tomb Raider 3 level"},
        ForeignCase{"TombRaider3Other", "\x38\0\x18\xFF"s,
                    "not a Tomb Raider 1 level: version 0xFF180038, a Tomb Raider 3 level"},
        ForeignCase{"TombRaider3Third", "\x34\0\x18\xFF"s,
                    "not a Tomb Raider 1 level: version 0xFF180034, a Tomb Raider 3 level"},
        ForeignCase{"TombRaider4", "TR4\0"s, "not a Tomb Raider 1 level: version 0x345254, a Tomb Raider 4 or 5 level"},
        ForeignCase{"TombRaider4Demo", "TR4c"s,
                    "not a Tomb Raider 1 level: version 0x63345254, a Tomb Raider 4 demo level"},
        ForeignCase{"TombRaider3PlayStation", "\xC8\xFF\xFF\xFF"s,
                    "not a Tomb Raider 1 level: version 0xFFFFFFC8, a Tomb Raider 3 PlayStation level"},
        ForeignCase{"TombRaider1PlayStation", "\x0B\0\0\0pBAV"s,
                    "not a Tomb Raider 1 level: version 0xB, a Tomb Raider 1 PlayStation level"},
        ForeignCase{"TombRaider1Saturn", "ROOMTINF"s,
                    "not a Tomb Raider 1 level: version 0x4D4F4F52, a Tomb Raider 1 Saturn level"},
        ForeignCase{"Unknown", "\x21\0\0\0"s,
                    "not a Tomb Raider 1 level: version 0x21 (a Tomb Raider 1 level has 0x20)"},
        ForeignCase{"BigEndian", "\0\0\0\x20"s,
                    "not a Tomb Raider 1 level: version 0x20000000 (a Tomb Raider 1 level has 0x20)"}),
    [](const auto& test) { return std::string(test.param.name); });

// Marks where the verdict changes. Below 4 bytes there is no version, so the file is not a level
// at all; with 0x20 read and only 2 of the 4 bytes of the page count present, it is a damaged one.
TEST(Tr1LevelShortFile, TooShortForAVersionWordOrAPageCount) {
  EXPECT_EQ(readTr1Level("").reason, "not a Tomb Raider 1 level: the file is empty");
  const Tr1Level three = readTr1Level("\x20\0\0"s);
  EXPECT_FALSE(three.tr1);
  EXPECT_EQ(three.reason, "not a Tomb Raider 1 level: the file holds only 3 bytes, too few for a version word");
  EXPECT_EQ(three.version, std::nullopt);
  const Tr1Level six = readTr1Level("\x20\0\0\0\x01\0"s);
  EXPECT_EQ(six.reason,
            "damaged: the texture page count runs past the end of the file at position 5 (4 bytes, 2 left)");
  EXPECT_EQ(six.version, 0x20u);
  EXPECT_EQ(six.texturePages, std::nullopt);
}

// The pages end exactly at the end of the file: they are all there, and the
// first position after them is one past the file's last byte.
TEST(Tr1LevelShortFile, OnlyTheHeaderAndItsPages) {
  // 8 bytes of header and one page make 65544 bytes, so the first position after the pages is
  // 65545, where the next field is missing.
  const ByteString pages = "\x20\0\0\0\x01\0\0\0"s + ByteString(65536, '\x07');
  const Tr1Level whole = readTr1Level(pages);
  EXPECT_FALSE(whole.tr1);
  EXPECT_EQ(whole.texturePages, 1);
  EXPECT_EQ(whole.pagesEnd, 65545);
  EXPECT_NE(whole.reason.find("past the end of the file at position 65545 ("), std::string::npos) << whole.reason;
  // One byte less and the page is incomplete. The count was still read and is kept, but the end of
  // the pages is given only when they are all there.
  const Tr1Level cut = readTr1Level(ByteView(pages).substr(0, pages.size() - 1));
  EXPECT_EQ(cut.texturePages, 1);
  EXPECT_EQ(cut.pagesEnd, std::nullopt);
}

// ---------------------------------------------------------------------------
// Random damage: cut and overwritten at many places, the reader always gives
// a verdict, never reads beyond the file (the sanitizers watch), and what it
// returns holds together.

TEST(Tr1LevelDamage, RandomCutsAndOverwritesAlwaysGiveAConsistentVerdict) {
  // No texture pages, so the file is small and random writes mostly hit counts and records. The
  // second room has some of everything, and several optional arrays are filled, to bring more of
  // the reader's paths into play.
  LevelCounts busy;
  busy.texturePages = 0;
  busy.rooms = {RoomCounts{}, RoomCounts{.vertices = 9,
                                         .rectangles = 3,
                                         .triangles = 2,
                                         .sprites = 1,
                                         .portals = 2,
                                         .zSectors = 3,
                                         .xSectors = 4,
                                         .lights = 2,
                                         .staticMeshes = 1}};
  busy.floorData = 5;
  busy.meshData = 8;
  busy.meshPointers = 2;
  busy.objectTextures = 2;
  busy.boxes = 2;
  busy.overlaps = 3;
  busy.animatedTextures = 1;
  busy.entities = 1;
  busy.soundDetails = 1;
  busy.samples = 8;
  busy.sampleIndices = 1;
  LevelCounts moved = busy;
  moved.paletteMoved = true;
  // Both layouts of the busy level and the plain worked one. In the last, 131072 of 140822 bytes
  // are texture pages, so many overwrites there touch nothing that is checked.
  const std::vector<ByteString> bases = {buildTr1Level(busy).bytes, buildTr1Level(moved).bytes, buildTr1Level().bytes};

  // A fixed seed, and the generator's sequence is set by the C++ standard, so a failing round can
  // be repeated. Adding or removing a draw changes all rounds after it.
  std::mt19937 random(13);
  int readAsTr1 = 0;
  for (int round = 0; round < 3000; ++round) {
    ByteString bytes = bases[static_cast<std::size_t>(round) % bases.size()];
    // Overwrite up to 8 bytes, most of them after the pages where the structure is.
    const int writes = static_cast<int>(random() % 9);
    // Runs before the cut below, which may leave no bytes at all; the remainder by the size would
    // then divide by zero. With 0 writes the level may stay as built.
    for (int i = 0; i < writes; ++i) {
      // About a quarter of the values are forced to 0xFF, which makes counts negative or very
      // large more often than chance would.
      bytes[random() % bytes.size()] = static_cast<char>(random() % 4 == 0 ? 0xFF : random());
    }
    // Half of the rounds cut the file to a length from 0 to its full size, both included. The
    // zeros appended next can follow a cut, so a file may also end in padding where records should
    // be.
    if (random() % 2 == 0) bytes.resize(random() % (bytes.size() + 1));
    if (random() % 8 == 0) bytes.append(random() % 40, '\0');
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(bytes.size()) + " bytes");

    const Tr1Level level = readTr1Level(bytes);
    const auto size = static_cast<std::int64_t>(bytes.size());
    // An accepted level must hold together completely: no reason given, a palette lying inside the
    // file with components up to 63, and sections that reach the last byte.
    if (level.tr1) {
      ++readAsTr1;
      EXPECT_EQ(level.reason, "");
      ASSERT_TRUE(level.palettePosition.has_value());
      EXPECT_TRUE(level.inPalette(*level.palettePosition, 768));
      for (const Rgb6& colour : level.palette) EXPECT_TRUE(colour.red <= 63 && colour.green <= 63 && colour.blue <= 63);
      expectContiguous(level, size + 1);
      // A random position from 1 to the file's size. An accepted level is never empty, so the
      // remainder is defined, and as its sections leave no gap, some section must hold that
      // position.
      const std::int64_t somewhere = 1 + static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(size));
      ASSERT_NE(level.sectionAt(somewhere), nullptr);
      EXPECT_TRUE(level.sectionAt(somewhere)->holds(somewhere));
    } else {
      // A refusal begins with one of two prefixes, depending on whether the file is a broken level
      // or no level of this kind.
      EXPECT_TRUE(level.reason.rfind("damaged: ", 0) == 0 || level.reason.rfind("not a Tomb Raider 1 level: ", 0) == 0)
          << level.reason;
      EXPECT_EQ(level.palettePosition, std::nullopt);
      EXPECT_TRUE(level.warnings.empty());
      // The shared helper does not fit here, because it demands a known end. Reading may stop
      // anywhere, so the sections must join up from position 1 but need only stay within the file.
      std::int64_t next = 1;
      for (const Tr1Section& section : level.sections) {
        ASSERT_EQ(section.position, next);
        next = section.end();
      }
      EXPECT_LE(next, size + 1);
    }
  }
  // Damage inside records that are only skipped leaves a readable level.
  EXPECT_GT(readAsTr1, 100);
}

}  // namespace
}  // namespace greltix::test
