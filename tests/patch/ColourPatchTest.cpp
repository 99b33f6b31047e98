// SPDX-License-Identifier: MIT
#include "patch/ColourPatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/LibraryBytes.h"
#include "support/PatchFixture.h"

namespace greltix::test {
namespace {

/// Level bytes of a background that holds no pattern byte (patterns use letters).
ByteString background(std::size_t length) {
  ByteString bytes(length, '0');
  // The digits run from '0' to '8' and start again every 9 bytes, so a block that lands at the
  // wrong place shows up when whole levels are compared.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('0' + i % 9);
  return bytes;
}

// Works on its own copy of the level, with position 1-based as the patch reports it: position 1
// becomes offset 0. The data must fit before the end, or the level would grow.
ByteString placed(ByteString level, std::size_t position, ByteView data) {
  level.replace(position - 1, data.size(), data);
  return level;
}

// The letters repeat every 26 bytes. Starting from 'a' gives the same bytes as lower() of the run
// that starts from 'A', which is how the long .mod blocks are made.
ByteString letters(std::size_t count, char first = 'A') {
  ByteString out(count, first);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char>(first + i % 26);
  return out;
}

// Turns a pattern into a replacement of equal length that differs from it in each letter, so a
// write that is missing or partial cannot go unnoticed.
ByteString lower(ByteView text) {
  ByteString out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; });
  return out;
}

const ByteString kDone = "Sostituzione del colore color1 sostituzione eseguita\r\n";
const ByteString kNotDone = "Sostituzione del colore color1 sostituzione NON eseguita\r\n";
// The opening text that both lines above share. A run that fails has printed this much and no line
// end.
const ByteString kStopped = "Sostituzione del colore color1 ";

struct ColourCase {
  const char* label;
  ByteString level;
  ByteString library;
  ByteString expectedOutput;
  ByteString expectedLevel;
  // Left out, it means that the run is expected to end normally, whether or not anything was
  // replaced.
  std::optional<std::uint16_t> failure = std::nullopt;
};

class ColourPatchTest : public testing::TestWithParam<ColourCase> {};

// The level is compared in full even when a failure is expected, so a case that stops also proves
// that nothing was written before the stop.
TEST_P(ColourPatchTest, OverwritesTheFirstOccurrenceFoundInAWindow) {
  const ColourCase& c = GetParam();
  PatchFixture f;
  f.open(c.level, c.library);
  EXPECT_EQ(f.run([&] { applyColourPatch("color1", f.files(), f.console()); }), c.failure);
  EXPECT_EQ(f.output(), c.expectedOutput);
  EXPECT_EQ(f.level(), c.expectedLevel);
}

// The .mod entry comes last, so the library ends with its data. Cases that need bytes after it, or
// a .org cut short, build their library by hand.
ByteString entries(ByteView org, ByteView mod) {
  return colourEntry("color1.org", org) + colourEntry("color1.mod", mod);
}

