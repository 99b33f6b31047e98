// SPDX-License-Identifier: MIT
// The soft checks of a readable level: each finding comes back as a warning
// that names the first case by position and counts the others, and a level
// without any comes back with none.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

/// The 1-based position of record `index` of `recordBytes` bytes from a field's offset.
std::string position(const BuiltLevel& level, const std::string& field, std::size_t index = 0,
                     std::size_t recordBytes = 0) {
  // Offsets count from 0 and the warnings from 1, hence the + 1. With the default record size of 0
  // the index has no effect, so a caller that wants a later record must pass both.
  return std::to_string(level.at(field) + index * recordBytes + 1);
}

// Low byte first, as the level stores its numbers: 0x8001 becomes the bytes 01 80. The casts are
// needed because braces refuse a narrowing conversion from int to char.
ByteString word(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }
// The low half goes first, and the cast to 16 bits drops the upper half from it.
ByteString dword(std::uint32_t value) {
  return word(static_cast<std::uint16_t>(value)) + word(static_cast<std::uint16_t>(value >> 16));
}

// One row of the table. `counts` runs before the level is built and sets its sizes, `change` then
// overwrites bytes in the built level, and `warnings` gets that same level so that it can work out
// positions from its fields.
struct CheckCase {
  const char* name;
  std::function<void(LevelCounts&)> counts;
  std::function<void(BuiltLevel&)> change;
  std::function<std::vector<std::string>(const BuiltLevel&)> warnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure,
// instead of a dump of the object's bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

const auto kSameCounts = [](LevelCounts&) {};
const auto kNoChange = [](BuiltLevel&) {};
const auto kNoWarnings = [](const BuiltLevel&) { return std::vector<std::string>{}; };

// Each row lists every warning its level gives, in order, so a change that causes a second finding
// must list that one too.
const std::vector<CheckCase> kCases = {
    {"ACleanLevel", kSameCounts, kNoChange, kNoWarnings},
    {"UnusedWordNotZero", kSameCounts, [](BuiltLevel& l) { l.putNumber("Unused", 5, 4); },
     [](const BuiltLevel&) { return std::vector<std::string>{"the unused word at position 131081 holds 5, not 0"}; }},
    {"ARoomWithoutSectors", [](LevelCounts& c) { c.rooms[0].zSectors = 0; }, kNoChange,
     [](const BuiltLevel&) {
       // The literal positions hold for the builder's default counts. Two texture pages of 65536
       // bytes and 8 bytes of numbers put the unused word at 131081; its 4 bytes and the 2-byte
       // room count put room 0 at 131087.
       return std::vector<std::string>{
           "room 0 at position 131087 has a sector grid of 0 x 2; a room has at least one sector"};
     }},
    {"APortalIntoAMissingRoom", kSameCounts, [](BuiltLevel& l) { l.put("room0.Portals", 0, word(3)); },
     [](const BuiltLevel&) {
       // Rooms count from 0, so in a level with 1 room only a portal to room 0 would pass.
       return std::vector<std::string>{"room 0 portal 0 at position 131159 leads to room 3, but the level has 1 room"};
     }},
    {"AMissingAlternateRoom", kSameCounts, [](BuiltLevel& l) { l.putNumber("room0.AlternateRoom", 2, 2); },
     [](const BuiltLevel&) {
       return std::vector<std::string>{"room 0 names alternate room 2 at position 131251, but the level has 1 room"};
     }},
    {"AnAlternateRoomThatIsThere", [](LevelCounts& c) { c.rooms.resize(2); },
     [](BuiltLevel& l) { l.putNumber("room0.AlternateRoom", 1, 2); }, kNoWarnings},
    {"FloorDataBeyondTheFloorData", [](LevelCounts& c) { c.floorData = 3; },
     [](BuiltLevel& l) {
       // A sector record is 8 bytes and starts with its floor data index. Three words have indices
       // 0 to 2, so 3 is the first one past the end.
       l.put("room0.Sectors", 0, word(3));
       l.put("room0.Sectors", 8, word(2));  // the last word: fine
     },
     [](const BuiltLevel&) {
       return std::vector<std::string>{
           "room 0 sector 0 at position 131195 names floor data word 3, but the floor data hold 3 words"};
     }},
    {"AMissingBox", [](LevelCounts& c) { c.boxes = 1; },
     [](BuiltLevel& l) {
       // Sector 1 starts at byte 8 and its box index lies 2 bytes in. The warning gives the start
       // of the sector, 131195 + 8 = 131203, not the place of the index.
       l.put("room0.Sectors", 8 + 2, word(1));
       l.put("room0.Sectors", 16 + 2, word(0));  // the one box: fine
     },
     [](const BuiltLevel&) {
       return std::vector<std::string>{"room 0 sector 1 at position 131203 names box 1, but the level has 1 box"};
     }},
    {"MissingRoomsBelowEverySector", kSameCounts,
     [](BuiltLevel& l) {
       // The room below is a single byte, so one byte is written; a whole word would also
       // overwrite the byte after it.
       for (std::size_t sector = 0; sector < 4; ++sector) l.put("room0.Sectors", 8 * sector + 4, "\x04");
     },
     [](const BuiltLevel&) {
       // Four findings of one kind make one warning: sector 0 is named and the other three are
       // only counted.
       return std::vector<std::string>{
           "room 0 sector 0 at position 131195 has room below 4, but the level has 1 room (and 3 more like it)"};
     }},
    {"AMissingRoomAbove", kSameCounts, [](BuiltLevel& l) { l.put("room0.Sectors", 16 + 6, "\x01"); },
     [](const BuiltLevel&) {
       return std::vector<std::string>{"room 0 sector 2 at position 131211 has room above 1, but the level has 1 room"};
     }},
    {"AnObjectTextureOnAMissingPage", [](LevelCounts& c) { c.objectTextures = 2; },
     [](BuiltLevel& l) {
       // The page word lies 2 bytes into a 20-byte record. Without its top bit 0x8001 is page 1,
       // the last of the two pages, so texture 0 gives no warning.
       l.put("ObjectTextures", 2, word(0x8001));  // the top bit is no part of the page
       l.put("ObjectTextures", 20 + 2, word(2));
     },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"object texture 1 at position " + position(l, "ObjectTextures", 1, 20) +
                                       " lies on texture page 2, but the level has 2 texture pages"};
     }},
    {"ASpriteTextureOnAMissingPage", [](LevelCounts& c) { c.spriteTextures = 1; },
     [](BuiltLevel& l) { l.put("SpriteTextures", 0, word(5)); },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"sprite texture 0 at position " + position(l, "SpriteTextures") +
                                       " lies on texture page 5, but the level has 2 texture pages"};
     }},
    // A sprite's page is the whole word: its top bit makes a page the level lacks.
    {"ASpriteTextureWhosePageWordHasItsTopBit", [](LevelCounts& c) { c.spriteTextures = 1; },
     [](BuiltLevel& l) { l.put("SpriteTextures", 0, word(0x8001)); },
     [](const BuiltLevel& l) {
       // 0x8001 read whole is 32769; the same word in an object texture means page 1.
       return std::vector<std::string>{"sprite texture 0 at position " + position(l, "SpriteTextures") +
                                       " lies on texture page 32769, but the level has 2 texture pages"};
     }},
    {"MeshPointersOddAndBeyondTheMeshData",
     [](LevelCounts& c) {
       // Mesh data are counted in 16-bit words, so 4 words are the 8 bytes the warning speaks of.
       c.meshData = 4;
       c.meshPointers = 3;
     },
     [](BuiltLevel& l) { l.put("MeshPointers", 0, dword(0) + dword(3) + dword(8)); },
     [](const BuiltLevel& l) {
       // Warnings are grouped by kind, not by pointer. Pointer 1 is reported as odd and counted
       // again as "1 more" among the unreadable meshes, while pointer 2, already beyond the data,
       // is not tried as a mesh.
       return std::vector<std::string>{
           "mesh pointer 1 at position " + position(l, "MeshPointers", 1, 4) + " is odd (3)",
           "mesh pointer 2 at position " + position(l, "MeshPointers", 2, 4) +
               " points at byte 8, beyond the 8 bytes of mesh data",
           // Eight bytes hold no mesh, from byte 0 or from byte 3.
           "mesh pointer 0 at position " + position(l, "MeshPointers") + " points at a mesh (position " +
               position(l, "MeshData") + ") that cannot be read: the mesh data end inside its first 12 bytes (and 1 " +
               "more like it)"};
     }},
    {"SampleIndicesOutOfOrderBeyondAndBesideTheSamples",
     [](LevelCounts& c) {
       c.samples = 14;
       c.sampleIndices = 4;
     },
     [](BuiltLevel& l) {
       // These 12 bytes put a RIFF mark at bytes 0 and 8, with zeros between them.
       l.put("Samples", 0, "RIFF"s + ByteString(4, '\0') + "RIFF");
       // Offsets 0 and 8 land on the marks, 4 goes backwards into the zeros, and 20 is in order
       // after 4 but past the 14 bytes.
       l.put("SampleIndices", 0, dword(0) + dword(8) + dword(4) + dword(20));
     },
     [](const BuiltLevel& l) {
       // Index 2 breaks two rules and appears twice. Index 3 appears once, since nothing can be
       // looked up beyond the samples.
       return std::vector<std::string>{
           "sample index 2 at position " + position(l, "SampleIndices", 2, 4) + " is 4, less than the one before (8)",
           "sample index 3 at position " + position(l, "SampleIndices", 3, 4) +
               " points at byte 20, beyond the 14 bytes of samples",
           "sample index 2 at position " + position(l, "SampleIndices", 2, 4) + " points at position " +
               position(l, "Samples", 4, 1) + ", where no RIFF file begins"};
     }},
    {"SoundMapEntriesBeyondTheSoundDetails", [](LevelCounts& c) { c.soundDetails = 2; },
     [](BuiltLevel& l) {
       l.put("SoundMap", 2 * 1, word(1));  // the last detail: fine
       l.put("SoundMap", 2 * 3, word(2));
       // As a signed word this is -2. It counts as the "1 more" in the warning, so a negative
       // entry of this value is not passed over as an empty one.
       l.put("SoundMap", 2 * 7, word(0xFFFE));
     },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"sound map entry 3 at position " + position(l, "SoundMap", 3, 2) +
                                       " is 2, but the level has 2 sound details (and 1 more like it)"};
     }},
    // One word, 0 ranges: what a playable level holds when it animates nothing.
    {"AnimatedTexturesWithNoRanges", [](LevelCounts& c) { c.animatedTextures = 1; }, kNoChange, kNoWarnings},
    {"AnimatedTexturesWithAWholeRange",
     [](LevelCounts& c) {
       c.animatedTextures = 4;
       // The range below is 1 (one range), 1 (its texture count less one), then textures 5 and 6.
       // Seven object textures make 6 the last valid index.
       c.objectTextures = 7;
     },
     [](BuiltLevel& l) { l.put("AnimatedTextures", 0, word(1) + word(1) + word(5) + word(6)); }, kNoWarnings},
    {"AnimatedTexturesWithARangeCutShort", [](LevelCounts& c) { c.animatedTextures = 4; },
     [](BuiltLevel& l) { l.put("AnimatedTextures", 0, word(1) + word(2) + word(5) + word(6)); },
     [](const BuiltLevel& l) {
       // A stored 2 means three textures, so the block needs 1 + 1 + 3 = 5 words and has 4.
       return std::vector<std::string>{"the animated textures at position " + position(l, "AnimatedTextures") +
                                       " hold 4 words, fewer than their 1 range need"};
     }},
    {"AnimatedTexturesWithMoreRangesThanWords", [](LevelCounts& c) { c.animatedTextures = 1; },
     [](BuiltLevel& l) { l.put("AnimatedTextures", 0, word(0xFFFF)); },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"the animated textures at position " + position(l, "AnimatedTextures") +
                                       " hold 1 word, fewer than their 65535 ranges need"};
     }},
    {"PaletteColourZeroNotBlack", kSameCounts, [](BuiltLevel& l) { l.put("Palette", 0, "\x00\x01\x02"s); },
     [](const BuiltLevel& l) {
       // The bytes written above need their s suffix, because a plain literal starting with a zero
       // byte would convert to an empty string.
       return std::vector<std::string>{"palette colour 0 at position " + position(l, "Palette") +
                                       " is (0, 1, 2), not black; the game shows it black"};
     }},
    {"NoTexturePages", [](LevelCounts& c) { c.texturePages = 0; }, kNoChange,
     [](const BuiltLevel& l) {
       // The second warning comes from the one object texture the test gives every level by
       // default: with no pages, even page 0 is missing.
       return std::vector<std::string>{"the level has no texture pages",
                                       "object texture 0 at position " + position(l, "ObjectTextures") +
                                           " lies on texture page 0, but the level has 0 texture pages"};
     }},
    {"ManyTexturePages", [](LevelCounts& c) { c.texturePages = 40; }, kNoChange,
     [](const BuiltLevel&) { return std::vector<std::string>{"the level has 40 texture pages, unusually many"}; }},
    {"ManyRooms", [](LevelCounts& c) { c.rooms.resize(1025); }, kNoChange,
     [](const BuiltLevel&) { return std::vector<std::string>{"the level has 1025 rooms, more than 1024"}; }},
};

class Tr1LevelChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(Tr1LevelChecks, WarnAboutWhatTheGameWouldNotExpect) {
  LevelCounts counts;
  counts.objectTextures = 1;  // for the rooms' faces to name
  // Runs after the default above, so a case can replace it, as those with 2 or 7 object textures
  // do.
  GetParam().counts(counts);
  BuiltLevel built = buildTr1Level(counts);
  built.put("Palette", 0, ByteString(3, '\0'));  // black, as the game expects
  // Must follow the palette write, or the case with a colour 0 that is not black would be
  // blackened again.
  GetParam().change(built);
  const Tr1Level level = readTr1Level(built.bytes);
  // Soft findings must leave the level readable. The assertion ends the test here with the
  // reader's reason, as comparing the warnings of a refused level would only mislead.
  ASSERT_TRUE(level.tr1) << level.reason;
  // Compares the whole list, so a missing, extra or reordered warning fails; the clean cases rely
  // on this to prove silence.
  EXPECT_EQ(level.warnings, GetParam().warnings(built));
}

// The case names become test names, so they must be unique and made of letters and digits, without
// spaces.
INSTANTIATE_TEST_SUITE_P(Levels, Tr1LevelChecks, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
