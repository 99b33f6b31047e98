// SPDX-License-Identifier: MIT
#include "patch/TexturePatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/LibraryBytes.h"
#include "support/PatchFixture.h"

namespace greltix::test {
namespace {

/// A level file: 8 header bytes, then 256-byte rows of a background that holds
/// no pattern byte (patterns use letters, the background digits).
struct Level {
  ByteString bytes;
  explicit Level(std::size_t length) : bytes(length, '0') {
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('0' + i % 7);
  }
  /// Puts bytes at column c (1-based) of level row j.
  Level& put(int row, int column, ByteView data) {
    // Row 2, column 7 gives offset 8 + 512 + 6 = 526, which is file position 527. Removed and
    // inserted lengths are equal, so the level keeps its size as long as data ends within it; data
    // running past the end would lengthen it.
    bytes.replace(8 + 256 * static_cast<std::size_t>(row) + static_cast<std::size_t>(column - 1), data.size(), data);
    return *this;
  }
  // Stacks the rows at one column, 256 bytes apart in the file: at row 0, column 1 they land at
  // offsets 8, 264 and 520.
  Level& block(int row, int column, const std::vector<ByteString>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) put(row + static_cast<int>(k), column, rows[k]);
    return *this;
  }
};

// Right-aligns the number in eight characters. The longest 32-bit value takes eleven, which still
// fits the field together with the line end and the terminator.
ByteString counter(std::int32_t value) {
  char field[16];
  std::snprintf(field, sizeof field, "%8d\r\n", value);
  return field;
}

// Builds the whole text of a scan that ran to its end. The first counter follows the name
// directly, without a line break; a repeated value stands for a row searched again after a
// rejected candidate.
ByteString line(ByteView orgName, const std::vector<std::int32_t>& counters, bool done) {
  ByteString out = "Ricerca di " + ByteString(orgName);
  for (const auto value : counters) out += counter(value);
  out += done ? "sostituzione eseguita\r\n" : "sostituzione NON eseguita\r\n";
  return out;
}

/// Counters of a scan that passes every row of a file of the given length once.
std::vector<std::int32_t> everyRow(std::size_t length) {
  std::vector<std::int32_t> values;
  // The 1-based position of a row's first byte. A length of 2668 gives 9, 265 and so on up to
  // 2569, eleven values.
  std::int32_t q = 9;
  values.push_back(q);
  while (static_cast<std::size_t>(q - 1) + 256 <= length) {
    q += 256;
    values.push_back(q);
  }
  return values;
}

const std::vector<ByteString> kOrg{"ABCD", "EFGH", "IJKL"};
const std::vector<ByteString> kMod{"abcd", "efgh", "ijkl"};
const ByteString kLibrary = textureEntry("D1.org", kOrg) + textureEntry("D1.mod", kMod);

// An empty failure means the run ends normally, which includes finding nothing. The level is
// compared as a whole, so a stray write anywhere fails the case.
struct ScanCase {
  const char* label;
  ByteString level;
  ByteString library;
  ByteString item;
  ByteString expectedOutput;
  ByteString expectedLevel;
  std::optional<std::uint16_t> failure = std::nullopt;
};

class TextureScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(TextureScanTest, PrintsItsLineAndWritesOnlyTheFirstFullMatch) {
  const ScanCase& c = GetParam();
  PatchFixture f;
  f.open(c.level, c.library);
  EXPECT_EQ(f.run([&] { applyTexturePatch(c.item, f.files(), f.console()); }), c.failure);
  EXPECT_EQ(f.output(), c.expectedOutput);
  EXPECT_EQ(f.level(), c.expectedLevel);
}

std::vector<ScanCase> scanCases() {
  std::vector<ScanCase> cases;
  const std::size_t size = 8 + 256 * 10 + 100;  // ten full rows and a short one
  const ByteString plain = Level(size).bytes;

  cases.push_back({"BlockAtColumnOneOfRowZero", Level(size).block(0, 1, kOrg).bytes, kLibrary, "D1",
                   line("D1.org", {9}, true), Level(size).block(0, 1, kMod).bytes});

  {
    Level level(size);
    // ABCD at column 40 is a candidate, but the row below it holds XXXX. The search resumes in the
    // same row and prints its counter again, hence 9 twice before the real block at column 100.
    level.put(0, 40, "ABCD").put(1, 40, "XXXX").block(0, 100, kOrg);
    Level expected = level;
    expected.block(0, 100, kMod);
    cases.push_back({"RejectedCandidateRepeatsTheCounter", level.bytes, kLibrary, "D1", line("D1.org", {9, 9}, true),
                     expected.bytes});
  }
  {
    // A first row that overlaps itself: the candidate at column 10 is
    // rejected, and the match at column 12 begins inside it. The next pass
    // searches from the column after the candidate, not from its end.
    const std::vector<ByteString> org{"ABAB", "CDCD"};
    const std::vector<ByteString> mod{"abab", "cdcd"};
    Level level(size);
    level.put(0, 10, "ABABAB").put(1, 12, "CDCD");
    Level expected = level;
    // Row 0 becomes ABabab from column 10 on. A search resumed at column 14 would find no ABAB and
    // leave the level unchanged.
    expected.block(0, 12, mod);
    cases.push_back({"OverlappingCandidateRestartsOneColumnOn", level.bytes,
                     textureEntry("D1.org", org) + textureEntry("D1.mod", mod), "D1", line("D1.org", {9, 9}, true),
                     expected.bytes});
  }
  {
    // Only a length field of 0 means absent: negative ones name entries too.
    const ByteString library = entryHead("D1.org", -1) + textureEntry("D1.org", kOrg).substr(18) +
                               entryHead("D1.mod", -65536) + textureEntry("D1.mod", kMod).substr(18);
    // Dropping the first 18 bytes of a regular entry removes its head, so its data can follow a
    // head with another length field.
    cases.push_back({"NegativeLengthFieldsArePresent", Level(size).block(2, 3, kOrg).bytes, library, "D1",
                     line("D1.org", {9, 265, 521}, true), Level(size).block(2, 3, kMod).bytes});
  }
  {
    Level level(size);
    // Two rows agree before the third fails, so all rows have to be compared before the first byte
    // is written. The block in row 6 stays because the scan ends with the first replacement.
    level.put(3, 7, "ABCD").put(4, 7, "EFGH").put(5, 7, "IJKX");  // fails on the last row
    level.block(3, 200, kOrg).block(6, 1, kOrg);
    Level expected = level;
    expected.block(3, 200, kMod);
    cases.push_back({"TwoOccurrencesOnlyTheFirst", level.bytes, kLibrary, "D1",
                     line("D1.org", {9, 265, 521, 777, 777}, true), expected.bytes});
  }
  {
    Level level(size);
    // ABCD is contiguous in the file here, from offset 518, but it spans columns 255 and 256 of
    // row 1 and columns 1 and 2 of row 2. Each row is searched by itself, so no candidate arises.
    level.put(1, 255, "AB").put(2, 1, "CD").put(2, 255, "EF").put(3, 1, "GH");
    cases.push_back({"FirstRowAcrossARowBoundaryIsNotFound", level.bytes, kLibrary, "D1",
                     line("D1.org", everyRow(size), false), level.bytes});
  }
  {
    // Four full rows and nothing after them, 1032 bytes. A fifth pass still starts at 1033, one
    // past the last byte, and prints its counter.
    const std::size_t exact = 8 + 256 * 4;
    const ByteString level = Level(exact).bytes;
    cases.push_back({"LengthAMultipleOf256EndsWithLengthPlusOne", level, kLibrary, "D1",
                     line("D1.org", {9, 265, 521, 777, static_cast<std::int32_t>(exact + 1)}, false), level});
  }
  {
    Level level(size);
    // The candidate in row 9 is rejected, so 2313 appears twice before the short last row adds
    // 2569.
    level.put(9, 30, "ABCD").put(10, 30, "EFGH");  // the third row would lie past the end
    cases.push_back({"BlockRunningPastTheEndIsLeftAlone", level.bytes, kLibrary, "D1",
                     line("D1.org", {9, 265, 521, 777, 1033, 1289, 1545, 1801, 2057, 2313, 2313, 2569}, false),
                     level.bytes});
  }
  {
    Level level(size);
    // Columns 97 to 100 are the last four bytes of the file: a match may end on the final byte.
    level.put(10, 97, "ABCD");
    Level expected = level;
    expected.put(10, 97, "abcd");
    cases.push_back({"OneRowBlockInTheLastShortRow", level.bytes,
                     textureEntry("D1.org", {"ABCD"}) + textureEntry("D1.mod", {"abcd"}), "D1",
                     line("D1.org", everyRow(size), true), expected.bytes});
  }
  // The pattern's first row is there, but at offset 0. The scan starts at position 9, past these
  // seven bytes, and makes one pass over an empty row.
  cases.push_back({"LevelUnderNineBytes", "ABCDEFG", kLibrary, "D1", line("D1.org", {9}, false), "ABCDEFG"});
  cases.push_back({"HeaderRowCountsDiffer", Level(size).block(0, 1, kOrg).bytes,
                   rawTextureEntry("D1.org", 256, 32, "x") + rawTextureEntry("D1.mod", 256, 16, "y"), "D1",
                   "Ricerca di D1.orgIntestazione File Sorgente diversi\r\n", Level(size).block(0, 1, kOrg).bytes});
  // The first header value divided by 8 is the row width: 32 and 39 both give 4, so the two
  // headers agree.
  cases.push_back({"Headers256And263AreEqual", Level(size).block(0, 1, kOrg).bytes,
                   rawTextureEntry("D1.org", 32, 3, "ABCDEFGHIJKL") + rawTextureEntry("D1.mod", 39, 3, "abcdefghijkl"),
                   "D1", line("D1.org", {9}, true), Level(size).block(0, 1, kMod).bytes});
  // Both 7 and -7 give width 0, as the division truncates toward zero. The empty pattern matches
  // at once, so the run reports success without changing a byte.
  cases.push_back({"RowLengthZeroSucceedsWithoutWriting", plain,
                   rawTextureEntry("D1.org", 7, 3, "") + rawTextureEntry("D1.mod", -7, 3, ""), "D1",
                   line("D1.org", {9}, true), plain});
  // The first pattern row is searched even with a row count of 0; it is found in row 2, and then
  // there is nothing to write.
  cases.push_back({"RowCountZeroSucceedsWithoutWriting", Level(size).put(2, 5, "ABCD").bytes,
                   rawTextureEntry("D1.org", 32, 0, "ABCD") + rawTextureEntry("D1.mod", 32, 0, "abcd"), "D1",
                   line("D1.org", {9, 265, 521}, true), Level(size).put(2, 5, "ABCD").bytes});
  cases.push_back({"RowLengthOver256IsNeverFound", plain,
                   rawTextureEntry("D1.org", 8 * 257, 1, ByteString(257, '0')) +
                       rawTextureEntry("D1.mod", 8 * 257, 1, ByteString(257, 'z')),
                   "D1", line("D1.org", everyRow(size), false), plain});
  {
    const ByteString level = Level(size).block(0, 1, kOrg).bytes;
    cases.push_back({"OrgEntryMissingStops", level, textureEntry("D1.mod", kMod), "D1", "Ricerca di D1.org", level,
                     failure::kStop});
    cases.push_back({"ModEntryMissingStops", level, textureEntry("D1.org", kOrg), "D1", "Ricerca di D1.org", level,
                     failure::kStop});
    // The .mod entry is absent too, yet the code is not kStop: the .org header is decoded before a
    // missing .mod entry can end the run.
    cases.push_back({"HeaderCutShortFailsWithFive", level, entryHead("D1.org", 9) + "\x20", "D1", "Ricerca di D1.org",
                     level, failure::kIllegalCall});
    // A first value of -8 gives width -1, which fails, unlike the -7 above that truncates to 0.
    cases.push_back({"NegativeRowLengthFailsWithFive", level,
                     rawTextureEntry("D1.org", -8, 1, "A") + rawTextureEntry("D1.mod", -8, 1, "a"), "D1",
                     "Ricerca di D1.org", level, failure::kIllegalCall});
  }
  {
    // R4L searches for R4.org and writes R4L.mod.
    const ByteString library =
        textureEntry("R4.org", kOrg) + textureEntry("R4.mod", {"1111", "2222", "3333"}) + textureEntry("R4L.mod", kMod);
    // R4.mod is a decoy: shortening the item for the .mod name as well would write its digits
    // instead of kMod.
    cases.push_back({"LongItemUsesItsFirstTwoBytesForOrg", Level(size).block(4, 9, kOrg).bytes, library, "R4L",
                     line("R4.org", {9, 265, 521, 777, 1033}, true), Level(size).block(4, 9, kMod).bytes});
  }
  {
    // The library ends inside the .org entry: its first row is empty although
    // its width is 4. Nothing matched, so nothing may be written.
    const ByteString library = textureEntry("D1.mod", kMod) + rawTextureEntry("D1.org", 32, 3, "");
    cases.push_back(
        {"OrgEntryCutShortMatchesNothing", plain, library, "D1", line("D1.org", everyRow(size), false), plain});
  }
  {
    // The second .org row is cut short by the end of the library.
    Level level(size);
    // The level holds the full EFGH below ABCD, but the pattern's second row is only EF, and two
    // bytes cannot match a width of four.
    level.put(0, 1, "ABCD").put(1, 1, "EF").put(1, 3, "GH");
    const ByteString library = textureEntry("D1.mod", kMod) + rawTextureEntry("D1.org", 32, 3, "ABCDEF");
    ScanCase c{"ShortLowerPatternRowRejectsTheCandidate", level.bytes, library, "D1", "", level.bytes};
    std::vector<std::int32_t> counters{9};
    // The values added here start with 9 themselves, so the 9 already in the list is the first
    // pass over row 0, the one that ended in the rejection.
    for (const auto value : everyRow(size)) counters.push_back(value);
    c.expectedOutput = line("D1.org", counters, false);
    cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, TextureScanTest, testing::ValuesIn(scanCases()),
                         [](const testing::TestParamInfo<ScanCase>& test) { return std::string(test.param.label); });

// What the patch says it did, for each kind of outcome.
struct OutcomeCase {
  const char* label;
  ByteString level;
  ByteString library;
  TextureOutcome::Result result;
  // Rows searched, counting a row again each time the scan resumes in it.
  int passes = 0;
  int rejected = 0;
  std::int32_t position = 0;  ///< 0: nothing found
  std::int64_t bytesWritten = 0;
  PatchVerdict verdict = {};
};

class TextureOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(TextureOutcomeTest, SaysWhatThePatchDid) {
  const OutcomeCase& c = GetParam();
  PatchFixture f;
  f.open(c.level, c.library);
  TextureOutcome outcome;
  ASSERT_EQ(f.run([&] { outcome = applyTexturePatch("D1", f.files(), f.console()); }), std::nullopt);
  EXPECT_EQ(outcome.stage, PatchStage::Done);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(outcome.passes, c.passes);
  EXPECT_EQ(outcome.rejected, c.rejected);
  EXPECT_EQ(outcome.found, c.position != 0);
  EXPECT_EQ(outcome.position, c.position);
  EXPECT_EQ(outcome.bytesWritten, c.bytesWritten);
  EXPECT_EQ(outcome.verdict, c.verdict);
  // The bytes it says it wrote are the bytes that changed, where it says.
  std::int64_t changed = 0;
  for (std::size_t i = 0; i < c.level.size(); ++i) changed += c.level[i] != f.level()[i];
  // Not an equality, because a written byte may equal the one it replaces and then does not count
  // as changed.
  EXPECT_LE(changed, outcome.bytesWritten);
  if (outcome.result != TextureOutcome::Result::Replaced) {
    EXPECT_EQ(f.level(), c.level);
  }
}

std::vector<OutcomeCase> outcomeCases() {
  using R = TextureOutcome::Result;
  const std::size_t size = 8 + 256 * 10 + 100;
  const std::int32_t rows = static_cast<std::int32_t>(everyRow(size).size());
  const ByteString plain = Level(size).bytes;
  std::vector<OutcomeCase> cases;
  cases.push_back({"Replaced", Level(size).block(2, 7, kOrg).bytes, kLibrary, R::Replaced, 3, 0, 9 + 512 + 6, 12});
  {
    Level level(size);
    level.put(1, 40, "ABCD").put(2, 40, "XXXX").block(1, 100, kOrg);
    cases.push_back({"ReplacedAfterARejectedCandidate", level.bytes, kLibrary, R::Replaced, 3, 1, 9 + 256 + 99, 12});
  }
  cases.push_back({"NotReplaced", plain, kLibrary, R::NotReplaced, rows});
  {
    Level level(size);
    level.put(4, 1, "ABCD").put(4, 50, "ABCD");
    cases.push_back({"NotReplacedAfterRejections", level.bytes, kLibrary, R::NotReplaced, rows + 2, 2});
  }
  cases.push_back({"HeadersDiffer", plain,
                   rawTextureEntry("D1.org", 32, 3, "x") + rawTextureEntry("D1.mod", 32, 2, "y"), R::HeadersDiffer});
  cases.push_back({"NeverWhenRowsAreWiderThanALevelRow",
                   plain,
                   rawTextureEntry("D1.org", 8 * 257, 1, ByteString(257, 'a')) +
                       rawTextureEntry("D1.mod", 8 * 257, 1, ByteString(257, 'b')),
                   R::NeverApplicable,
                   rows,
                   0,
                   0,
                   0,
                   {NeverWrites::RowLongerThanLevelRow, {}}});
  {
    // The widest block there is: whole level rows.
    ByteString upper(256, 'A');
    ByteString lower(256, 'B');
    for (std::size_t i = 0; i < 256; ++i) upper[i] = static_cast<char>('A' + i % 26);
    const std::vector<ByteString> org{upper, lower};
    const std::vector<ByteString> mod{ByteString(256, 'x'), ByteString(256, 'y')};
    cases.push_back({"RowsExactlyALevelRowWide", Level(size).block(2, 1, org).bytes,
                     textureEntry("D1.org", org) + textureEntry("D1.mod", mod), R::Replaced, 3, 0, 9 + 512, 512});
  }
  // The never-write verdict says nothing of the .mod rows: nothing is written.
  cases.push_back({"NeverWhenWiderThanALevelRowHasNoNoteOnShortModRows",
                   plain,
                   rawTextureEntry("D1.org", 8 * 257, 1, ByteString(257, 'a')) +
                       rawTextureEntry("D1.mod", 8 * 257, 1, ByteString(10, 'b')),
                   R::NeverApplicable,
                   rows,
                   0,
                   0,
                   0,
                   {NeverWrites::RowLongerThanLevelRow, {}}});
  cases.push_back({"NeverWhenThereIsNothingToReplace",
                   plain,
                   rawTextureEntry("D1.org", 0, 3, "") + rawTextureEntry("D1.mod", 0, 3, ""),
                   R::NeverApplicable,
                   1,
                   0,
                   9,
                   0,
                   {NeverWrites::NothingToReplace, {}}});
  cases.push_back({"NeverWhenTheOrgRowsAreCutShort",
                   Level(size).block(0, 1, kOrg).bytes,
                   textureEntry("D1.mod", kMod) + rawTextureEntry("D1.org", 32, 3, "ABCDEFGH"),
                   R::NeverApplicable,
                   rows + 1,
                   1,
                   0,
                   0,
                   {NeverWrites::OrgRowsCutShort, {}}});
  cases.push_back({"NeverWhenTheOrgRowsLackTheirLastByte",
                   Level(size).block(0, 1, kOrg).bytes,
                   textureEntry("D1.mod", kMod) + rawTextureEntry("D1.org", 32, 3, "ABCDEFGHIJK"),
                   R::NeverApplicable,
                   rows + 1,
                   1,
                   0,
                   0,
                   {NeverWrites::OrgRowsCutShort, {}}});
  // The .org rows are the last bytes of the library, and all there.
  cases.push_back({"OrgRowsEndingWithTheLibraryAreWhole", Level(size).block(0, 1, kOrg).bytes,
                   textureEntry("D1.mod", kMod) + textureEntry("D1.org", kOrg), R::Replaced, 1, 0, 9, 12});
  cases.push_back({"ModRowsCutShortWriteWhatTheyHold",
                   Level(size).block(0, 1, kOrg).bytes,
                   textureEntry("D1.org", kOrg) + rawTextureEntry("D1.mod", 32, 3, "abcdef"),
                   R::Replaced,
                   1,
                   0,
                   9,
                   6,
                   {std::nullopt, {PatchNote::ModRowsCutShort}}});
  cases.push_back({"FirstValuesThatDifferButAgree",
                   Level(size).block(0, 1, kOrg).bytes,
                   rawTextureEntry("D1.org", 32, 3, "ABCDEFGHIJKL") + rawTextureEntry("D1.mod", 39, 3, "abcdefghijkl"),
                   R::Replaced,
                   1,
                   0,
                   9,
                   12,
                   {std::nullopt, {PatchNote::FirstValuesDiffer}}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, TextureOutcomeTest, testing::ValuesIn(outcomeCases()),
                         [](const testing::TestParamInfo<OutcomeCase>& test) { return std::string(test.param.label); });

TEST(TextureOutcome, NamesThePlaceOnTheTexturePages) {
  PatchFixture f;
  Level level(8 + 65536 * 2);
  level.block(256 + 17, 31, kOrg);  // page 1, row 17, column 31
  f.open(level.bytes, kLibrary);
  TextureOutcome outcome;
  ASSERT_EQ(f.run([&] { outcome = applyTexturePatch("D1", f.files(), f.console()); }), std::nullopt);
  // A page is 256 rows of 256 bytes, so level row 273 is row 17 of page 1. The place counts
  // columns from 0, which turns 31 into 30.
  EXPECT_EQ(outcome.place(), (levelformat::PagePlace{1, 30, 17}));
  EXPECT_EQ(outcome.width, 4);
  EXPECT_EQ(outcome.rows, 3);
  // The data starts at position 19, after the 18-byte head; the last value counts the library's
  // bytes from there to its end.
  EXPECT_EQ(outcome.org, (FoundEntry{"D1.org", 16, 19, static_cast<std::int64_t>(kLibrary.size()) - 18}));
}

TEST(TextureNames, FollowTheItem) {
  // The .org name uses at most two bytes of the item, the .mod name all of them.
  EXPECT_EQ(textureOrgName("D1"), "D1.org");
  EXPECT_EQ(textureModName("D1"), "D1.mod");
  EXPECT_EQ(textureOrgName("R4L"), "R4.org");
  EXPECT_EQ(textureModName("R4L"), "R4L.mod");
  EXPECT_EQ(textureOrgName("X"), "X.org");
}

struct SearchCase {
  ByteString row;
  ByteString pattern;
  int width;
  int start;
  int column;
};

class SearchRuleTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchRuleTest, FindsTheLowestColumnAtOrAfterStart) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(findInRow(c.row, c.pattern, c.width, c.start), c.column);
}

// Columns count from 1, and 0 means not found. An empty pattern of width 0 matches at the start
// column while that lies inside the row, so start 3 in xyz gives 3 and start 4 gives 0. A pattern
// shorter than its width never matches, even where its bytes occur.
INSTANTIATE_TEST_SUITE_P(Table, SearchRuleTest,
                         testing::Values(SearchCase{"", "AB", 2, 1, 0}, SearchCase{"", "", 0, 1, 0},
                                         SearchCase{"xyz", "", 0, 1, 1}, SearchCase{"xyz", "", 0, 3, 3},
                                         SearchCase{"xyz", "", 0, 4, 0}, SearchCase{"xABxAB", "AB", 2, 1, 2},
                                         SearchCase{"xABxAB", "AB", 2, 3, 5}, SearchCase{"xABxAB", "AB", 2, 6, 0},
                                         SearchCase{"xABxAB", "AB", 2, 9, 0}, SearchCase{"ABC", "ABCD", 4, 1, 0},
                                         SearchCase{"xA", "A", 2, 1, 0}, SearchCase{"xyz", "", 3, 1, 0}));

// The scan written out plainly, pass by pass: the counter of every pass
// (a candidate turned down is a pass of its own, on the same row) and the
// place of the first full match. `org` is the block as the library holds
// it, cut short where the library ends.
struct PlainScan {
  std::vector<std::int32_t> counters;
  int rejected = 0;
  std::optional<std::size_t> match;  // 0-based offset
};

PlainScan plainScan(ByteView level, ByteView org, std::size_t width, int rows) {
  const auto patternRow = [&](int k) {
    const std::size_t at = static_cast<std::size_t>(k) * width;
    return at < org.size() ? org.substr(at, width) : ByteView();
  };
  PlainScan scan;
  for (std::size_t rowStart = 8;; rowStart += 256) {
    const ByteView row = rowStart < level.size() ? level.substr(rowStart, 256) : ByteView();
    for (std::size_t from = 0;;) {
      scan.counters.push_back(static_cast<std::int32_t>(rowStart + 1));
      const std::size_t at = patternRow(0).size() == width ? row.find(patternRow(0), from) : ByteView::npos;
      if (at == ByteView::npos) break;
      bool whole = true;
      for (int k = 1; whole && k < rows; ++k) {
        const std::size_t below = rowStart + 256 * static_cast<std::size_t>(k) + at;
        whole = patternRow(k).size() == width && below + width <= level.size() &&
                level.substr(below, width) == patternRow(k);
      }
      if (whole) {
        scan.match = rowStart + at;
        return scan;
      }
      ++scan.rejected;
      from = at + 1;
    }
    if (row.size() < 256) return scan;  // the last row: the scan ends with it
  }
}

struct RandomScan {
  const char* what;
  unsigned seed;
  std::size_t levelBytes;  // about this many
  int rounds;
  unsigned alphabet = 3;      // the level's bytes are the first letters; 3 or fewer: uniform areas too
  std::size_t cutAcross = 0;  // an offset the block's rows stand across (0: anywhere)
};

class RandomScans : public testing::TestWithParam<RandomScan> {};

// Levels of a few bytes in runs and uniform areas, blocks cut from them (so
// their first rows stand in many places, and candidates are turned down at
// every lower row), some altered below, some cut short by the end of the
// library: the patch prints and writes what the plain scan says, whether
// the reads are served from the cache (rows compared where they lie in its
// blocks, and read one by one where they stand across a block's end) or
// each goes to the host.
TEST_P(RandomScans, AgreeWithThePlainScan) {
  const RandomScan& c = GetParam();
  std::mt19937 random(c.seed);
  for (int round = 0; round < c.rounds; ++round) {
    ByteString level = "\x20\0\0\0\x01\0\0\0";
    level.resize(8);
    const std::size_t length = 8 + c.levelBytes - 128 + random() % 256;
    while (level.size() < length) {
      const bool uniform = random() % 4 == 0 && c.alphabet <= 3;
      const char byte = static_cast<char>('A' + random() % c.alphabet);
      const std::size_t run = uniform ? 64 + random() % 1024 : 1 + random() % 3;
      level.append(run, byte);
    }
    level.resize(length);
    const std::size_t width = 1 + random() % 12;
    const int rows = 1 + static_cast<int>(random() % 5);
    std::vector<ByteString> org;
    std::size_t at = 8 + random() % (level.size() - 8);
    if (c.cutAcross != 0) {
      // One of the block's rows stands in the level row that holds the
      // offset, and across the offset.
      const std::size_t acrossRow = 8 + (c.cutAcross - 8) / 256 * 256;
      const std::size_t before = c.cutAcross - acrossRow;
      const auto acrossAt = [&] {
        return acrossRow - 256 * (random() % static_cast<unsigned>(rows)) + std::max(before + 1, width) - width +
               random() % std::min<std::size_t>(width, 256 - before);
      };
      at = acrossAt();
      // Its first row again where the rows below stand across the offset
      // too, for candidates to be turned down there.
      const ByteString first = level.substr(at, width);
      for (int copy = 0; copy < 4; ++copy) level.replace(acrossAt(), width, first);
    }
    for (int k = 0; k < rows; ++k) {
      const std::size_t from = at + 256 * static_cast<std::size_t>(k);
      ByteString row = from < level.size() ? level.substr(from, width) : ByteString();
      row.resize(width, 'A');
      org.push_back(row);
    }
    if (random() % 3 == 0) org[random() % org.size()][random() % width] = 'B';
    std::vector<ByteString> mod = org;
    for (ByteString& row : mod) {
      for (char& byte : row) byte = static_cast<char>(byte + 0x20);
    }
    // The .org entry last, so that cutting the library cuts its block.
    ByteString library = textureEntry("D1.mod", mod) + textureEntry("D1.org", org);
    if (random() % 6 == 0) library.resize(library.size() - 1 - random() % (width * static_cast<std::size_t>(rows)));
    const ByteView orgBlock = ByteView(library).substr(textureEntry("D1.mod", mod).size() + 22);

    const PlainScan plain = plainScan(level, orgBlock, width, rows);
    const ByteString expectedOutput = line("D1.org", plain.counters, plain.match.has_value());
    ByteString expectedLevel = level;
    if (plain.match) {
      for (int k = 0; k < rows; ++k) {
        expectedLevel.replace(*plain.match + 256 * static_cast<std::size_t>(k), width,
                              mod[static_cast<std::size_t>(k)]);
      }
    }
    for (const auto caching : {BinaryFile::Caching::On, BinaryFile::Caching::Off}) {
      PatchFixture f;
      f.open(level, library, caching);
      TextureOutcome outcome;
      ASSERT_EQ(f.run([&] { applyTexturePatch("D1", f.files(), f.console(), outcome); }), std::nullopt);
      EXPECT_EQ(outcome.passes, static_cast<int>(plain.counters.size()));
      EXPECT_EQ(outcome.rejected, plain.rejected);
      ASSERT_EQ(f.output(), expectedOutput)
          << "round " << round << (caching == BinaryFile::Caching::On ? "" : ", uncached");
      ASSERT_EQ(f.level(), expectedLevel) << "round " << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texture, RandomScans,
                         testing::Values(RandomScan{"SmallLevels", 1, 2048, 300},
                                         RandomScan{"PagesOfLevel", 2, 65536, 20},
                                         // The cache's blocks are 1 MiB.
                                         RandomScan{"AcrossACacheBlocksEnd", 3, 1024 * 1024 + 2048, 8, 8, 1024 * 1024}),
                         [](const testing::TestParamInfo<RandomScan>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace greltix::test
