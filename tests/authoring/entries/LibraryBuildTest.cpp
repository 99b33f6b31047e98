// SPDX-License-Identifier: MIT
// Building a library with greltix-lib: entries taken from a level's pages or
// from images come back byte for byte, appending never rewrites what is
// there, a name already there is refused unless it is replaced, and entries
// that the program would skip or misread are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

/// The rows of the texture entry whose tag is at 1-based position `at`.
ByteString rowsOfEntryAt(const ByteString& library, std::size_t at) {
  // Joins two bytes, the low one first, into a signed 16-bit number. The casts to unsigned char
  // keep a byte above 127 from spreading its sign over the upper bits: the bytes 0x40 0x01 give
  // 320.
  const auto value = [&](std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(library[offset]) |
                                     static_cast<unsigned char>(library[offset + 1]) << 8);
  };
  // Positions count from 1, as in the tool's reports, so 1 is taken off to index the string. The
  // data starts 18 bytes after the start of the tag, with two 16-bit numbers: the width, then the
  // height.
  const std::size_t data = at - 1 + 18;
  // The width is stored as eight times the number of pixels: a row of 40 pixels is stored as 320.
  const auto width = static_cast<std::size_t>(value(data) / 8);
  const auto height = static_cast<std::size_t>(value(data + 2));
  // The rows follow those 4 bytes without gaps. If they are cut short, substr returns what is
  // left, and the caller's comparison fails on the shorter result.
  return library.substr(data + 4, width * height);
}

// googletest builds a new fixture object for each test, so each test has its own `dir` and
// `level`. Tests that expect my.mod to be reported as a new file depend on starting without one.
// The parameterised classes further down that derive from this one get the same set-up.
class LibraryBuildTest : public testing::Test {
 protected:
  void SetUp() override {
    level = readSample("LEVEL1.PHD");
    dir.writeFile("LEVEL1.PHD", level);
  }

  // File names in the arguments are the ones the tests pass to `dir`, so a test can write an
  // input, run the tool and read the result under one name.
  ProcessResult run(const std::vector<std::string>& arguments) { return runLib(dir, arguments); }

  TempDir dir;
  // The same bytes that were written to LEVEL1.PHD, kept in memory so that expected rectangles,
  // palette values and colour runs can be cut from them without asking the tool under test.
  ByteString level;
};

// Checks the entry in two steps: first the library's bytes against an entry built here, then the
// image exported from it against the rectangle cut from the level.
TEST_F(LibraryBuildTest, ARectangleAddedFromTheLevelIsExportedBackByteForByte) {
  // The R1 block of the sample: page 3, x 10, y 10, 40 x 24.
  const ProcessResult added = run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3", "--x",
                                   "10", "--y", "10", "--width", "40", "--height", "24"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // The 964 data bytes are the 40 * 24 = 960 pixels and the 4 bytes of width and height before
  // them.
  EXPECT_EQ(added.standardOutput,
            "added \"R1.org\" in my.mod (a new file) at position 1: texture 40 x 24 from LEVEL1.PHD page 3 x 10 "
            "y 10, 964 data bytes\n");
  // The rectangle is one string of rows laid end to end, so row k starts at byte 40 * k; the entry
  // builder takes the rows one by one.
  const ByteString rectangle = rectangleOf(level, 3, 10, 10, 40, 24);
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("R1.org", [&] {
              std::vector<ByteString> rows;
              for (std::size_t k = 0; k < 24; ++k) rows.push_back(rectangle.substr(40 * k, 40));
              return rows;
            }()));

  // The name is given in another letter case than the one stored, so this also checks that the
  // lookup ignores case.
  const ProcessResult exported = run({"export-entry", "my.mod", "r1.ORG", "r1.png"});
  ASSERT_EQ(exitOf(exported), 0) << exported.standardError;
  const auto image = readPalettePng(dir.readFile("r1.png"));
  // Must stay an ASSERT: the lines below dereference the image, which an EXPECT would let them do
  // after a failed read.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 40);
  EXPECT_EQ(image->height, 24);
  EXPECT_EQ(image->bitDepth, 8);
  EXPECT_TRUE(image->indices == rectangle);
  // The size is asserted before colour 200 is read, so a shorter palette ends the test instead of
  // being indexed past its end.
  ASSERT_EQ(image->colours.size(), 256u);
  EXPECT_EQ(image->colours[200].red, 200);  // grey levels without a palette
}

