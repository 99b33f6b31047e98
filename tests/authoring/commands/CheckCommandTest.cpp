// SPDX-License-Identifier: MIT
// greltix-lib check, run as a program: what the program will do with each
// item's entries, without a level, on libraries built here with one fault
// each (the item's fate, the reason, the warnings, the set's summary and
// the exit status); with --level, what the run on the level does with each
// item, where its writes land, the textures it touches, a level that holds
// the set's changes already, one greltix may not write, one of another
// game, an empty one, and where a second run writes again; and --json.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/PatchedLevelFixture.h"
#include "authoring/PlantedLevel.h"
#include "authoring/RunComparison.h"
#include "authoring/SecondRunLevel.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// Each texture entry made of these rows takes 30 bytes, 18 for its head, 4 for the header and 8
// for the rows, so two in a row stand at 1 and 31. The definition has to stay above kCases, whose
// initialiser reads it through lunghiLibrary: variables in one source file are initialised in the
// order they are defined.
const std::vector<ByteString> kRows{"abcd", "efgh"};  // 4 x 2

/// The entries of the Lunghi set (R4L to R7L: R4.org to R7.org, R4L.mod to
/// R7L.mod), all ready, with the bytes for one item replaced by `fault`.
ByteString lunghiLibrary(const std::string& faultyItem = "", const ByteString& fault = "") {
  // A sound item takes 60 bytes, so R4.org stands at 1, R5.org at 61, R6.org at 121 and R7.org at
  // 181. A fault of another length moves everything behind it: with one 30-byte entry in place of
  // R5's two, R6.org moves to 91. The positions in the expected lines depend on this layout.
  ByteString library;
  for (const std::string digit : {"4", "5", "6", "7"}) {
    // The default item name is empty and equals no digit, so the fault is then ignored. An empty
    // fault for a named digit drops both entries of that item. A fault for item 7 ends the
    // library, which the cases with data cut short by the end of the file rely on.
    if (digit == faultyItem) {
      library += fault;
      continue;
    }
    library += textureEntry("R" + digit + ".org", kRows) + textureEntry("R" + digit + "L.mod", kRows);
  }
  return library;
}

/// Entries for the texture items of Parziale that never apply (rows of 257
/// bytes), so that a run goes on to its colour item.
ByteString parzialeTextures() {
  // All nine texture items must be passed before the run reaches color1, so none of them may stop
  // it. Each pair is present with equal headers, 257 x 1, and fails to apply only because a level
  // row has 256 bytes; hence the "0 skipped, 9 never applying" in the colour cases.
  ByteString library;
  for (const std::string item : {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
    // The first header value is the row length times 8. An entry takes 18 + 4 + 257 = 279 bytes
    // and the nine pairs 5022, so a colour entry placed after them starts at 5023, and one behind
    // a further 28-byte colour entry at 5051.
    library += rawTextureEntry(item + ".org", 8 * 257, 1, ByteString(257, 'a')) +
               rawTextureEntry(item + ".mod", 8 * 257, 1, ByteString(257, 'b'));
  }
  return library;
}

// The library is built in full when the table is initialised, so a case needs nothing from disk
// but the user.mod that the test writes from it.
struct CheckCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters and
  // digits or underscores, as gtest demands.
  const char* name;
  // Picks a single set, so that the exit status speaks for that set alone; with no option a stop
  // in any of the five sets would decide it.
  std::string option;
  // Libraries hold zero bytes, so literals with a \0 inside carry the s suffix: as plain C strings
  // they would end at the first zero, and "\x20\0\x02\0abcdefgh" would shrink to one byte.
  ByteString library;
  // 1 when the run stops at an item, with STOP or with a failure. Skipped items, items that never
  // apply and warnings leave it at 0, because the run still gets to its end.
  int exitStatus;
  // Other lines may stand between these: AllReady names only R4L and the summary, though four
  // items are printed. A case therefore lists just the lines its fault changes.
  std::vector<std::string> lines;  ///< in this order, each a whole line of the output
};

// gtest finds this by argument-dependent lookup and prints the name for a failing parameter,
// rather than a dump of the struct's bytes, so it has to stay in the namespace of CheckCase.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// The blanks put the text under the column where an item's entries begin. Expected lines are
// compared whole, so the indent counts as much as the words.
std::string reasonLine(const std::string& text) { return "                         " + text; }
std::string warningLine(const std::string& text) { return "                         warning: " + text; }

