// SPDX-License-Identifier: MIT
// greltix-lib list on libraries built here: each entry's line, and each
// warning where the program's lookup would surprise an author, on damaged
// libraries too, without a crash.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// 4 x 2 rows of a texture entry; the bytes are unlike any tag.
const std::vector<ByteString> kRows{"\x01\x02\x03\x04", "\x05\x06\x07\x08"};

// One library and the lines its listing must show. A case names just the lines that matter to it:
// "LaterEntryWithTheSameTagIsNeverUsed" leaves out the line of its first entry, so the check
// allows other lines in between.
struct ListCase {
  const char* name;
  ByteString library;
  std::vector<std::string> lines;  ///< lines the listing must hold, in this order
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ListCase. A failure then shows the case's name instead of a dump of the object's bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

// Rebuilds an entry's line column by column: the 1-based position right-aligned in 8 places, the
// name padded to 12 and the size to 18. The last column is not padded, so the line has no trailing
// blanks. A change to the program's column widths must be made here too.
std::string entryLine(int position, const std::string& name, const std::string& size, const std::string& data) {
  char line[200];
  // The widths are minimums, so a longer text pushes the later columns right instead of being cut.
  // snprintf stops at 199 characters and the closing null, which the texts of the table stay well
  // below.
  std::snprintf(line, sizeof line, "  %8d  %-12s  %-18s  %s", position, name.c_str(), size.c_str(), data.c_str());
  return line;
}

// The 12 blanks put the text under the name column of entryLine: 2 blanks, 8 for the position and
// 2 more. A warning about the library as a whole has just 2 blanks before it and is spelled out in
// its case.
std::string warningLine(const std::string& text) { return "            warning: " + text; }

// Entry sizes: a 4 x 2 texture entry takes 18 + 4 + 8 = 30 bytes.
const std::vector<ListCase> kCases = {
    {"EveryKindListedInFileOrder",
     textureEntry("D1.org", kRows) + "; a note between entries\r\n"s + textureEntry("D1.mod", kRows) +
         colourEntry("color1.org", "abc"),
     {"user.mod: 3 entries in 107 bytes", entryLine(1, "D1.org", "texture 4 x 2", "complete"),
      entryLine(57, "D1.mod", "texture 4 x 2", "complete"), entryLine(87, "color1.org", "colour  3 bytes", "complete"),
      "no warnings"}},
    {"LaterEntryWithTheSameTagIsNeverUsed",
     textureEntry("D1.org", kRows) + textureEntry("d1.ORG", kRows),
     {entryLine(31, "d1.ORG", "texture 4 x 2", "complete"),
      warningLine("the lookup finds the same tag first at 1: this entry is never used"), "1 warning"}},
    {"TagInsideAnEarlierEntrysDataIsTakenByTheLookup",
     colourEntry("color1.org", entryHead("color2.org", 5)) + colourEntry("color2.org", "abcde"),
     {entryLine(1, "color1.org", "colour  18 bytes", "complete"),
      entryLine(19, "color2.org", "colour  5 bytes", "complete"),
      warningLine(
          "this tag lies inside the data of \"color1.org\" (at 1): the lookup takes it as an entry all the same"),
      entryLine(37, "color2.org", "colour  5 bytes", "complete"),
      warningLine("the lookup finds the same tag first at 19, inside the data of the entry at 1: this entry is never "
                  "used")}},
    {"LengthFieldZeroReadsAsMissing",
     entryHead("D3.org", 0) + textureEntry("D4.org", kRows),
     {entryLine(1, "D3.org", "texture, no header", "complete"),
      warningLine("its length field is 0: the lookup reads it as missing"),
      entryLine(19, "D4.org", "texture 4 x 2", "complete")}},
    {"NameFillingTwelveBytesWasCut",
     colourEntry("longcolour.o", "xyz"),
     {entryLine(1, "longcolour.o", "colour  3 bytes", "complete"),
      warningLine("its name fills all 12 bytes: a longer name is cut to these 12, and every name that starts with "
                  "them finds this entry")}},
    {"TextureRowsCutShortByTheEndOfTheLibrary",
     rawTextureEntry("D5.org", 32, 4, "\x01\x02\x03\x04\x05").substr(0, 18 + 4 + 5),
     {entryLine(1, "D5.org", "texture 4 x 4", "incomplete: 9 of 20 bytes"),
      warningLine("its length field 9 differs from 4 + 4 x 4 = 20, the size its header gives")}},
    {"LengthFieldCutShortByTheEndOfTheLibrary",
     textureEntry("D6.org", kRows) + entryHead("D6.mod", 0x0105).substr(0, 16),
     {entryLine(31, "D6.mod", "texture, no header", "incomplete: the length field is cut short"),
      warningLine("the library ends inside its length field; the missing bytes count as 0")}},
    {"ColourLengthBeyondSixteenBits",
     entryHead("color2.org", 0x10003) + "rgb",
     {entryLine(1, "color2.org", "colour  3 bytes", "complete"),
      warningLine("its length field 65539 does not fit in 16 bits: the colour patch takes its lower 16 bits, 3")}},
    {"NegativeAndOverlongRows",
     rawTextureEntry("D7.org", -16, 2, "") + rawTextureEntry("D8.org", 8 * 300, 0, ""),
     {warningLine("its header gives a negative row length or row count (-16, 2)"),
      warningLine("its rows are 300 bytes long: a row longer than 256 bytes is never found in a level")}},
    {"OtherNamesAreTexturesWhenTheirLengthFieldFits",
     textureEntry("mine.org", kRows) + colourEntry("note.txt", "hello"),
     {entryLine(1, "mine.org", "texture 4 x 2", "complete"), entryLine(31, "note.txt", "colour  5 bytes", "complete")}},
    {"CutInsideATag",
     textureEntry("D1.org", kRows) + ">D2.o",
     {"user.mod: 1 entry in 35 bytes", entryLine(1, "D1.org", "texture 4 x 2", "complete"),
      "  warning: the library ends inside a tag: \">D2.o\" at position 31 holds 5 of the 14 bytes of a tag, and the "
      "lookup never finds a tag cut short",
      "1 warning"}},
    {"CutInsideTheNamePadding",
     ">D2.org   ",
     {"user.mod: 0 entries in 10 bytes",
      "  warning: the library ends inside a tag: \">D2.org   \" at position 1 holds 10 of the 14 bytes of a tag, and "
      "the lookup never finds a tag cut short"}},
    // Pixels that end like the start of a tag are data, not a cut tag.
    {"DataEndingLikeATag", textureEntry("D1.org", {"abcd", "ef>D"}), {"no warnings"}},
    {"EmptyLibrary", "", {"user.mod: 0 entries in 0 bytes"}},
};

// GoogleTest builds a new fixture object for each case, so every case starts with a directory of
// its own and no library from another case can be listed.
class LibraryListTest : public testing::TestWithParam<ListCase> {
 protected:
  TempDir dir;
};

// Positions in the table follow from the entry sizes. In the first case the texture entry fills
// positions 1 to 30 and the note 26 bytes more, so D1.mod starts at 57 and color1.org at 87. That
// last entry takes 18 + 3 = 21 bytes, and the whole comes to 30 + 26 + 30 + 21 = 107.
TEST_P(LibraryListTest, ListsEntriesAndWarnings) {
  const ListCase& c = GetParam();
  // The name must be user.mod: the command below names no library, and the expected first lines
  // start with "user.mod: ".
  dir.writeFile("user.mod", c.library);
  const ProcessResult result = runLib(dir, {"list"});
  // Warnings and incomplete entries do not make the listing fail, so exit code 0 is expected for
  // the damaged libraries of the table as well, and for the empty one.
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  ASSERT_TRUE(holdsLinesInOrder(result.standardOutput, c.lines));
}

// The last argument turns each case's name into the test's name. GoogleTest accepts just letters,
// digits and underscores there and wants no name twice, which is why the names in the table are
// written without blanks.
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryListTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Ties the listing to the sample file as it stands: the entry count and the size in bytes are both
// fixed, so a changed sample needs new numbers here. The library is named on the command line this
// time, where the table's cases leave the name out.
TEST(LibraryListSampleTest, TheBundledLibraryHasEveryEntryAndNoWarning) {
  TempDir dir;
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult result = runLib(dir, {"list", "user.mod"});
  EXPECT_EQ(exitOf(result), 0);
  // Every item of the sets has its two entries, 72 in all (the long items share their .org).
  EXPECT_NE(result.standardOutput.find("user.mod: 72 entries in 54585 bytes\n"), std::string::npos)
      << result.standardOutput;
  // The line breaks on both sides make this match a whole line, so the same words within a longer
  // line would not pass.
  EXPECT_NE(result.standardOutput.find("\nno warnings\n"), std::string::npos) << result.standardOutput;
}

// Throws shortened and altered copies of the sample at the two commands that read a whole library.
// It does not say what they should report about each copy, only that they end with an ordinary
// exit code and either print something or give the one message for a file without entries.
TEST(LibraryListDamageTest, CutAndGarbledLibrariesAreListedWithoutACrash) {
  TempDir dir;
  const ByteString sample = readSample("user.mod");
  // The seed is fixed and the standard defines this generator's sequence, so every run damages the
  // same bytes and a failure can be repeated.
  std::mt19937 random(8);
  // The cut starts at 1 because the remainder below would divide by zero for an empty copy. With
  // the sample's 54585 bytes the cuts are 1, 5004, 10007 and so on up to 50031, which makes 11
  // damaged libraries.
  for (std::size_t cut = 1; cut < sample.size(); cut += 5003) {
    // substr makes a copy, so the changes of one round do not pile up in the sample that the next
    // round cuts.
    ByteString damaged = sample.substr(0, cut);
    // A few bytes changed at random, tags and length fields included.
    for (int i = 0; i < 20; ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
    // Written once for both commands, so list and check are judged on the same damaged bytes.
    dir.writeFile("user.mod", damaged);
    for (const char* command : {"list", "check"}) {
      const ProcessResult result = runLib(dir, {command});
      // Adds the command and the cut to the message of any check that fails below, which is enough
      // to rebuild the damaged file with the fixed seed.
      SCOPED_TRACE(std::string(command) + " after a cut at " + std::to_string(cut));
      // Both codes are fine because damage may or may not leave something to complain about. Any
      // other code fails the test.
      EXPECT_TRUE(exitOf(result) == 0 || exitOf(result) == 1) << result.standardError;
      // Garbled beyond a single entry, it is no library at all, and said to be none.
      EXPECT_TRUE(!result.standardOutput.empty() ||
                  result.standardError == "greltix-lib " + std::string(command) +
                                              ": user.mod is not a patch library: " + "none of its " +
                                              std::to_string(cut) + " bytes holds an entry tag (\">\", a " +
                                              "name of up to 12 bytes padded with blanks, \"<\")\n")
          << result.standardError;
    }
  }
}

// The message repeats the name given on the command line, and comparing the whole of standard
// error also shows that nothing else is printed there.
TEST(LibraryListDamageTest, AMissingLibraryIsAnErrorThatNamesIt) {
  TempDir dir;
  const ProcessResult result = runLib(dir, {"list", "nothere.mod"});
  EXPECT_EQ(exitOf(result), 1);
  EXPECT_EQ(result.standardError, "greltix-lib list: nothere.mod: no such file\n");
}

}  // namespace
}  // namespace greltix::test
