// SPDX-License-Identifier: MIT
// greltix-lib add-colour: colours from a level's palette or bytes, from a
// text file or a PNG's palette, or a file's bytes, as the level holds them;
// what greltix would not find, or would write otherwise, stops the write
// unless forced; what can never work is refused with nothing written.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/AddCommandCases.h"
#include "authoring/AuthoringRuns.h"
#include "authoring/SampleLevelFixture.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// Runs the add-colour command of greltix-lib on files in a temporary directory, then compares the
// exit status, the messages and the library's bytes with values worked out here. The plain fixture
// holds a level and a shorthand for running the tool; the parameterised ones take arguments and
// expected results from case tables, so a new case is a new row. Success is judged by building the
// wanted entry with colourEntry and comparing the whole library, which also catches stray bytes
// around it. Positions are counted from 1, as the tool prints them, while string offsets start at
// 0, hence the subtractions of 1.
class AddColourCommandTest : public testing::Test {
 protected:
  // The level is kept in memory as well as written to disk, so that a test can cut the colours it
  // expects out of the same bytes the tool reads.
  void SetUp() override {
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
  }

  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }

  TempDir dir;
  ByteString level;
};

// What is appended after an entry that the end of the library cuts short
// would become part of its data; a tag inside the data of a whole entry is
// no such entry, whatever its own length field says.
TEST_F(AddColourCommandTest, NothingIsAppendedToAnEntryCutShortButATagInsideDataIsNone) {
  dir.writeFile("b.bin", "\x01\x02\x03");
  // Keeping only the first 20 bytes leaves the entry's head intact but drops the end of its six
  // data bytes. The head therefore promises more than the file holds, and whatever came next would
  // be counted as the missing data.
  const ByteString cut = colourEntry("color2.org", "abcdef").substr(0, 20);
  dir.writeFile("cut.mod", cut);
  const ProcessResult refused = run({"add-colour", "cut.mod", "color1.org", "--bytes", "b.bin"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-colour: cut.mod: its last entry \"color2.org\" at 1 is cut short by the end of the file: "
            "what is appended would become part of its data; complete or replace it first\n");
  EXPECT_TRUE(dir.readFile("cut.mod") == cut);

  // The data of hold.org is itself an entry head for late.mod that claims 100 bytes, followed by a
  // single one. A scan that looked for tags alone would take late.mod for a last entry cut short
  // and refuse the append; stepping over hold.org by its length finds a whole entry that ends with
  // the file.
  const ByteString holder = colourEntry("hold.org", entryHead("late.mod", 100) + "x");
  dir.writeFile("inside.mod", holder);
  const ProcessResult added = run({"add-colour", "inside.mod", "color1.org", "--bytes", "b.bin"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(dir.readFile("inside.mod") == holder + colourEntry("color1.org", "\x01\x02\x03"));
}

// A name the sets look up as a texture entry is never a colour entry, there or not.
// A --replace that brings back an entry the sets stopped at says that they
// no longer stop; one that moves no run says nothing.
TEST_F(AddColourCommandTest, ReplacingSaysWhereTheSetsNowStop) {
  dir.writeFile("user.mod", readSample("user.mod"));
  ASSERT_EQ(exitOf(run({"remove", "user.mod", "color1.mod"})), 0);
  // The --json flag has to stay the last element, since the text form of the same command is made
  // further down by dropping it with pop_back. The range covers 16 colours of three bytes, 48 in
  // all, which is the length of the sample's color1.org, so the .mod covers its .org.
  const std::vector<std::string> add{"add-colour", "user.mod",        "color1.mod", "--from",
                                     "LEVEL1.PHD", "--palette-index", "40",         "--count",
                                     "16",         "--replace",       "--json"};
  const ProcessResult mended = run(add);
  EXPECT_EQ(exitOf(mended), 0) << mended.standardError;
  const JsonParse parsed = parseJson(mended.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& stops = (*parsed.value)["stops"].array();
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.front()["option"].string(), "/T");
  for (const JsonValue& stop : stops) {
    // The set stopped at color1 while its .mod was missing. Null for both other fields means that
    // it now runs to its end: there is neither a new stopping place nor a failure to report.
    EXPECT_EQ(stop["before"].string(), "color1");
    EXPECT_TRUE(stop["now"].isNull());
    EXPECT_TRUE(stop["failure"].isNull());
  }
  std::vector<std::string> text = add;
  text.pop_back();
  // color1.mod is back by now, so this run replaces it with the same 48 bytes. No set's run moves,
  // and the text report must not contain a line about greltix's options.
  const ProcessResult again = run(text);
  EXPECT_EQ(exitOf(again), 0) << again.standardError;
  EXPECT_EQ(again.standardOutput.find("greltix /"), std::string::npos) << again.standardOutput;

  // The entry is removed once more because the run before left nothing to mend; only then can the
  // text form show the sentence that the JSON form gave as fields. The leading line break in the
  // searched text makes sure that the sentence starts a line of its own.
  ASSERT_EQ(exitOf(run({"remove", "user.mod", "color1.mod"})), 0);
  const ProcessResult mendedText = run(text);
  EXPECT_NE(mendedText.standardOutput.find("\ngreltix /T no longer stops (it stopped at color1)\n"), std::string::npos)
      << mendedText.standardOutput;
}

// The refusal rests on what the built-in sets look up under the name, which the message says, and
// not on the R1.org entry that happens to be in the library. The library is compared afterwards
// because it already exists and must keep its bytes.
TEST_F(AddColourCommandTest, ATextureNameIsRefused) {
  ASSERT_EQ(exitOf(run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3", "--x", "10", "--y",
                        "10", "--width", "40", "--height", "24"})),
            0);
  const ByteString before = dir.readFile("my.mod");
  const ProcessResult refused =
      run({"add-colour", "my.mod", "R1.mod", "--from", "LEVEL1.PHD", "--position", "9", "--count", "4"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-colour: the built-in sets use \"R1.mod\" as a texture entry, not a colour entry\n");
  EXPECT_TRUE(dir.readFile("my.mod") == before);
}

TEST_F(AddColourCommandTest, ColoursComeFromTheLevelOrAFileAndTheModMustCoverTheOrg) {
  // color1 of the sample: 48 bytes at 541065.
  const ProcessResult org =
      run({"add-colour", "my.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "541065", "--count", "48"});
  ASSERT_EQ(exitOf(org), 0) << org.standardError;
  EXPECT_EQ(org.standardError, "");
  // Position 541065 is offset 541064 in the string. The same place can be reached through the
  // palette: it starts at 540969, and colour 32 lies 3 * 32 = 96 bytes further on.
  const ByteString original = level.substr(541065 - 1, 48);
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color1.org", original));

  // One byte fewer than the 48 of color1.org is the smallest shortfall, so this tests the edge of
  // the rule. The last comparison in this test also shows that the refused entry left nothing
  // behind, since the file holds just the .org and the 48-byte .mod.
  dir.writeFile("short.bin", ByteString(47, '\x10'));
  const ProcessResult shorter = run({"add-colour", "my.mod", "color1.mod", "--bytes", "short.bin"});
  EXPECT_EQ(exitOf(shorter), 1);
  EXPECT_EQ(shorter.standardError,
            "greltix-lib add-colour: \"color1.mod\" would hold 47 bytes, but \"color1.org\" at 1 holds 48: "
            "greltix would write bytes from beyond the entry\n");

  dir.writeFile("warm.bin", ByteString(48, '\x10'));
  ASSERT_EQ(exitOf(run({"add-colour", "my.mod", "color1.mod", "--bytes", "warm.bin"})), 0);
  EXPECT_TRUE(dir.readFile("my.mod") ==
              colourEntry("color1.org", original) + colourEntry("color1.mod", ByteString(48, '\x10')));
}

// Warnings that stop the write of a colour entry unless forced.
class ColourWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(ColourWarningTest, NothingIsWrittenUnlessForced) { expectNothingWrittenUnlessForced(GetParam()); }

// Puts the same six bytes at offsets 100 and 1300, which are positions 101 and 1301. Each copy
// lies wholly inside a search window, the first in 1 to 1000 and the second in 801 to 1800, so the
// warning about window boundaries cannot apply and the earlier copy is the only objection.
ByteString sameBytesTwiceLevel() {
  ByteString level = sixBitLevel(2);
  level.replace(100, 6, "\x01\x02\x03\x21\x22\x23");
  level.replace(1300, 6, "\x01\x02\x03\x21\x22\x23");
  return level;
}

// A case names itself, then gives the library's earlier contents (empty for none), the level, the
// arguments and the warning. The lengths are chosen to break one rule at a time: a .mod of 8 bytes
// against a .org of 6, a .org of 6 against a .mod of 4, and a .mod of 1200 where no .org beyond
// 1000 can be found. The last argument turns the name into the test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourWarningTest,
    testing::Values(
        // 300 bytes at 751 to 1050: wholly inside neither the window from 1 nor the one from 801.
        WarningCase{
            "ColourRunAcrossAWindowBoundary",
            "",
            sixBitLevel(4),
            {"add-colour", "my.mod", "color1.org", "--from", "LEVEL.PHD", "--position", "751", "--count", "300"},
            "greltix would not find these bytes in LEVEL.PHD: they cross a boundary of its windows (every "
            "800 bytes)"},
        WarningCase{"ColourStandsEarlier",
                    "",
                    sameBytesTwiceLevel(),
                    {"add-colour", "my.mod", "color1.org", "--from", "LEVEL.PHD", "--position", "1301", "--count", "6"},
                    "the same bytes stand earlier in LEVEL.PHD, at position 101: greltix would replace those"},
        WarningCase{"ModLongerThanTheOrgCount",
                    colourEntry("color1.org", "rgbRGB"),
                    randomLevel(5),
                    {"add-colour", "my.mod", "color1.mod", "--bytes", "eight.bin"},
                    "\"color1.org\" holds 6 bytes: greltix writes only the first 6 of these 8"},
        WarningCase{"OrgLongerThanTheModThere",
                    colourEntry("color1.mod", "RGBr"),
                    sixBitLevel(6),
                    {"add-colour", "my.mod", "color1.org", "--from", "LEVEL.PHD", "--position", "101", "--count", "6"},
                    "\"color1.mod\" at 1 holds only 4 bytes: greltix would write 6, taking the rest from whatever "
                    "follows it"},
        WarningCase{"BytesThatAreNoPaletteColours",
                    colourEntry("color1.org", "rgbRGB"),
                    randomLevel(8),
                    {"add-colour", "my.mod", "color1.mod", "--bytes", "wide.bin"},
                    "\"color1.mod\" would hold 64 at its byte 5: a palette holds only values 0 to 63, so these bytes "
                    "are no palette colours"},
        WarningCase{"ModLongerThanAnyOrgIsFound",
                    "",
                    randomLevel(7),
                    {"add-colour", "my.mod", "color1.mod", "--bytes", "big.bin"},
                    "\"color1.mod\" would hold 1200 bytes, but greltix never finds a \"color1.org\" of more than 1000, "
                    "so it would never write more than that many of them"}),
    [](const auto& test) { return std::string(test.param.name); });

// A .org entry is what greltix searches the level for, so it can be no longer than a window of
// 1000 bytes. A .mod entry is only written over the place found, so the same 1200 bytes are
// measured against the length of its .org instead.
TEST_F(AddColourCommandTest, AColourRunThatIsSearchedForIsBoundByTheWindowsAndAModIsNot) {
  dir.writeFile("big.bin", ByteString(1200, '\x21'));
  const ProcessResult org = run({"add-colour", "my.mod", "color1.org", "--bytes", "big.bin"});
  EXPECT_EQ(exitOf(org), 1);
  EXPECT_EQ(org.standardError,
            "greltix-lib add-colour: big.bin: the file holds 1200 bytes; greltix never finds more than 1000 where it "
            "searches for \"color1.org\"\n");
  // The refused run created no library, so this file is written from scratch. With a .org of 300
  // bytes the objection to the .mod becomes the 900 bytes that would go unused, and it still stops
  // the write.
  dir.writeFile("my.mod", colourEntry("color1.org", ByteString(300, '\x22')));
  const ProcessResult mod = run({"add-colour", "my.mod", "color1.mod", "--bytes", "big.bin"});
  EXPECT_EQ(exitOf(mod), 1);
  EXPECT_NE(mod.standardError.find("warning: \"color1.org\" holds 300 bytes: greltix writes only the first 300 of "
                                   "these 1200\n"),
            std::string::npos)
      << mod.standardError;
  EXPECT_EQ(mod.standardError.find("can be missed"), std::string::npos) << "a .mod entry is never searched for";
  // Without its .org yet, a .mod as long as the longest .org greltix finds is written.
  dir.writeFile("window.bin", ByteString(1000, '\x23'));
  // color2.mod has no .org in the library, so the limit is the longest run that can be found.
  // Exactly 1000 bytes must pass without the warning that 1200 bytes bring in the case table
  // above.
  const ProcessResult window = run({"add-colour", "my.mod", "color2.mod", "--bytes", "window.bin"});
  EXPECT_EQ(exitOf(window), 0) << window.standardError;
  EXPECT_EQ(window.standardError.find("never write more"), std::string::npos) << window.standardError;
}

class AddColourRefusalTest : public testing::TestWithParam<AddRefusalCase> {};

TEST_P(AddColourRefusalTest, NothingIsWritten) { expectNothingWritten(GetParam()); }

// Both cases end with status 2, where the refusals over an entry's size or data in this suite end
// with 1. The first names a library after --from, whose opening bytes do not give the version
// number of a level; the second uses an existing file's name where the entry's name belongs.
INSTANTIATE_TEST_SUITE_P(
    Colours, AddColourRefusalTest,
    testing::Values(
        AddRefusalCase{
            "ColoursFromALibrary",
            {"add-colour", "user.mod", "color3.org", "--from", "other.mod", "--position", "1", "--count", "6"},
            2,
            "other.mod: not a Tomb Raider 1 level: version 0x6C6F633E (a Tomb Raider 1 level has 0x20); "
            "--from takes bytes from a Tomb Raider 1 level; nothing was written (--force takes its bytes "
            "all the same)"},
        AddRefusalCase{"ANameThatIsAFile",
                       {"add-colour", "my.mod", "LEVEL1.PHD", "--bytes", "painted.png"},
                       2,
                       "the entry name \"LEVEL1.PHD\" names a file here: the library comes first, then the entry's "
                       "name"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AddColourForcedTest, ForceTakesBytesFromAFileThatIsNoLevel) {
  TempDir dir;
  // The file repeats one byte, so the six bytes taken from position 5 are known without further
  // reckoning. The value lies within 0 to 63 and therefore brings no second objection about
  // palette values.
  dir.writeFile("notes.bin", ByteString(300, '\x21'));
  const ProcessResult added = runLib(
      dir, {"add-colour", "my.mod", "color3.org", "--from", "notes.bin", "--position", "5", "--count", "6", "--force"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_NE(added.standardError.find("greltix-lib add-colour: warning: notes.bin: not a Tomb Raider 1 level: "),
            std::string::npos)
      << added.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color3.org", ByteString(6, '\x21')));
}

// One successful run. The first argument must be the entry's name, because the test uses
// arguments[0] both for the expected report and for building the expected entry.
struct ColourCase {
  const char* name;
  std::vector<std::string> arguments;  ///< after "add-colour my.mod"
  std::string report;                  ///< after "added \"NAME\" in my.mod (a new file) at position 1: "
  ByteString bytes;                    ///< the entry's data
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of a
// dump of its bytes. The other case types here have one for the same reason.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class ColourFilesTest : public SampleLevelTest {
 protected:
  void SetUp() override {
    SampleLevelTest::SetUp();
    // The text mixes both ways of writing a colour with the things a reader has to skip: a comment
    // line, an empty line, a carriage return and a comment after a colour. Six-bit values are kept
    // as they are, while #ff8000 is scaled: 128 * 63 / 255 is 31.6, which rounds to 32, or 0x20.
    dir.writeFile("warm.txt", "# two reds and an orange\n63 0 0\r\n#FF0000\n\n#ff8000  # orange\n");
    // 16 colours: grey levels 0, 17, ..., 255 as a paint program writes them.
    std::vector<png_color> colours;
    for (int i = 0; i < 16; ++i) {
      const auto v = static_cast<png_byte>(17 * i);
      colours.push_back({v, v, v});
    }
    // The image data starts with a zero byte, so the literal needs the s suffix; as a plain C
    // string it would end there and the image would have no pixels. Two pixels are enough, because
    // the command takes the palette and not the picture.
    dir.writeFile("sixteen.png", pngFile({2, 1, 8, PNG_COLOR_TYPE_PALETTE, colours, "\x00\x01"s}));
  }
};

class ColourSourceTest : public ColourFilesTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourSourceTest, TheEntryHoldsThreeBytesAColourAsTheLevelHoldsThem) {
  const ColourCase& c = GetParam();
  std::vector<std::string> arguments{"add-colour", "my.mod"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const ProcessResult added = run(arguments);
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_EQ(added.standardOutput, "added \"" + c.arguments[0] + "\" in my.mod (a new file) at position 1: " + c.report);
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry(c.arguments[0], c.bytes));
}

// Cuts colours out of the sample's palette with three bytes for each. Since kSamplePalette counts
// from 1, colour 255 lies 765 bytes after position 540969, at 541734, as the report of that case
// says.
ByteString samplePaletteBytes(std::size_t first, std::size_t count) {
  return readSample("LEVEL1.PHD").substr(kSamplePalette - 1 + 3 * first, 3 * count);
}

// The grey levels 17 i of sixteen.png in 6-bit values: round(17 i * 63 / 255).
ByteString sixteenGreys(int first, int count) {
  ByteString bytes;
  // Adding 127, about half of 255, before the integer division rounds to the nearest value. Level
  // 3 shows the difference: 51 * 63 = 3213, which plain division would make 12, while (3213 + 127)
  // / 255 gives 13.
  for (int i = first; i < first + count; ++i) bytes += ByteString(3, static_cast<char>((17 * i * 63 + 127) / 255));
  return bytes;
}

// The rows cover the three sources and, for each, the whole or a part of it. An index counts from
// 0 in a file too, so --palette-index 2 picks the third colour of warm.txt, the orange. The
// reports name a position only for a level, since the other sources have none to give.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourSourceTest,
    testing::Values(ColourCase{"PaletteColoursOfTheLevel",
                               {"color1.org", "--from", "LEVEL1.PHD", "--palette-index", "32", "--count", "16"},
                               "colour 48 bytes from LEVEL1.PHD position 541065, palette colours 32 to 47\n",
                               samplePaletteBytes(32, 16)},
                    ColourCase{"TheLastPaletteColour",
                               {"color2.mod", "--from", "LEVEL1.PHD", "--palette-index", "255", "--count", "1"},
                               "colour 3 bytes from LEVEL1.PHD position 541734, palette colour 255\n",
                               samplePaletteBytes(255, 1)},
                    ColourCase{"TheWholePalette",
                               {"color2.mod", "--from", "LEVEL1.PHD", "--palette-index", "0", "--count", "256"},
                               "colour 768 bytes from LEVEL1.PHD position 540969, palette colours 0 to 255\n",
                               samplePaletteBytes(0, 256)},
                    ColourCase{"TextFileOfBothForms",
                               {"color2.mod", "--colours", "warm.txt"},
                               "colour 9 bytes from warm.txt, 3 colours\n",
                               "\x3F\x00\x00\x3F\x00\x00\x3F\x20\x00"s},
                    ColourCase{"TextFileRange",
                               {"color2.mod", "--colours", "warm.txt", "--palette-index", "2", "--count", "1"},
                               "colour 3 bytes from warm.txt, its colour 2\n",
                               "\x3F\x20\x00"s},
                    ColourCase{"PaletteOfAnIndexedPng",
                               {"color2.mod", "--colours", "sixteen.png"},
                               "colour 48 bytes from sixteen.png, 16 colours\n",
                               sixteenGreys(0, 16)},
                    ColourCase{"PartOfAPngPalette",
                               {"color2.mod", "--colours", "sixteen.png", "--palette-index", "10", "--count", "6"},
                               "colour 18 bytes from sixteen.png, its colours 10 to 15\n",
                               sixteenGreys(10, 6)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SampleLevelTest, AnExportedPalettesColoursComeBackAsTheLevelsBytes) {
  exported(0);
  // No range is given, so the palette of the exported image is taken whole. Its colours were
  // widened to eight bits on export; the test shows that narrowing them again restores the level's
  // 768 bytes without a rounding error.
  const ProcessResult added = run({"add-colour", "my.mod", "color1.mod", "--colours", "page.png"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color1.mod", samplePaletteBytes(0, 256)));
}

struct ColourRefusalCase {
  const char* name;
  std::vector<std::string> arguments;  ///< after "add-colour my.mod"
  std::string message;                 ///< standard error's last line, after "greltix-lib add-colour: "
};

void PrintTo(const ColourRefusalCase& c, std::ostream* out) { *out << c.name; }

class ColourRefusalTest : public ColourFilesTest, public testing::WithParamInterface<ColourRefusalCase> {};

TEST_P(ColourRefusalTest, NothingIsWritten) {
  const ColourRefusalCase& c = GetParam();
  dir.writeFile("bad.txt", "63 0 0\n# fine so far\n0 64 0\n");
  dir.writeFile("rgb.png", pngFile({1, 1, 8, PNG_COLOR_TYPE_RGB, {}, "abc"}));
  std::vector<std::string> arguments{"add-colour", "my.mod"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const ProcessResult refused = run(arguments);
  EXPECT_EQ(exitOf(refused), 1);
  const std::string& err = refused.standardError;
  const std::string last = "greltix-lib add-colour: " + c.message + "\n";
  // Only the end of standard error is compared, as other lines may come before the refusal. The
  // length is tested first: the sizes are unsigned, and the subtraction would wrap round if the
  // output were shorter than the expected line.
  EXPECT_TRUE(err.size() >= last.size() && err.substr(err.size() - last.size()) == last) << err;
  EXPECT_FALSE(dir.contains("my.mod"));
}

// In the range case, 8 colours from index 10 end at 17, while a palette of 16 ends at 15. The last
// case carries --force and is refused nevertheless, because without a readable level there is no
// palette position to count from.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourRefusalTest,
    testing::Values(
        ColourRefusalCase{
            "BadLine", {"color2.mod", "--colours", "bad.txt"}, "bad.txt, line 3: 64 is not a 6-bit value (0 to 63)"},
        ColourRefusalCase{"PngWithoutAPalette",
                          {"color2.mod", "--colours", "rgb.png"},
                          "rgb.png: the image is not an indexed (palette) image, so it has no palette"},
        ColourRefusalCase{"RangeBeyondTheFilesColours",
                          {"color2.mod", "--colours", "sixteen.png", "--palette-index", "10", "--count", "8"},
                          "sixteen.png: it holds 16 colours, so --palette-index 10 --count 8 asks for colours 10 to "
                          "17, beyond them"},
        // --force takes bytes from a file that is no level, but a palette only from a level.
        ColourRefusalCase{"PaletteIndexOfAFileThatIsNoTr1Level",
                          {"color1.org", "--from", "PAGES.PHD", "--palette-index", "0", "--count", "4", "--force"},
                          "PAGES.PHD: damaged: the unused word runs past the end of the file at position 65545 (4 "
                          "bytes, 0 left); --palette-index takes the palette of a Tomb Raider 1 level (--position N "
                          "--count K --force takes bytes from any file)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