std::vector<ColourCase> colourCases() {
  // Windows are 1000 bytes and start 800 apart, so these 3000 bytes are covered by positions
  // 1-1000, 801-1800, 1601-2600 and 2401-3000.
  const ByteString level = background(3000);
  const ByteString p16 = letters(16);
  const ByteString m16 = lower(p16);
  const ByteString p201 = letters(201);
  const ByteString p202 = letters(202);
  std::vector<ColourCase> cases;
  cases.push_back({"AtPositionOne", placed(level, 1, p16), entries(p16, m16), kDone, placed(level, 1, m16)});
  // Positions 800 to 1000: the last byte of the pattern is the last byte of the first window.
  cases.push_back({"Pattern201At800InTheFirstWindow", placed(level, 800, p201), entries(p201, lower(p201)), kDone,
                   placed(level, 800, lower(p201))});
  // One further on, the pattern ends at 1001, outside the first window, but begins exactly where
  // the second one does. With an overlap of 200 bytes, 201 is the longest pattern that fits a
  // window wherever it lies.
  cases.push_back({"Pattern201At801InTheSecondWindow", placed(level, 801, p201), entries(p201, lower(p201)), kDone,
                   placed(level, 801, lower(p201))});
  // Positions 800 to 1001: the first window lacks the last byte and the second, from 801, lacks
  // the first. The pattern is in the level and is still not replaced.
  cases.push_back({"Pattern202At800IsPassedOver", placed(level, 800, p202), entries(p202, lower(p202)), kNotDone,
                   placed(level, 800, p202)});
  cases.push_back({"PatternOver1000NeverFound", placed(level, 1, letters(1001)),
                   entries(letters(1001), letters(1001, 'a')), kNotDone, placed(level, 1, letters(1001))});
  {
    const ByteString twice = placed(placed(level, 1500, p16), 2500, p16);
    // Position 1500 is met in the second window and 2500 in the fourth. The expected level is
    // built from the one with both, so the later occurrence must stay as it was.
    cases.push_back({"OnlyTheFirstOfTwo", twice, entries(p16, m16), kDone, placed(twice, 1500, m16)});
  }
  // Positions 2985 to 3000, found in the fourth window although only 600 bytes are left for it.
  cases.push_back(
      {"AtTheVeryEnd", placed(level, 3000 - 15, p16), entries(p16, m16), kDone, placed(level, 3000 - 15, m16)});
  cases.push_back({"CaseSensitiveInTheLevel", placed(level, 10, lower(p16)), entries(p16, m16), kNotDone,
                   placed(level, 10, lower(p16))});
  {
    // The .mod entry holds 4 bytes, the count is 16: the library bytes after it complete it.
    const ByteString library = colourEntry("color1.org", p16) + colourEntry("color1.mod", "wxyz") + "0123456789ABCDEF";
    // 4 bytes of the entry and 12 of those behind it make up the 16.
    cases.push_back({"ShortModCompletedByTheBytesAfterIt", placed(level, 100, p16), library, kDone,
                     placed(level, 100, "wxyz0123456789AB")});
  }
  {
    // The library ends two bytes into the .mod data: only those are written.
    const ByteString library = colourEntry("color1.org", p16) + entryHead("color1.mod", 16) + "qr";
    // The first two letters become "qr" and the other 14 of the pattern stay. The output still
    // reports a replacement.
    cases.push_back({"LibraryEndingEarlyWritesOnlyWhatItHas", placed(level, 100, p16), library, kDone,
                     placed(placed(level, 100, p16), 100, "qr")});
  }
  {
    // The .org data are cut short by the end of the library: nothing was matched in full.
    const ByteString library = colourEntry("color1.mod", m16) + entryHead("color1.org", 16) + p16.substr(0, 5);
    // The level does begin with the 5 bytes that the library has, so a search for the shortened
    // pattern would find them and write.
    cases.push_back({"OrgCutShortWritesNothing", placed(level, 1, p16), library, kNotDone, placed(level, 1, p16)});
  }
  {
    // A length field of 0x10000 is present but its count (the low 16 bits) is 0.
    const ByteString library = entryHead("color1.org", 0x10000) + p16 + colourEntry("color1.mod", m16);
    cases.push_back({"CountZeroWritesNothing", placed(level, 1, p16), library, kNotDone, placed(level, 1, p16)});
  }
  {
    // Only the low 16 bits count: 0x10010 is 16.
    const ByteString library = entryHead("color1.org", 0x10010) + p16 + colourEntry("color1.mod", m16);
    // 0x10010 is 65552, far longer than the level, so using the whole field could not give this
    // result.
    cases.push_back({"CountIsTheLowSixteenBits", placed(level, 7, p16), library, kDone, placed(level, 7, m16)});
  }
  {
    // Only a length field of 0 means absent: negative ones name entries too,
    // and the count is the low 16 bits of 0xFFFF0010, 16.
    const ByteString library =
        entryHead("color1.org", static_cast<std::int32_t>(0xFFFF0010u)) + p16 + entryHead("color1.mod", -1) + m16;
    // The .mod length of -1 does not limit the write: the number of bytes comes from the .org
    // entry alone.
    cases.push_back({"NegativeLengthFieldsArePresent", placed(level, 9, p16), library, kDone, placed(level, 9, m16)});
  }
  // 0x8000 is -32768 as a signed 16-bit count. Unlike a count of 0, which ends with the "NON
  // eseguita" line, this one fails after the opening text.
  cases.push_back({"NegativeCountFailsWithFive", placed(level, 1, p16),
                   entryHead("color1.org", 0x8000) + p16 + colourEntry("color1.mod", m16), kStopped,
                   placed(level, 1, p16), failure::kIllegalCall});
  cases.push_back({"OrgMissingStops", placed(level, 1, p16), colourEntry("color1.mod", m16), kStopped,
                   placed(level, 1, p16), failure::kStop});
  // The pattern is in the level and the .org entry is whole, yet the missing replacement stops the
  // run before the closing text.
  cases.push_back({"ModMissingStops", placed(level, 1, p16), colourEntry("color1.org", p16), kStopped,
                   placed(level, 1, p16), failure::kStop});
  // The 16 replacement bytes do follow the header, but a length field of 0 makes the entry count
  // as absent.
  cases.push_back({"ModLengthZeroStops", placed(level, 1, p16),
                   colourEntry("color1.org", p16) + entryHead("color1.mod", 0) + m16, kStopped, placed(level, 1, p16),
                   failure::kStop});
  return cases;
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ColourPatchTest, testing::ValuesIn(colourCases()),
                         [](const testing::TestParamInfo<ColourCase>& test) { return std::string(test.param.label); });