// Search windows hold 1000 bytes and start every 800. A 201-byte pattern that begins 799 bytes
// into a window ends on its last byte; one of 202 bytes runs over by one, and the next window
// starts a byte too late for it. Counts are read as signed 16-bit values: 0x8000 gives -32768 and
// 0x10000 gives 0. The count of color1.org also sets how much is written: for 10 bytes with only
// "ABC" in color1.mod, the last 7 are "; trail", from the text behind the entry.
const std::vector<CheckCase> kCases = {
    {"AllReady",
     "/L",
     lunghiLibrary(),
     0,
     {"user.mod, set Lunghi (/L):", "  R4L     ready          R4.org 4 x 2 at 1, R4L.mod 4 x 2 at 31",
      "  Lunghi: runs to its end; all 4 items ready"}},
    {"MissingOrgStopsTheRun",
     "/L",
     lunghiLibrary("5", textureEntry("R5L.mod", kRows)),
     1,
     {"  R5L     stops the run  R5.org missing, R5L.mod at 61", reasonLine("R5.org is not in user.mod"),
      "  R6L     not reached    R6.org 4 x 2 at 91, R6L.mod 4 x 2 at 121", "  Lunghi: the run stops at R5L with STOP"}},
    {"BothEntriesMissingStopTheRun",
     "/L",
     lunghiLibrary("5", ""),
     1,
     {"  R5L     stops the run  R5.org missing, R5L.mod missing", reasonLine("R5.org is not in user.mod"),
      warningLine("R5L.mod is not in user.mod either"), "  Lunghi: the run stops at R5L with STOP"}},
    // Past the stop each item says what its entries would do on their own, and that the run never gets there.
    {"ItemsAfterTheStopAreNotReached",
     "/L",
     textureEntry("R4.org", kRows) + textureEntry("R5L.mod", kRows) + textureEntry("R6.org", kRows) +
         textureEntry("R6L.mod", {"abcd"}) + textureEntry("R7L.mod", kRows),
     1,
     {"  R4L     stops the run  R4.org 4 x 2 at 1, R4L.mod missing", reasonLine("R4L.mod is not in user.mod"),
      "  R5L     not reached    R5.org missing, R5L.mod at 31", reasonLine("on its own: R5.org is not in user.mod"),
      "  R6L     not reached    R6.org 4 x 2 at 61, R6L.mod 4 x 1 at 91",
      reasonLine("on its own: skipped, the headers differ: R6.org is 4 x 2, R6L.mod is 4 x 1; the patch skips the "
                 "item"),
      "  R7L     not reached    R7.org missing, R7L.mod at 117", reasonLine("on its own: R7.org is not in user.mod"),
      "  Lunghi: the run stops at R4L with STOP"}},
    {"ModWithLengthZeroStopsTheRun",
     "/L",
     lunghiLibrary("6", textureEntry("R6.org", kRows) + entryHead("R6L.mod", 0) + "\x20\0\x02\0abcdefgh"s),
     1,
     {"  R6L     stops the run  R6.org 4 x 2 at 121, R6L.mod missing",
      reasonLine("R6L.mod has a length field of 0, which reads as missing (tag at position 151)"),
      "  Lunghi: the run stops at R6L with STOP"}},
    {"HeadersThatDifferSkipTheItem",
     "/L",
     lunghiLibrary("4", textureEntry("R4.org", kRows) + textureEntry("R4L.mod", {"abcd", "efgh", "ijkl"})),
     0,
     {"  R4L     skipped        R4.org 4 x 2 at 1, R4L.mod 4 x 3 at 31",
      reasonLine("the headers differ: R4.org is 4 x 2, R4L.mod is 4 x 3; the patch skips the item"),
      "  Lunghi: runs to its end; 1 skipped, 0 never applying"}},
    {"SameRowLengthFromDifferentFirstValues",
     "/L",
     lunghiLibrary("4", rawTextureEntry("R4.org", 32, 2, "abcdefgh") + rawTextureEntry("R4L.mod", 39, 2, "abcdefgh")),
     0,
     {"  R4L     ready          R4.org 4 x 2 at 1, R4L.mod 4 x 2 at 31",
      warningLine("the first header values differ (32 and 39) but give the same row length")}},
    {"OrgRowsCutShortNeverApply",
     "/L",
     lunghiLibrary("7", textureEntry("R7L.mod", kRows) + rawTextureEntry("R7.org", 32, 2, "abc")),
     0,
     {"  R7L     never applies  R7.org 4 x 2 at 211, R7L.mod 4 x 2 at 181",
      reasonLine("R7.org holds only 3 of its 8 row bytes: a short row never matches"),
      "  Lunghi: runs to its end; 0 skipped, 1 never applying"}},
    {"ModRowsCutShortWriteOnlyWhatTheyHave",
     "/L",
     lunghiLibrary("7", textureEntry("R7.org", kRows) + rawTextureEntry("R7L.mod", 32, 2, "abcde")),
     0,
     {"  R7L     ready          R7.org 4 x 2 at 181, R7L.mod 4 x 2 at 211",
      warningLine("R7L.mod holds only 5 of its 8 row bytes: the patch writes only those")}},
    {"HeaderCutShortFails",
     "/L",
     lunghiLibrary("7", entryHead("R7.org", 12) + "\x20"),
     1,
     {"  R7L     stops the run  R7.org at 181",
      reasonLine("failure 5 \"Chiamata di funzione non lecita\": the header of R7.org at 181 is cut short by the "
                 "end of user.mod"),
      "  Lunghi: the run stops at R7L with failure 5 \"Chiamata di funzione non lecita\""}},
    {"NegativeRowLengthFails",
     "/L",
     lunghiLibrary("4", rawTextureEntry("R4.org", -8, 1, "") + rawTextureEntry("R4L.mod", -8, 1, "")),
     1,
     {"  R4L     stops the run  R4.org -1 x 1 at 1, R4L.mod -1 x 1 at 23",
      reasonLine("failure 5 \"Chiamata di funzione non lecita\": the row length is negative (first header value "
                 "-8): reading the first row fails")}},
    {"RowsLongerThanALevelRowNeverApply",
     "/L",
     lunghiLibrary("4", rawTextureEntry("R4.org", 8 * 257, 1, ByteString(257, 'a')) +
                            rawTextureEntry("R4L.mod", 8 * 257, 1, ByteString(257, 'b'))),
     0,
     {reasonLine("rows of 257 bytes never fit in a level row of 256")}},
    {"NoRowsWriteNothing",
     "/L",
     lunghiLibrary("4", rawTextureEntry("R4.org", 4, 2, "") + rawTextureEntry("R4L.mod", 4, 2, "")),
     0,
     {"  R4L     never applies  R4.org 0 x 2 at 1, R4L.mod 0 x 2 at 23",
      reasonLine("the header gives nothing to replace (0 x 2): the patch reports it replaced and writes nothing")}},
    // greltix says "sostituzione NON eseguita" unless the level holds the first row's bytes.
    {"RowsOfNoHeightWriteNothing",
     "/L",
     lunghiLibrary("4", rawTextureEntry("R4.org", 32, 0, "") + rawTextureEntry("R4L.mod", 32, 0, "")),
     0,
     {"  R4L     never applies  R4.org 4 x 0 at 1, R4L.mod 4 x 0 at 23",
      reasonLine("the header gives nothing to replace (4 x 0): the patch writes nothing, and reports it replaced "
                 "only where the level holds the 4 library bytes after the header")}},
    {"LookupLandingInsideDataIsShown",
     "/L",
     colourEntry("color1.org", entryHead("R4.org", 12) + "\x20\0\x02\0abcdefgh"s) + lunghiLibrary(),
     0,
     {"  R4L     ready          R4.org 4 x 2 at 19, R4L.mod 4 x 2 at 79",
      warningLine("the lookup takes the tag of R4.org at 19, inside the data of the entry at 1")}},
    {"ModLookupLandingInsideDataIsShown",
     "/L",
     colourEntry("color1.org", entryHead("R4L.mod", 12) + "\x20\0\x02\0abcdefgh"s) + lunghiLibrary(),
     0,
     {"  R4L     ready          R4.org 4 x 2 at 49, R4L.mod 4 x 2 at 19",
      warningLine("the lookup takes the tag of R4L.mod at 19, inside the data of the entry at 1")}},
    // Colours, in the Parziale set; its texture items never apply, so that the run reaches color1.
    {"ColourReady",
     "/P",
     colourEntry("color1.org", "0123456789") + colourEntry("color1.mod", "ABCDEFGHIJ") + parzialeTextures(),
     0,
     {"  color1  ready          color1.org 10 bytes at 1, color1.mod 10 bytes at 29",
      "  Parziale: runs to its end; 0 skipped, 9 never applying"}},
    {"ColourModMissingStops",
     "/P",
     colourEntry("color1.org", "0123456789") + parzialeTextures(),
     1,
     {"  color1  stops the run  color1.org 10 bytes at 1, color1.mod missing",
      reasonLine("color1.mod is not in user.mod")}},
    {"ColourModShorterThanTheCount",
     "/P",
     colourEntry("color1.org", "0123456789") + colourEntry("color1.mod", "ABC") + "; trailing note"s +
         parzialeTextures(),
     0,
     {"  color1  ready          color1.org 10 bytes at 1, color1.mod 3 bytes at 29",
      warningLine("color1.mod has 3 bytes, the patch writes 10: the last 7 come from whatever follows it in "
                  "user.mod")}},
    {"ColourModLongerThanTheCount",
     "/P",
     colourEntry("color1.org", "01") + colourEntry("color1.mod", "ABCD") + parzialeTextures(),
     0,
     {warningLine("color1.mod has 4 bytes: only the first 2 are written")}},
    {"ColourModCutShortByTheEnd",
     "/P",
     parzialeTextures() + colourEntry("color1.org", "0123456789") + entryHead("color1.mod", 10) + "ABCD"s,
     0,
     {warningLine("user.mod ends 4 bytes after color1.mod's length field: the patch writes only those of the 10 "
                  "bytes")}},
    {"ColourOrgCutShortNeverApplies",
     "/P",
     parzialeTextures() + colourEntry("color1.mod", "ABCDEFGHIJ") + entryHead("color1.org", 10) + "0123"s,
     0,
     {"  color1  never applies  color1.org 10 bytes at 5051, color1.mod 10 bytes at 5023",
      reasonLine("color1.org holds only 4 of its 10 bytes: the pattern is cut short")}},
    {"ColourLongerThanAWindowNeverApplies",
     "/P",
     colourEntry("color1.org", ByteString(1001, 'o')) + colourEntry("color1.mod", ByteString(1001, 'm')) +
         parzialeTextures(),
     0,
     {reasonLine("a pattern of 1001 bytes is longer than the 1000-byte window")}},
    {"ColourThatCanBeMissedAtWindowBoundaries",
     "/P",
     colourEntry("color1.org", ByteString(202, 'o')) + colourEntry("color1.mod", ByteString(202, 'm')) +
         parzialeTextures(),
     0,
     {"  color1  ready          color1.org 202 bytes at 1, color1.mod 202 bytes at 221",
      warningLine("a pattern of 202 bytes is missed where it crosses a window boundary (windows start every 800 "
                  "bytes); up to 201 bytes are always found")}},
    {"ColourCountReadingAsNegativeFails",
     "/P",
     entryHead("color1.org", 0x8000) + "xy"s + colourEntry("color1.mod", "ab") + parzialeTextures(),
     1,
     {"  color1  stops the run  color1.org -32768 bytes at 1, color1.mod 2 bytes at 21",
      reasonLine("failure 5 \"Chiamata di funzione non lecita\": the count of color1.org reads as -32768: "
                 "reading the pattern fails"),
      warningLine("the length field of color1.org is 32768: the patch takes its lower 16 bits, -32768")}},
    {"ColourCountZeroNeverApplies",
     "/P",
     entryHead("color1.org", 0x10000) + "xy"s + colourEntry("color1.mod", "ab") + parzialeTextures(),
     0,
     {reasonLine("the count of color1.org is 0: there is no pattern to find")}},
};