TEST_F(LibraryBuildTest, AnExportedPageReadBackAsAnImageGivesTheSameRows) {
  // The level reader finds the sample's palette at 540969; its 6-bit values become 8-bit ones.
  const ProcessResult exported = run({"export", "LEVEL1.PHD", "--page", "5", "page5.png"});
  ASSERT_EQ(exitOf(exported), 0) << exported.standardError;
  const auto image = readPalettePng(dir.readFile("page5.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 256);
  EXPECT_EQ(image->height, 256);
  // A page is 256 x 256 = 65,536 bytes, one for each pixel. pixelPosition counts from 1, so 1 is
  // taken off for substr.
  const ByteString page = level.substr(pixelPosition(5, 0, 0) - 1, 65536);
  EXPECT_TRUE(image->indices == page);
  // Scales 0 to 63 up to 0 to 255 and rounds to the nearest; the 31 added is half the divisor,
  // rounded down. 63 gives 16096 / 63 = 255, and 32 gives 8191 / 63 = 130. Each colour takes three
  // bytes, red first.
  const auto sixBit = [&](std::size_t colour, std::size_t component) {
    return (static_cast<unsigned char>(level[540969 - 1 + 3 * colour + component]) * 255 + 31) / 63;
  };
  EXPECT_EQ(image->colours[37].red, sixBit(37, 0));
  EXPECT_EQ(image->colours[37].green, sixBit(37, 1));
  // The last byte of the 768-byte palette, so a palette read too short or shifted by a byte is
  // likely to show here.
  EXPECT_EQ(image->colours[255].blue, sixBit(255, 2));

  // Painted on, the image comes back with the level's palette, which add-texture is told of.
  const ProcessResult added = run({"add-texture", "my.mod", "X1.mod", "--image", "page5.png", "--level", "LEVEL1.PHD"});
  // The exit code is 0 although a warning is printed: a name that no built-in set looks up does
  // not stop the write, unlike the warnings in WarningStopsTheWriteTest, which need --force.
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_NE(added.standardError.find("warning: no built-in set looks up \"X1.mod\""), std::string::npos);
  // my.mod did not exist before, so its first entry is at position 1.
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == page);
}

// The expected file is the whole old file followed by the new entry, so a changed line end or a
// separator put in between would fail the comparison.
TEST_F(LibraryBuildTest, AppendingLeavesEverythingBeforeAsItWas) {
  const ByteString sample = readSample("user.mod");
  dir.writeFile("user.mod", sample);
  // Eight grey pixels, 4 to a row, which become the rows "abcd" and "efgh" of the entry.
  dir.writeFile("block.png", greyPng(4, 2, "abcdefgh"));
  const ProcessResult added = run({"add-texture", "user.mod", "Q1.mod", "--image", "block.png", "--grey"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  const ByteString after = dir.readFile("user.mod");
  EXPECT_TRUE(after == sample + textureEntry("Q1.mod", {"abcd", "efgh"}));
  // Positions count from 1, so an entry appended to a file of n bytes is reported at n + 1.
  EXPECT_NE(added.standardOutput.find(" at position " + std::to_string(sample.size() + 1) + ": "), std::string::npos);
}

// What is appended after an entry that the end of the library cuts short
// would become part of its data; a tag inside the data of a whole entry is
// no such entry, whatever its own length field says.
TEST_F(LibraryBuildTest, NothingIsAppendedToAnEntryCutShortButATagInsideDataIsNone) {
  dir.writeFile("b.bin", "\x01\x02\x03");
  // Twenty bytes keep the entry's name but not all of its data, so the tool can still name
  // color2.org in its refusal.
  const ByteString cut = colourEntry("color2.org", "abcdef").substr(0, 20);
  dir.writeFile("cut.mod", cut);
  const ProcessResult refused = run({"add-colour", "cut.mod", "color1.org", "--bytes", "b.bin"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError,
            "greltix-lib add-colour: cut.mod: its last entry \"color2.org\" at 1 is cut short by the end of the file: "
            "what is appended would become part of its data; complete or replace it first\n");
  EXPECT_TRUE(dir.readFile("cut.mod") == cut);

  // The data of hold.org contains the head of another entry that announces 100 bytes, with a
  // single byte after it. A search for tags that looked inside data would take late.mod for an
  // entry cut short and refuse the append.
  const ByteString holder = colourEntry("hold.org", entryHead("late.mod", 100) + "x");
  dir.writeFile("inside.mod", holder);
  const ProcessResult added = run({"add-colour", "inside.mod", "color1.org", "--bytes", "b.bin"});
  EXPECT_EQ(exitOf(added), 0) << added.standardError;
  // The new entry must follow hold.org directly, with the tag inside its data untouched.
  EXPECT_TRUE(dir.readFile("inside.mod") == holder + colourEntry("color1.org", "\x01\x02\x03"));
}

struct DuplicateCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // characters that googletest accepts there.
  const char* name;
  std::vector<std::string> second;  ///< the second add, after R1.org from the level
  // The whole of standard error, compared exactly, so a further warning or a changed word fails
  // the case.
  std::string message;
};

// WithParamInterface adds GetParam() without a second testing::Test base; TestWithParam would
// bring one, as LibraryBuildTest already derives from testing::Test.
class DuplicateTest : public LibraryBuildTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, ANameAlreadyThereIsRefusedAndTheLibraryKept) {
  // Puts R1.org, 40 x 24, at position 1 of a new library. The messages of the cases name this
  // position and size, so they change together with this command.
  ASSERT_EQ(exitOf(run({"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "3", "--x", "10", "--y",
                        "10", "--width", "40", "--height", "24"})),
            0);
  // Read after the first add, so the last comparison shows that the refused add left that state
  // alone.
  const ByteString before = dir.readFile("my.mod");
  const ProcessResult refused = run(GetParam().second);
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardError, GetParam().message);
  EXPECT_TRUE(dir.readFile("my.mod") == before);
}

// The first two cases meet the same name, once in another letter case. The third adds a new name,
// but as the .mod of R1.org it must have the same size, and 23 rows against 24 are refused. The
// fourth has the wrong kind: a name the built-in sets use for a texture cannot hold colours.
INSTANTIATE_TEST_SUITE_P(
    Adds, DuplicateTest,
    testing::Values(
        DuplicateCase{"SameName",
                      {"add-texture", "my.mod", "R1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                       "--width", "40", "--height", "24"},
                      "greltix-lib add-texture: my.mod: \"R1.org\" is already there (at position 1); use --replace "
                      "to replace it\n"},
        DuplicateCase{"OtherLetterCase",
                      {"add-texture", "my.mod", "r1.ORG", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                       "--width", "40", "--height", "24"},
                      "greltix-lib add-texture: my.mod: \"r1.ORG\" is already there (at position 1); use --replace "
                      "to replace it\n"},
        DuplicateCase{"ModOfAnotherSize",
                      {"add-texture", "my.mod", "R1.mod", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0",
                       "--width", "40", "--height", "23"},
                      "greltix-lib add-texture: \"R1.mod\" would be 40 x 23, but \"R1.org\" at 1 in my.mod is 40 x "
                      "24: greltix would skip the item (headers differ)\n"},
        DuplicateCase{"ColourUnderATextureName",
                      {"add-colour", "my.mod", "R1.mod", "--from", "LEVEL1.PHD", "--position", "9", "--count", "4"},
                      "greltix-lib add-colour: the built-in sets use \"R1.mod\" as a texture entry, not a colour "
                      "entry\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// The new entry has another length than the old one, so what follows it must move without being
// changed.
TEST_F(LibraryBuildTest, ReplacingWritesANewLibraryWithTheEntryInPlace) {
  // D1.org takes 18 + 4 + 8 = 30 bytes and the note 8 more, so D1.mod starts at 39, the position
  // that the warning gives. The note belongs to no entry and must survive the replacement.
  dir.writeFile("user.mod", textureEntry("D1.org", {"abcd", "efgh"}) + "; note\r\n"s +
                                textureEntry("D1.mod", {"ABCD", "EFGH"}) + colourEntry("color1.org", "xyz"));
  // Three rows of 4 instead of two: the entry grows from 30 to 34 bytes, and D1.mod moves from 39
  // to 43.
  dir.writeFile("new.png", greyPng(4, 3, "0123456789AB"));
  // The .mod entry keeps its size, so greltix would skip D1: only --force writes it.
  const ProcessResult replaced =
      run({"add-texture", "user.mod", "d1.org", "--image", "new.png", "--grey", "--replace", "--force"});
  ASSERT_EQ(exitOf(replaced), 0) << replaced.standardError;
  // Only the start of the report is compared, up to the "tex" of "texture"; 48 is the length of
  // the expected text and must follow any change to it.
  EXPECT_EQ(replaced.standardOutput.substr(0, 48), "replaced \"d1.org\" in user.mod at position 1: tex");
  EXPECT_NE(replaced.standardError.find("\"D1.mod\" at 39 is 4 x 2, not 4 x 3"), std::string::npos)
      << replaced.standardError;
  // The entry takes the spelling given on the command line, d1.org, not the D1.org it replaces.
  EXPECT_TRUE(dir.readFile("user.mod") == textureEntry("d1.org", {"0123", "4567", "89AB"}) + "; note\r\n"s +
                                              textureEntry("D1.mod", {"ABCD", "EFGH"}) +
                                              colourEntry("color1.org", "xyz"));
  // No other file may remain in the directory after the replacement, such as a temporary or a
  // backup copy.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LEVEL1.PHD", "new.png", "user.mod"}));
}

// Position 541065 is 96 bytes into the palette at 540969, so the run starts at colour 32, and its
// 48 bytes are 16 colours.
TEST_F(LibraryBuildTest, ColoursComeFromTheLevelOrAFileAndTheModMustCoverTheOrg) {
  // color1 of the sample: 48 bytes at 541065.
  const ProcessResult org =
      run({"add-colour", "my.mod", "color1.org", "--from", "LEVEL1.PHD", "--position", "541065", "--count", "48"});
  ASSERT_EQ(exitOf(org), 0) << org.standardError;
  // No warning is expected: the run ends at 541112 and so lies wholly in one search window, the
  // one from 540801 to 541800.
  EXPECT_EQ(org.standardError, "");
  const ByteString original = level.substr(541065 - 1, 48);
  EXPECT_TRUE(dir.readFile("my.mod") == colourEntry("color1.org", original));

  // One byte fewer than color1.org holds. greltix takes the number of bytes to write from the
  // .org, so even one missing byte makes it read past the entry.
  dir.writeFile("short.bin", ByteString(47, '\x10'));
  const ProcessResult shorter = run({"add-colour", "my.mod", "color1.mod", "--bytes", "short.bin"});
  EXPECT_EQ(exitOf(shorter), 1);
  EXPECT_EQ(shorter.standardError,
            "greltix-lib add-colour: \"color1.mod\" would hold 47 bytes, but \"color1.org\" at 1 holds 48: "
            "greltix would write bytes from beyond the entry\n");

  dir.writeFile("warm.bin", ByteString(48, '\x10'));
  // The same number of bytes as the .org is the smallest length accepted here, and it needs no
  // --force.
  ASSERT_EQ(exitOf(run({"add-colour", "my.mod", "color1.mod", "--bytes", "warm.bin"})), 0);
  // color1.org must still be there unchanged, with the .mod appended after it; the refused attempt
  // in between leaves no trace.
  EXPECT_TRUE(dir.readFile("my.mod") ==
              colourEntry("color1.org", original) + colourEntry("color1.mod", ByteString(48, '\x10')));
}

// A Tomb Raider 1 level of one texture page of bytes that repeat nowhere.
ByteString randomLevel(unsigned seed) {
  // The standard fixes the sequence of mt19937 for a given seed, so a seed gives the same page on
  // every platform and a failing case can be repeated.
  std::mt19937 random(seed);
  BuiltLevel built = buildTr1Level({.texturePages = 1});
  // The page starts at offset 8, which is position 9, and takes 256 * 256 bytes. The rest of the
  // level stays as built, and the cast keeps the low 8 bits of each random number.
  for (std::size_t i = 8; i < 8 + 65536; ++i) built.bytes[i] = static_cast<char>(random());
  return built.bytes;
}

// The same with page bytes of 6-bit values, as a palette's colours are, for
// colour runs taken from it.
ByteString sixBitLevel(unsigned seed) {
  ByteString level = randomLevel(seed);
  // Clears the two upper bits, so that 0xC5 becomes 0x05 and every page byte lies in 0 to 63, the
  // range that the tool accepts for palette values.
  for (std::size_t i = 8; i < 8 + 65536; ++i) level[i] = static_cast<char>(level[i] & 0x3F);
  return level;
}

// One command that the tool can carry out but warns about, with the files it meets. The test runs
// the command as given and then again with --force.
struct WarningCase {
  const char* name;
  // Empty means that the file is not created at all, so the case also covers a library that the
  // command would have to create.
  ByteString library;  ///< my.mod before the command; empty for none
  ByteString level;    ///< LEVEL.PHD
  std::vector<std::string> arguments;
  // The text between "warning: " and the end of the line. It is searched for in standard error, so
  // other warnings may stand beside it.
  std::string warning;  ///< the warning that predicts what the author does not want
};

// googletest finds this by the type's namespace and prints a parameter with it; the case's name
// stands in for a level of more than 65,536 bytes.
void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

// The warning gives the earlier block as position 275: 8 bytes before the page, one row of 256, 10
// columns, and 1 because positions count from 1.
ByteString twiceLevel() {
  // The same 4 x 2 block at page 0 (10, 1) and at page 0 (200, 5).
  ByteString twice = randomLevel(1);
  for (const auto& [x, y] : {std::pair{10, 1}, std::pair{200, 5}}) {
    // The two rows of a block lie 256 bytes apart in the level, so each is written on its own.
    twice.replace(pixelPosition(0, x, y) - 1, 4, "abcd");
    twice.replace(pixelPosition(0, x, y + 1) - 1, 4, "efgh");
  }
  return twice;
}

// Offsets 100 and 1300 are positions 101 and 1301. The second run ends at 1306, inside the window
// from 801 to 1800, so the earlier copy is what the tool has to warn about, not a window boundary.
ByteString sameBytesTwiceLevel() {
  ByteString level = sixBitLevel(2);
  level.replace(100, 6, "\x01\x02\x03\x21\x22\x23");
  level.replace(1300, 6, "\x01\x02\x03\x21\x22\x23");
  return level;
}

class WarningStopsTheWriteTest : public testing::TestWithParam<WarningCase> {
 protected:
  // The three .bin files are written for every case, though a case uses one of them at most.
  void SetUp() override {
    const WarningCase& c = GetParam();
    if (!c.library.empty()) dir.writeFile("my.mod", c.library);
    dir.writeFile("LEVEL.PHD", c.level);
    // The digits are the bytes 48 to 55, within the palette's range, so the length is what is
    // wrong with this file.
    dir.writeFile("eight.bin", "01234567");
    dir.writeFile("big.bin", ByteString(1200, '\x21'));
    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once. 0x3F is 63, the highest value allowed; the fifth byte, 64, is the first
    // above it and the one that the warning names.
    dir.writeFile("wide.bin", ByteString("\x00\x3F\x10\x20\x40\xFF", 6));
  }
  TempDir dir;
};

// Both runs use the same directory. The checks between them show that the first left the library
// and the level as they were, so the forced run starts from the same state.
TEST_P(WarningStopsTheWriteTest, NothingIsWrittenUnlessForced) {
  const WarningCase& c = GetParam();
  const ProcessResult refused = runLib(dir, c.arguments);
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_EQ(refused.standardOutput, "");
  const std::string command = "greltix-lib " + c.arguments.front() + ": ";
  EXPECT_NE(refused.standardError.find(command + "warning: " + c.warning + "\n"), std::string::npos)
      << refused.standardError;
  EXPECT_NE(refused.standardError.find(command + "nothing was written: the warning above says that greltix would "
                                                 "not do what you want (--force writes it all the same)\n"),
            std::string::npos)
      << refused.standardError;
  // A library that was not there must still be absent: an empty file left behind would also count
  // as written.
  if (c.library.empty()) {
    EXPECT_FALSE(dir.contains("my.mod")) << "the library was created";
  } else {
    EXPECT_TRUE(dir.readFile("my.mod") == c.library) << "the library was changed";
  }
  EXPECT_TRUE(dir.readFile("LEVEL.PHD") == c.level);

  // --force is added to the same arguments, so the difference between the two results comes from
  // it alone.
  std::vector<std::string> forced = c.arguments;
  forced.push_back("--force");
  const ProcessResult written = runLib(dir, forced);
  EXPECT_EQ(exitOf(written), 0) << written.standardError;
  // --force does not silence the warning; it is printed again, followed by the line saying that it
  // was overridden.
  EXPECT_NE(written.standardError.find(command + "warning: " + c.warning + "\n"), std::string::npos);
  EXPECT_NE(written.standardError.find(command + "--force: written all the same, despite the warning above\n"),
            std::string::npos)
      << written.standardError;
  // Each case adds a new name, so the forced write appends: the file grows and its old bytes stay
  // in front. Without a library before, the last check compares two empty strings and the growth
  // is what counts.
  const ByteString after = dir.readFile("my.mod");
  EXPECT_GT(after.size(), c.library.size());
  EXPECT_TRUE(after.substr(0, c.library.size()) == c.library) << "what was there before changed";
}

// The command for a 4 x 2 block of page 0. The coordinates are strings because they are passed on
// as command-line arguments.
std::vector<std::string> fromLevel(const std::string& name, const std::string& x, const std::string& y) {
  return {"add-texture", "my.mod", name,      "--from", "LEVEL.PHD", "--page", "0", "--x", x,
          "--y",         y,        "--width", "4",      "--height",  "2"};
}

// Lengths are tried both ways: a .mod of 8 bytes for an .org of 6 has two that are not written,
// while a .mod of 4 leaves two to be read from beyond it. The case with palette values uses 6
// bytes for both, so that length plays no part. The 1200-byte .mod exceeds the 1000 bytes of a
// search window.
INSTANTIATE_TEST_SUITE_P(
    Adds, WarningStopsTheWriteTest,
    testing::Values(
        WarningCase{"BlockStandsEarlier", "", twiceLevel(), fromLevel("D1.org", "200", "5"),
                    "the same block stands earlier in LEVEL.PHD, at page 0 x 10 y 1 (position 275): greltix would "
                    "replace that one"},
        WarningCase{"ModOfTheItemHasAnotherSize", textureEntry("D1.mod", {"abcd", "efgh", "ijkl"}), randomLevel(3),
                    fromLevel("D1.org", "0", "0"), "\"D1.mod\" at 1 is 4 x 3, not 4 x 2: greltix would skip its item"},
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

TEST_F(LibraryBuildTest, AColourRunThatIsSearchedForIsBoundByTheWindowsAndAModIsNot) {
  dir.writeFile("big.bin", ByteString(1200, '\x21'));
  // The file for an .org is refused outright, without a warning, as greltix must find these bytes
  // in a level and its windows are 1000 bytes long.
  const ProcessResult org = run({"add-colour", "my.mod", "color1.org", "--bytes", "big.bin"});
  EXPECT_EQ(exitOf(org), 1);
  EXPECT_EQ(org.standardError,
            "greltix-lib add-colour: big.bin: the file holds 1200 bytes; greltix never finds more than 1000 where it "
            "searches for \"color1.org\"\n");
  // The refused command wrote nothing, so this creates the library. Its 300 bytes now set how much
  // of color1.mod would be written.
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
  // color2 has no .org in the library, so the 300 bytes of color1.org do not limit it. Exactly
  // 1000 bytes is the longest run that brings no warning about its length.
  const ProcessResult window = run({"add-colour", "my.mod", "color2.mod", "--bytes", "window.bin"});
  EXPECT_EQ(exitOf(window), 0) << window.standardError;
  EXPECT_EQ(window.standardError.find("never write more"), std::string::npos) << window.standardError;
}

struct ImageCase {
  const char* name;
  ByteString image;
  std::vector<std::string> extra;  ///< after --image FILE.png
  std::string problem;             ///< what the error says after "q1.png: "
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

// In an image with this palette, index a shows grey b and index b shows grey a, so its indices
// differ from the bytes that the entry should hold.
std::vector<png_color> greyWithSwapped(std::size_t a, std::size_t b) {
  std::vector<png_color> colours = greyColours();
  std::swap(colours[a], colours[b]);
  return colours;
}

class ImageRefusalTest : public LibraryBuildTest, public testing::WithParamInterface<ImageCase> {};

TEST_P(ImageRefusalTest, ImagesWhoseIndicesAreNotThePaintedBytesAreRefused) {
  const ImageCase& c = GetParam();
  // An entry of another kind, there only so that the library has content to compare after the
  // refusal.
  const ByteString library = colourEntry("color1.org", "rgb");
  dir.writeFile("my.mod", library);
  dir.writeFile("q1.png", c.image);
  std::vector<std::string> arguments{"add-texture", "my.mod", "Q1.mod", "--image", "q1.png"};
  arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
  // Grey levels, unless a level gives the palette.
  if (std::find(c.extra.begin(), c.extra.end(), "--level") == c.extra.end()) arguments.push_back("--grey");
  const ProcessResult refused = run(arguments);
  EXPECT_EQ(exitOf(refused), 1);
  // Only the start of the error is compared, as the CutShort case gives just the beginning of its
  // message.
  const std::string expected = "greltix-lib add-texture: q1.png: " + c.problem;
  EXPECT_EQ(refused.standardError.substr(0, expected.size()), expected) << refused.standardError;
  EXPECT_TRUE(dir.readFile("my.mod") == library) << "the library was changed";
  EXPECT_TRUE(dir.readFile("q1.png") == c.image);
}

// The eight indices are all different, so each names one pixel: index i is at x (i - 1) % 4, y (i
// - 1) / 4, and index 7 is at x 2, y 1. There is no zero among them, which would end the literal
// early.
const ByteString kIndices = "\x01\x02\x03\x04\x05\x06\x07\x08";  // 4 x 2

// The end of the message when a single pixel is off the palette. With more of them the count
// stands in the middle of the sentence, so that case spells out its whole text.
const char kOffGrey[] =
    ", which is not in the grey palette that export writes; paint with its colours, or give --nearest to take the "
    "nearest of them, or --level LEVEL for an image exported with a level's palette\n";
const char kNoTransparency[] =
    "; a byte of a texture block is a colour or, as index 0, a hole: make such a pixel opaque, or wholly transparent "
    "(alpha 0) for index 0\n";

// One pixel of grey 16 for each alpha given. That grey is in the grey palette, so the alpha is the
// one thing to object to. The s suffix matters: without it, adding a char would move a pointer
// instead of appending.
ByteString rgbaPixels(const ByteString& alphas) {
  ByteString pixels;
  for (const char alpha : alphas) pixels += "\x10\x10\x10"s + alpha;
  return pixels;
}

// In SeveralPixelsNotInThePalette, indices 3, 5, 3, 8 and 3 are off the palette: the first is
// named, 4 others are counted, and 5 and 8 share one blue, which makes 2 colours. With the level's
// palette, 7 of 8 greys fail, since among 1 to 8 its scaled values can only be 4 or 8. CutShort
// keeps 40 bytes, which end before any pixel data.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageRefusalTest,
    testing::Values(
        ImageCase{"ColourNotInThePalette",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE,
                           [] {
                             auto colours = greyColours();
                             colours[7] = {255, 0, 0};
                             return colours;
                           }(),
                           kIndices}),
                  {},
                  "the pixel at x 2, y 1 has the colour #FF0000"s + kOffGrey},
        // Every pixel off the palette is counted, and the colours among them.
        ImageCase{"SeveralPixelsNotInThePalette",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE,
                           [] {
                             auto colours = greyColours();
                             colours[3] = {255, 0, 0};
                             colours[5] = {0, 0, 255};
                             colours[8] = {0, 0, 255};
                             return colours;
                           }(),
                           "\x01\x02\x03\x04\x05\x03\x08\x03"}),
                  {},
                  "the pixel at x 2, y 0 has the colour #FF0000, which is not in the grey palette that export "
                  "writes, nor are 4 other pixels (2 colours in all); paint with its colours, or give --nearest to "
                  "take the nearest of them, or --level LEVEL for an image exported with a level's palette\n"},
        ImageCase{"IndexPastThePalette",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyColours(16), "\x01\x02\x03\x04\x05\x06\x07\x14"}),
                  {},
                  "the pixel at x 3, y 1 has index 20, past the end of the image's palette of 16 colours\n"},
        ImageCase{"GreyWhereTheLevelsPaletteIsExpected",
                  greyPng(4, 2, kIndices),
                  {"--level", "LEVEL1.PHD"},
                  "the pixel at x 0, y 0 has the colour #010101, which is not in the palette of LEVEL1.PHD (at "
                  "position 540969), nor are 6 other pixels (7 colours in all); paint with its colours, or give "
                  "--nearest to take the nearest of them\n"},
        // A wholly transparent pixel (alpha 0) is index 0; one partly so shows no one colour.
        ImageCase{"PartlyTransparentRgbaPixels",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, {}, rgbaPixels("\xFF\x01\xFF\xFF\xFF\x00\xFF\x80"s)}),
                  {},
                  "the pixel at x 1, y 0 is partly transparent (alpha 1), and so is 1 other pixel"s + kNoTransparency},
        ImageCase{"PartlyTransparentPaletteColour",
                  pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyColours(), kIndices}, "\xFF\xFF\xFF\xFF\x40"s),
                  {},
                  "the pixel at x 3, y 0 is partly transparent (alpha 64)"s + kNoTransparency},
        ImageCase{"SixteenBitsPerChannel",
                  pngFile({4, 2, 16, PNG_COLOR_TYPE_RGB, {}, ByteString(4 * 2 * 6, '\x40')}),
                  {},
                  "the image has 16 bits per channel; save it with 8, as export writes it\n"},
        ImageCase{"CutShort", greyPng(4, 2, kIndices).substr(0, 40), {}, "not a readable PNG file"},
        ImageCase{"NotAnImage", "not an image", {}, "not a PNG file (it does not start with the PNG signature)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

/// Grey v for each byte v, as RGB (3 channels) or opaque RGBA (4).
ByteString greyColourPixels(const ByteString& greys, int channels) {
  ByteString pixels;
  // Red, green and blue all get the grey value, and the fourth channel, if there is one, is fully
  // opaque.
  for (const char grey : greys) pixels += ByteString(3, grey) + (channels == 4 ? "\xFF" : "");
  return pixels;
}

// An image that must be accepted, with the bytes its pixels must become.
struct ReadImageCase {
  const char* name;
  ByteString image;      ///< 4 x 2
  ByteString rows;       ///< the entry's bytes
  // Empty when the image has exactly the exported palette: its indices are then taken as they are,
  // and no such line is printed.
  std::string matching;  ///< the report's line after "added ...", when the colours were matched
};

void PrintTo(const ReadImageCase& c, std::ostream* out) { *out << c.name; }

class ReadImageTest : public LibraryBuildTest, public testing::WithParamInterface<ReadImageCase> {};

TEST_P(ReadImageTest, EveryPixelBecomesTheIndexOfItsColour) {
  const ReadImageCase& c = GetParam();
  dir.writeFile("q1.png", c.image);
  const ProcessResult added = run({"add-texture", "my.mod", "Q1.mod", "--image", "q1.png", "--grey"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  // The 12 data bytes are the 4 of width and height and the 8 pixels. The whole output is
  // compared, so a matching line that should not be there fails the case.
  EXPECT_EQ(added.standardOutput,
            "added \"Q1.mod\" in my.mod (a new file) at position 1: texture 4 x 2 from q1.png, 12 data bytes\n" +
                (c.matching.empty() ? "" : c.matching + "\n"));
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == c.rows);
}

// FewerColours and FourBitsPerPixel have the right greys at the right indices, but 16 colours
// instead of 256, so they are matched by colour and give the same bytes. Four bits hold 0 to 15,
// enough for the highest index, 8.
INSTANTIATE_TEST_SUITE_P(
    Images, ReadImageTest,
    testing::Values(
        ReadImageCase{"TheExportedPalette", greyPng(4, 2, kIndices), kIndices, ""},
        // Index 2 shows grey 5 and index 5 grey 2: the bytes are what the picture shows.
        ReadImageCase{"ReorderedPalette", pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyWithSwapped(2, 5), kIndices}),
                      "\x01\x05\x03\x04\x02\x06\x07\x08", "matched by colour to grey levels"},
        ReadImageCase{"FewerColours", pngFile({4, 2, 8, PNG_COLOR_TYPE_PALETTE, greyColours(16), kIndices}), kIndices,
                      "matched by colour to grey levels"},
        ReadImageCase{"FourBitsPerPixel", pngFile({4, 2, 4, PNG_COLOR_TYPE_PALETTE, greyColours(16), kIndices}),
                      kIndices, "matched by colour to grey levels"},
        ReadImageCase{"Rgb", pngFile({4, 2, 8, PNG_COLOR_TYPE_RGB, {}, greyColourPixels(kIndices, 3)}), kIndices,
                      "matched by colour to grey levels"},
        ReadImageCase{"OpaqueRgba", pngFile({4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, {}, greyColourPixels(kIndices, 4)}),
                      kIndices, "matched by colour to grey levels"},
        ReadImageCase{"Grey", pngFile({4, 2, 8, PNG_COLOR_TYPE_GRAY, {}, kIndices}), kIndices,
                      "matched by colour to grey levels"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LibraryBuildTest, AnImageWithTheExportedPaletteIsTakenIndexForIndex) {
  // Built byte by byte, because the first index is 0 and would end a string literal.
  ByteString indices;
  // 48 indices from 0 to 235 in steps of 5. They take in 0 and values above 127, which the 4 x 2
  // images of the cases above do not have.
  for (int i = 0; i < 16 * 3; ++i) indices += static_cast<char>(i * 5);
  dir.writeFile("grey.png", greyPng(16, 3, indices));
  const ProcessResult added = run({"add-texture", "my.mod", "Q1.mod", "--image", "grey.png", "--grey"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == indices);
}

}  // namespace
}  // namespace greltix::test