// What the patch says it did, for each kind of outcome.
struct OutcomeCase {
  const char* label;
  ByteString level;
  ByteString library;
  ColourOutcome::Result result;
  // The low 16 bits of the .org length field, reported even when the library holds fewer pattern
  // bytes.
  std::int16_t count = 0;
  // Windows searched, counting the one with the match; 0 when the pattern is unusable and no
  // search begins.
  int windows = 0;
  std::int32_t position = 0;  ///< 0: nothing written
  std::int64_t bytesWritten = 0;
  // Empty when there is neither a reason why the patch can never write nor a note about the
  // entries.
  PatchVerdict verdict = {};
};

class ColourOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(ColourOutcomeTest, SaysWhatThePatchDid) {
  const OutcomeCase& c = GetParam();
  PatchFixture f;
  f.open(c.level, c.library);
  ColourOutcome outcome;
  // An assertion, because after a failed run the outcome would not have been assigned and the
  // checks below would mean nothing.
  ASSERT_EQ(f.run([&] { outcome = applyColourPatch("color1", f.files(), f.console()); }), std::nullopt);
  EXPECT_EQ(outcome.stage, PatchStage::Done);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(outcome.count, c.count);
  EXPECT_EQ(outcome.windows, c.windows);
  EXPECT_EQ(outcome.position, c.position);
  EXPECT_EQ(outcome.bytesWritten, c.bytesWritten);
  EXPECT_EQ(outcome.verdict, c.verdict);
  // With a write, only the bytes before the position are compared here; what was written is
  // checked by the whole-level comparison in ColourPatchTest.
  if (c.position != 0) {
    EXPECT_EQ(f.level().substr(0, static_cast<std::size_t>(c.position - 1)),
              c.level.substr(0, static_cast<std::size_t>(c.position - 1)));
  } else {
    EXPECT_EQ(f.level(), c.level);
  }
}