class LibraryCheckTest : public testing::TestWithParam<CheckCase> {
 protected:
  // gtest builds a new fixture object for each test, so every case writes its user.mod into a
  // TempDir of its own.
  TempDir dir;
};

TEST_P(LibraryCheckTest, SaysWhatTheProgramWillDo) {
  const CheckCase& c = GetParam();
  dir.writeFile("user.mod", c.library);
  // No library is named here, so the program falls back on user.mod in the working directory, and
  // without --level no level file has to exist.
  const ProcessResult result = runLib(dir, {"check", c.option});
  // An EXPECT, so that the lines below are still compared when the status is wrong; both output
  // streams are printed to show what the program said instead.
  EXPECT_EQ(exitOf(result), c.exitStatus) << result.standardOutput << result.standardError;
  ASSERT_TRUE(holdsLinesInOrder(result.standardOutput, c.lines));
}

// The generator turns each row of kCases into a test of its own, so a new fault needs only a new
// row, and one case can be picked by its name.
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryCheckTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LibraryCheckSetsTest, WithoutAnOptionEverySetIsChecked) {
  TempDir dir;
  dir.writeFile("my.mod", lunghiLibrary());
  // The library is named but no set is, which makes the program go through all five. It holds only
  // R4 to R7, so the other sets stop at their very first item: D1 for Totale, Parziale and Sotto,
  // G0 for Gym.
  const ProcessResult result = runLib(dir, {"check", "my.mod"});
  // Only Lunghi can run to its end with this library.
  EXPECT_EQ(exitOf(result), 1);
  const ByteString& out = result.standardOutput;
  // Each summary is sought with its line break, so that the text must end the line and nothing can
  // be added behind it unnoticed.
  for (const char* summary :
       {"  Totale: the run stops at D1 with STOP\n", "  Parziale: the run stops at D1 with STOP\n",
        "  Sotto: the run stops at D1 with STOP\n", "  Lunghi: runs to its end; all 4 items ready\n",
        "  Gym: the run stops at G0 with STOP\n"}) {
    EXPECT_NE(out.find(summary), std::string::npos) << summary << "in:\n" << out;
  }
  // Compares where the two headings stand in the output: Totale is reported before Gym.
  EXPECT_LT(out.find("set Totale (/T)"), out.find("set Gym (/G)"));
}