std::vector<OutcomeCase> outcomeCases() {
  using R = ColourOutcome::Result;
  const ByteString level = background(3000);
  const ByteString p16 = letters(16);
  const ByteString m16 = lower(p16);
  std::vector<OutcomeCase> cases;
  cases.push_back(
      {"ReplacedInTheSecondWindow", placed(level, 1500, p16), entries(p16, m16), R::Replaced, 16, 2, 1500, 16});
  // The windows start at offsets 0, 800, 1600 and 2400, and the fourth reaches the end of the
  // level.
  cases.push_back({"NotReplacedAfterEveryWindow", level, entries(p16, m16), R::NotReplaced, 16, 4});
  // A verdict can carry a reason and a note together: the count is 0, and it is 0 because only the
  // low bits of 0x10000 were taken.
  cases.push_back({"NeverWithACountOfZero",
                   level,
                   entryHead("color1.org", 0x10000) + p16 + colourEntry("color1.mod", m16),
                   R::NeverApplicable,
                   0,
                   0,
                   0,
                   0,
                   {NeverWrites::CountZero, {PatchNote::CountFromLowBits}}});
  cases.push_back({"NeverWithThePatternCutShort",
                   placed(level, 1, p16),
                   colourEntry("color1.mod", m16) + entryHead("color1.org", 16) + p16.substr(0, 5),
                   R::NeverApplicable,
                   16,
                   0,
                   0,
                   0,
                   {NeverWrites::PatternCutShort, {}}});
  // Unlike the two cases above, the pattern is complete, so all 4 windows are searched although
  // none can hold 1001 bytes.
  cases.push_back({"NeverWithAPatternLongerThanAWindow",
                   placed(level, 1, letters(1001)),
                   entries(letters(1001), letters(1001, 'a')),
                   R::NeverApplicable,
                   1001,
                   4,
                   0,
                   0,
                   {NeverWrites::PatternLongerThanWindow, {}}});
  cases.push_back({"APatternOf201IsNeverMissed", placed(level, 100, letters(201)),
                   entries(letters(201), letters(201, 'a')), R::Replaced, 201, 1, 100, 201});
  // Positions 801 to 1800 are exactly the second window. One place earlier or later, no window
  // would hold all 1000 bytes, hence the note on a successful replacement.
  cases.push_back({"APatternAWindowLongIsFound",
                   placed(level, 801, letters(1000)),
                   entries(letters(1000), letters(1000, 'a')),
                   R::Replaced,
                   1000,
                   2,
                   801,
                   1000,
                   {std::nullopt, {PatchNote::MissedAcrossWindows}}});
  // The note depends on the length, not on this level: the pattern is found at 100, but 202 bytes
  // could straddle two windows elsewhere.
  cases.push_back({"ALongPatternMayBeMissed",
                   placed(level, 100, letters(202)),
                   entries(letters(202), letters(202, 'a')),
                   R::Replaced,
                   202,
                   1,
                   100,
                   202,
                   {std::nullopt, {PatchNote::MissedAcrossWindows}}});
  // The 20 dots give the library enough bytes to complete the count, so 16 are written and the
  // note concerns the entry's own length.
  cases.push_back({"ModShorterThanTheCount",
                   placed(level, 100, p16),
                   colourEntry("color1.org", p16) + colourEntry("color1.mod", "wxyz") + ByteString(20, '.'),
                   R::Replaced,
                   16,
                   1,
                   100,
                   16,
                   {std::nullopt, {PatchNote::ModShorterThanCount}}});
  // The entry holds 20 bytes and the count is 16, so "more" is not written.
  cases.push_back({"ModLongerThanTheCount",
                   placed(level, 100, p16),
                   entries(p16, m16 + "more"),
                   R::Replaced,
                   16,
                   1,
                   100,
                   16,
                   {std::nullopt, {PatchNote::ModLongerThanCount}}});
  // The count stays 16 while bytesWritten is 2, the bytes the library really had.
  cases.push_back({"ModCutShortByTheLibrary",
                   placed(level, 100, p16),
                   colourEntry("color1.org", p16) + entryHead("color1.mod", 16) + "qr",
                   R::Replaced,
                   16,
                   1,
                   100,
                   2,
                   {std::nullopt, {PatchNote::ModCutShortByLibraryEnd}}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ColourOutcomeTest, testing::ValuesIn(outcomeCases()),
                         [](const testing::TestParamInfo<OutcomeCase>& test) { return std::string(test.param.label); });

struct WindowCase {
  std::size_t levelLength;
  // Each read is a handle, an offset and the length asked for, which stays 1000 even where the
  // level has fewer bytes left.
  std::vector<MemoryHostFiles::Read> levelReads;
};

class ColourWindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(ColourWindowTest, ReadsWindowsOf1000SteppedBy800) {
  PatchFixture f;
  // Caching is off so that the host sees each read as the patch makes it. The pattern "ZZZZ" is
  // not in the background, so no match ends the search early.
  f.open(background(GetParam().levelLength), entries("ZZZZ", "zzzz"), BinaryFile::Caching::Off);
  f.run([&] { applyColourPatch("color1", f.files(), f.console()); });
  std::vector<MemoryHostFiles::Read> levelReads;
  for (const auto& read : f.host().reads) {
    // Handle 0 is the level; the library's reads are left out.
    if (read.handle == 0) levelReads.push_back(read);
  }
  EXPECT_EQ(levelReads, GetParam().levelReads);
  EXPECT_EQ(f.output(), kNotDone);
}

// A window that comes back short ends the search. 999 bytes need one read, but 1000 fill the first
// window, so a second at 800 must find the end. 1800 bytes fill two windows and need a third at
// 1600, which gets 200. An empty level is still read once.
INSTANTIATE_TEST_SUITE_P(Table, ColourWindowTest,
                         testing::Values(WindowCase{999, {{0, 0, 1000}}},
                                         WindowCase{1000, {{0, 0, 1000}, {0, 800, 1000}}},
                                         WindowCase{1800, {{0, 0, 1000}, {0, 800, 1000}, {0, 1600, 1000}}},
                                         WindowCase{0, {{0, 0, 1000}}}));

}  // namespace
}  // namespace greltix::test