TEST(LibraryCheckSetsTest, TheBundledLibraryIsReadyForEverySet) {
  TempDir dir;
  dir.writeFile("user.mod", readSample("user.mod"));
  // Neither a library nor a set is named, so this covers both defaults at once: user.mod, and
  // every set.
  const ProcessResult result = runLib(dir, {"check"});
  EXPECT_EQ(exitOf(result), 0) << result.standardOutput;
  for (const char* summary :
       {"Totale: runs to its end; all 23 items ready", "Parziale: runs to its end; all 10 items ready",
        "Sotto: runs to its end; all 14 items ready", "Lunghi: runs to its end; all 4 items ready",
        "Gym: runs to its end; all 11 items ready"}) {
    EXPECT_NE(result.standardOutput.find(summary), std::string::npos) << summary;
  }
  // Searches the whole output for the bare word, so a warning under any item of any set fails the
  // test, even one that leaves the item ready and the exit status at 0.
  EXPECT_EQ(result.standardOutput.find("warning"), std::string::npos) << result.standardOutput;
}

// Where the writes land, on levels with one item planted outside the pages or the palette.
namespace landing {

class CheckLandingTest : public testing::TestWithParam<PlantCase> {};

TEST_P(CheckLandingTest, SaysWhereTheWritesLandAsPreviewDoes) {
  // The case gives one item and the place it is planted; plant() returns a level and a library
  // that belong together, along with the position at which the item's write will land.
  const PlantCase& c = GetParam();
  const Planted planted = plant(c);
  // A case that names no sections is one whose writes stay in the texture pages or the palette;
  // for the others the text names what would be overwritten.
  const bool sound = c.sections.empty();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", planted.level);
  dir.writeFile("user.mod", planted.library);

  // The same library passes when no level is given, wherever the item was planted. A status of 1
  // further down can then come only from where the write lands, not from the entries.
  const ProcessResult without = runLib(dir, {"check", c.option});
  EXPECT_EQ(exitOf(without), 0) << without.standardOutput;
  // The level is asked for in lower case while the file is LEVEL1.PHD, and the expected lines
  // carry the file's spelling: the name is matched whatever its case.
  const ProcessResult check = runLib(dir, {"check", c.option, "--level", "level1.phd"});
  EXPECT_EQ(exitOf(check), sound ? 0 : 1) << check.standardOutput << check.standardError;
  if (sound) {
    EXPECT_EQ(check.standardOutput.find("error:"), std::string::npos) << check.standardOutput;
  } else {
    // A landing outside the pages and the palette is told twice, first as a plain fact with the
    // position and then as an error that says which part of the level is damaged. Both lines must
    // give the same position and sections.
    EXPECT_TRUE(holdsLinesInOrder(
        check.standardOutput,
        {"                         in LEVEL1.PHD: writes at position " + std::to_string(planted.position) + " into " +
             c.sections,
         "                         error: " + planted.item + " would write into " + c.sections + " at position " +
             std::to_string(planted.position) + ": greltix would damage the level's " + c.damage}));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CheckLandingTest, testing::ValuesIn(kPlantCases),
                         [](const auto& test) { return std::string(test.param.name); });

// check --level on the sample: what the run on the level did with each item.
struct CheckLevelCase {
  const char* name;
  std::string option;
  // A function rather than finished bytes: the test reads the sample when it runs and passes it
  // through, so the table holds no copy of it and each case states only its change.
  ByteString (*library)(ByteString);
  int exitStatus;
  std::vector<std::string> lines;  ///< in this order
};

void PrintTo(const CheckLevelCase& c, std::ostream* out) { *out << c.name; }

ByteString sameLibrary(ByteString library) { return library; }
// The lookup takes the first tag it finds, and a length of 0 reads as missing, so an empty head in
// front hides the real D2.org, which is still in the library. The 18 bytes added also move each
// later entry, and the D3 positions expected below include them.
ByteString withoutD2Org(ByteString library) { return entryHead("D2.org", 0) + library; }

// The start of each line that tells what happened on the level, as opposed to what the entries say
// on their own. It contains the file name, so the tests using it must write the level as
// LEVEL1.PHD.
const std::string kUnder = "                         in LEVEL1.PHD: ";

class CheckLevelTest : public testing::TestWithParam<CheckLevelCase> {};

TEST_P(CheckLevelTest, SaysWhatTheRunOnTheLevelDoes) {
  const CheckLevelCase& c = GetParam();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", c.library(readSample("user.mod")));
  const ProcessResult check = runLib(dir, {"check", c.option, "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(check), c.exitStatus) << check.standardError;
  // Standard error has to be empty in every case, the one that stops included: a stop is reported
  // in the listing and is no complaint about the level or the library.
  EXPECT_EQ(check.standardError, "");
  EXPECT_TRUE(holdsLinesInOrder(check.standardOutput, c.lines));
  // "error:" marks writes that would damage the level. A missing entry ends the run with status 1
  // but must not be reported that way.
  EXPECT_EQ(check.standardOutput.find("error:"), std::string::npos);
}

// Positions count from 1 and page 0 starts at 9, so page 1 starts at 9 + 65536 = 65545; 67601 lies
// 2056 bytes further, at row 8, column 8. The Gym case shows that blocks not found in the level
// leave the status at 0, and the last case that a stop at D2 leaves D1's write reported and D3 not
// reached.
INSTANTIATE_TEST_SUITE_P(
    Sample, CheckLevelTest,
    testing::Values(CheckLevelCase{"EveryWriteInThePagesOrThePalette",
                                   "/P",
                                   sameLibrary,
                                   0,
                                   {kUnder + "writes at position 9 into texture page 0",
                                    kUnder + "writes at position 67601 into texture page 1",
                                    kUnder + "writes at position 541065 into the palette",
                                    "  Parziale: runs to its end; all 10 items ready"}},
                    CheckLevelCase{"BlocksTheLevelDoesNotHold",
                                   "/G",
                                   sameLibrary,
                                   0,
                                   {"user.mod, set Gym (/G):", kUnder + "not found", kUnder + "not found"}},
                    CheckLevelCase{"ItemsAfterTheStopAreNotReached",
                                   "/P",
                                   withoutD2Org,
                                   1,
                                   {kUnder + "writes at position 9 into texture page 0",
                                    "  D3      not reached    D3.org 24 x 8 at 49378, D3.mod 24 x 8 at 42481",
                                    kUnder + "not reached"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace landing

namespace level {

using std::filesystem::perms;
// The owner keeps the right to write, while everyone else may only read. The program is therefore
// run as somebody other than the owner to meet a level it cannot write.
constexpr perms kReadable = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;

const std::string kAccessFailure = "failure 75 \"Errore di accesso al percorso di ricerca del file\"";

// check --level runs the sets as preview does: on a level greltix may not
// write, its run stops at the first write, whatever the entries say.
TEST(CheckLevelAccessTest, ALevelGreltixMayNotWriteStopsTheRunAtItsFirstWrite) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  // An empty file used only to find out whether a program can be run without privileges here,
  // before the test depends on it.
  dir.writeFile("probe", "");
  dir.setMode("LEVEL1.PHD", kReadable);
  // The unprivileged process has to get into the directory to read the level and the library;
  // otherwise it would fail for a reason other than the one tested.
  dir.openToEveryone();
  // GTEST_SKIP leaves the test at once, so where rights cannot be dropped it counts as skipped and
  // not as failed.
  if (!canRunUnprivileged(dir.pathOf("probe"))) GTEST_SKIP() << "cannot take the right to write away";

  // The request is filled in by hand because the run needs the unprivileged flag, which the runLib
  // calls in the other tests do not pass.
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"check", "/P", "--level", "LEVEL1.PHD"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult check = runProcess(request);
  EXPECT_EQ(check.exitStatus, 1) << check.standardOutput;
  // Compared in full: the missing right is announced once, as a warning on standard error, while
  // the stop it causes appears in the listing on standard output.
  EXPECT_EQ(check.standardError,
            "greltix-lib check: warning: LEVEL1.PHD may not be written by you (permission denied): greltix opens it "
            "for reading only and fails at its first write to it\n");
  // D1 is still called ready, since that word judges only its entries; the line under it tells
  // that the run on the level stops there. The summary carries the same failure text, and the
  // items behind D1 are not reached.
  EXPECT_TRUE(holdsLinesInOrder(check.standardOutput,
                                {"  D1      ready          D1.org 32 x 32 at 15331, D1.mod 32 x 32 at 51968",
                                 "                         in LEVEL1.PHD: the run stops here with " + kAccessFailure +
                                     ": greltix may not write LEVEL1.PHD (permission denied)",
                                 "                         in LEVEL1.PHD: not reached",
                                 "  Parziale on LEVEL1.PHD: the run stops at D1 with " + kAccessFailure}));
  // As the very first write fails, no item may claim a position, not even D1, whose block was
  // found.
  EXPECT_EQ(check.standardOutput.find("writes at position"), std::string::npos) << check.standardOutput;
}

// A level whose version word is another game's: the writes are said
// without sections, and nothing is judged.
TEST(CheckLevelOfAnotherGame, SaysTheWritesWithoutSections) {
  TempDir dir;
  ByteString level = readSample("LEVEL1.PHD");
  // The length is given because the bytes contain zeros; without it the string would be one byte
  // long, and the replacement would take three bytes out of the level and shift everything behind
  // them.
  level.replace(0, 4, ByteString("\x2D\0\0\0", 4));
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("user.mod", readSample("user.mod"));
  const std::string warning =
      "the sections of LEVEL1.PHD that the writes land in cannot be named: not a Tomb Raider 1 level: ";
  const ProcessResult check = runLib(dir, {"check", "/P", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(check), 0);
  // rfind with a start of 0 can match only at the beginning, so this tests for a prefix. The
  // reason that follows the last colon is left open.
  EXPECT_EQ(check.standardError.rfind("greltix-lib check: warning: " + warning, 0), 0u) << check.standardError;
  // The expected line ends right after the position. On a Tomb Raider 1 level it would go on with
  // "into texture page 0", so a match shows that the section was left out.
  EXPECT_TRUE(
      holdsLinesInOrder(check.standardOutput, {"                         in LEVEL1.PHD: writes at position 9"}));
}

// greltix's command line ends a name at the first blank: it cannot be given these.
TEST(CheckLevelNames, WarnsAboutNamesWithABlank) {
  TempDir dir;
  dir.writeFile("my level.phd", readSample("LEVEL1.PHD"));
  dir.writeFile("my lib.mod", readSample("user.mod"));
  // The name greltix would take is the part before the blank in upper case: "my level.phd" becomes
  // "MY".
  const std::string levelWarning =
      "\"my level.phd\" holds a blank, and greltix's command line ends a name at the first one: greltix cannot be "
      "given this name (it would take \"MY\"); rename it without blanks";
  const std::string libraryWarning =
      "\"my lib.mod\" holds a blank, and greltix's command line ends a name at the first one: greltix cannot be "
      "given this name (it would take \"MY\"); rename it without blanks";
  const ProcessResult check = runLib(dir, {"check", "my lib.mod", "/P", "--level", "my level.phd"});
  EXPECT_EQ(exitOf(check), 0);
  // Both warnings are compared in full and in order, the library's first. They do not alter the
  // status, because check itself can open both files.
  EXPECT_EQ(check.standardError,
            "greltix-lib check: warning: " + libraryWarning + "\ngreltix-lib check: warning: " + levelWarning + "\n");
}

TEST(CheckLevelEmpty, IsOneGreltixDoesNotFind) {
  TempDir dir;
  // The file exists but has no bytes, which sets this apart from a name that matches nothing.
  dir.writeFile("LEVEL1.PHD", "");
  dir.writeFile("user.mod", readSample("user.mod"));
  // check --level finds the same problem, though the entries are fine.
  const ProcessResult check = runLib(dir, {"check", "/P", "--level", "level1.phd"});
  EXPECT_EQ(exitOf(check), 1);
  EXPECT_NE(check.standardError.find("LEVEL1.PHD is empty, and greltix takes an empty level for a missing one"),
            std::string::npos)
      << check.standardError;
  // The same library passes without the level, so the status of 1 above comes from the empty file
  // alone.
  EXPECT_EQ(exitOf(runLib(dir, {"check", "/P"})), 0);
}

/// The sample library with the first three pixels of R5L.mod, which lie on
/// sprite texture 0, made index 0.
ByteString libraryWithHoles() {
  ByteString library = readSample("user.mod");
  const auto block = textureBlock(library, "R5L.mod");
  // An ASSERT cannot be used in a function that returns a value, as it leaves with a plain return.
  // The condition on the next line therefore guards the block when this check fails.
  EXPECT_TRUE(block.has_value());
  // The rows point into library, so subtracting its data pointer gives their offset, worked out
  // before the bytes change. Three bytes replace three, which keeps the length and with it the
  // position of every later entry.
  if (block) library.replace(static_cast<std::size_t>(block->rows.data() - library.data()), 3, 3, '\0');
  return library;
}

TEST(CheckLevelTextures, IndexZeroPutIntoASpriteIsWarnedAboutAsHoles) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", libraryWithHoles());
  const std::string warning =
      "warning: 3 pixels of R5L.mod become holes in the game: sprite texture 0 is see-through, as every sprite is, "
      "and index 0 is not drawn there";
  const ProcessResult check = runLib(dir, {"check", "--level", "LEVEL1.PHD", "/L"});
  // Holes change how the sprite looks but do not damage the level, so the warning leaves the
  // status at 0.
  EXPECT_EQ(exitOf(check), 0) << check.standardError;
  // Page 5 starts at 9 + 5 * 65536 = 327689, and 360553 lies 32864 bytes further, which is row
  // 128, column 96. The textures covering that spot are listed next, and the sprite among them is
  // what makes index 0 matter.
  EXPECT_TRUE(holdsLinesInOrder(
      check.standardOutput, {"                         in LEVEL1.PHD: writes at position 360553 into texture page 5",
                             "                         R5L covers object texture 13 (1 mesh face) and sprite texture 0",
                             "                         " + warning}));
}

}  // namespace level

// Where a second run of greltix writes again, under each item and counted,
// as preview says it; and in --json.
TEST(CheckSecondRun, SaysWhereASecondRunWritesAgain) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", secondRunLevel());
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult check = runLib(dir, {"check", "/T", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(check), 0) << check.standardError;
  const std::string under = "                         in LEVEL1.PHD: ";
  // A second write is reported in the form that suits its place: D1 lands in a page, so page, x
  // and y are given with the position, while color1 gets the position alone. The summary counts
  // items, here these two.
  EXPECT_TRUE(holdsLinesInOrder(
      check.standardOutput,
      {under + "writes at position 9 into texture page 0",
       under + "a second run of greltix writes D1 again at page 6 x 128 y 128 (position " + std::to_string(kD1Again) +
           ")",
       under + "a second run of greltix writes color1 again at position " + std::to_string(kColour1Again),
       "  Totale: runs to its end; all 23 items ready; a second run of greltix writes 2 "
       "items again in LEVEL1.PHD"}))
      << check.standardOutput;

  const ProcessResult json = runLib(dir, {"check", "/T", "--level", "LEVEL1.PHD", "--json"});
  const JsonParse parsed = parseJson(json.standardOutput);
  // An ASSERT, since the lines below dereference the value; going on without one would be
  // undefined behaviour.
  ASSERT_TRUE(parsed.value) << parsed.error;
  // Only /T was asked for, so its set is the first in the list. The reference points into parsed,
  // which must outlive it.
  const JsonValue& set = (*parsed.value)["sets"][0];
  EXPECT_EQ(set["secondRun"].integer(), 2);
  const JsonValue& d1 = set["items"][0]["onLevel"];
  EXPECT_EQ(d1["outcome"].string(), "replaced");
  EXPECT_EQ(d1["position"].integer(), 9);
  EXPECT_EQ(d1["secondRun"]["page"].integer(), 6);
  EXPECT_EQ(d1["secondRun"]["position"].integer(), static_cast<std::int64_t>(kD1Again));
  // An item that a second run leaves alone has null here, so a reader of the JSON can tell it from
  // one written again.
  EXPECT_TRUE(set["items"][1]["onLevel"]["secondRun"].isNull());
  // Without a level there is no run to say anything of.
  const ProcessResult without = runLib(dir, {"check", "/T", "--json"});
  const JsonParse bare = parseJson(without.standardOutput);
  ASSERT_TRUE(bare.value) << bare.error;
  // Null and not 0: a count of 0 would mean that a run on a level was made and nothing was written
  // again.
  EXPECT_TRUE((*bare.value)["sets"][0]["secondRun"].isNull());
  EXPECT_TRUE((*bare.value)["sets"][0]["items"][0]["onLevel"].isNull());
  EXPECT_TRUE((*bare.value)["level"].isNull());
}

// A level greltix patched already.
namespace applied {

// The level holds what the set is for: no problem, as preview says too.
TEST_F(AppliedAlreadyTest, CheckLevelSaysSoUnderEachItemAndCountsThem) {
  // The fixture has put the level and the library into dir beforehand, so the test only runs the
  // program. A level that already holds the changes is no problem and gives status 0.
  const ProcessResult check = runLib(dir, {"check", "/P", "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(check), 0);
  // The summary keeps two counts apart: "ready" judges the library's entries and "applied already"
  // the level, so the same ten items appear in both.
  EXPECT_TRUE(holdsLinesInOrder(check.standardOutput,
                                {"                         in LEVEL1.PHD: D1.mod stands at page 0 x 0 y 0: this level "
                                 "already holds D1's change",
                                 "  Parziale: runs to its end; all 10 items ready; 10 applied already in LEVEL1.PHD"}))
      << check.standardOutput;
}

}  // namespace applied

}  // namespace
}  // namespace greltix::test
