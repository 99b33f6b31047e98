// SPDX-License-Identifier: MIT
// Whole runs of a modification set with standard output redirected: the
// exact bytes printed for every item, in the order of the set, and the exact
// level file afterwards. The levels are built here with every block planted
// at a known place, so the expected counters and the expected level follow
// from the plan alone; the bundled sample is run as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/FailureReports.h"
#include "support/LibraryBytes.h"
#include "support/PlainSearches.h"
#include "support/ProcessRunner.h"
#include "support/SampleFiles.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

constexpr std::size_t kLevelHeader = 8;
constexpr std::size_t kRowLength = 256;

// ---------------------------------------------------------------------------
// What the program prints.

const ByteString kReplaced = "sostituzione eseguita";
const ByteString kNotReplaced = "sostituzione NON eseguita";
const ByteString kHeadersDiffer = "Intestazione File Sorgente diversi";

/// A progress counter value as the redirected output receives it.
ByteString counterLine(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::string(digits.size() < 8 ? 8 - digits.size() : 0, ' ') + digits + "\r\n";
}

/// The file position (1-based) where level row `row` begins.
std::int64_t rowPosition(int row) {
  return static_cast<std::int64_t>(kLevelHeader + 1 + kRowLength * static_cast<std::size_t>(row));
}

std::string orgName(const std::string& item) { return item.substr(0, 2) + ".org"; }
std::string modName(const std::string& item) { return item + ".mod"; }

/// Where two byte strings part, for a readable failure on level bytes.
std::string describeDifference(const ByteString& actual, const ByteString& expected) {
  if (actual == expected) return "";
  const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(differ.first - actual.begin());
  std::string text = std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size()) +
                     "; first difference at offset " + std::to_string(offset);
  if (offset >= kLevelHeader) {
    text += " (level row " + std::to_string((offset - kLevelHeader) / kRowLength) + ", column " +
            std::to_string((offset - kLevelHeader) % kRowLength + 1) + ")";
  }
  return text;
}

// ---------------------------------------------------------------------------
// The sets, as the user knows them.

const Names kTotale = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                       "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"};
const Names kParziale = {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"};
const Names kSotto = {"D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4"};
const Names kLunghi = {"R4L", "R5L", "R6L", "R7L"};
const Names kGym = {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"};

// ---------------------------------------------------------------------------
// The planned level and library.
//
// Texture item i of a set has its block in a band of columns of its own, at
// level row i % 4, 4 or 6 bytes wide and 1 to 3 rows high. Every block row
// starts with two bytes of the item and "o" (for .org) or "m" (for .mod), and
// the rest of the level is '.', so no block row occurs anywhere but where it
// was planted. The third item also has its first row alone in the row above
// its block, a candidate the scan must reject. Colours lie in a row of their
// own below the blocks.

constexpr int kLevelRows = 8;
constexpr int kColourRow = 6;
constexpr std::size_t kRejectedItem = 2;
constexpr int kRejectedColumn = 241;

struct Placement {
  int row;
  int column;
  std::size_t width;
  int height;
};

Placement placementOf(std::size_t index) {
  return {static_cast<int>(index % 4), 1 + 8 * static_cast<int>(index), 4 + 2 * (index % 2),
          1 + static_cast<int>(index % 3)};
}

std::vector<ByteString> orgRows(const std::string& item, const Placement& at) {
  std::vector<ByteString> rows;
  for (int k = 0; k < at.height; ++k) {
    rows.push_back(item.substr(0, 2) + "o" + static_cast<char>('a' + k) +
                   ByteString(at.width - 4, static_cast<char>(0x80 + k)));
  }
  return rows;
}

/// The replacement rows, told apart by the item's last two bytes, so that
/// R4L writes other bytes than R4 would.
std::vector<ByteString> modRows(const std::string& item, const Placement& at, int height) {
  std::vector<ByteString> rows;
  for (int k = 0; k < height; ++k) {
    rows.push_back(item.substr(item.size() - 2) + "m" + static_cast<char>('a' + k) +
                   ByteString(at.width - 4, static_cast<char>(0xC0 + k)));
  }
  return rows;
}

int colourColumn(std::size_t index) { return 10 + 40 * static_cast<int>(index); }
ByteString colourOrg(const std::string& name) { return name + ":original"; }
ByteString colourMod(const std::string& name) { return foldLetters(name) + "-replaced"; }

struct RunCase {
  const char* name = "";
  std::string option = "";
  Names textures = {};
  Names colours = {};
  Names missingOrgEntries = {};  // texture items whose .org entry the library lacks
  Names differingHeaders = {};   // texture items whose .mod entry has one row more
  Names absentFromLevel = {};    // texture items and colours not planted in the level
  /// The library also holds, in front, a .mod entry under the first two bytes
  /// of every longer item, with bytes of its own.
  bool shortModNamesToo = false;
};

void PrintTo(const RunCase& run, std::ostream* out) { *out << run.name << " (" << run.option << ")"; }

bool holds(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void put(ByteString& level, int row, int column, ByteView bytes) {
  const std::size_t at =
      kLevelHeader + kRowLength * static_cast<std::size_t>(row) + static_cast<std::size_t>(column - 1);
  level.replace(at, bytes.size(), bytes);
}

ByteString plannedLevel(const RunCase& run) {
  ByteString level = "\x20\0\0\0\x01\0\0\0"s + ByteString(kRowLength * kLevelRows, '.');
  for (std::size_t i = 0; i < run.textures.size(); ++i) {
    const std::string& item = run.textures[i];
    const Placement at = placementOf(i);
    const std::vector<ByteString> rows = orgRows(item, at);
    if (!holds(run.absentFromLevel, item)) {
      for (int k = 0; k < at.height; ++k) put(level, at.row + k, at.column, rows[static_cast<std::size_t>(k)]);
    }
    if (i == kRejectedItem) put(level, at.row - 1, kRejectedColumn, rows.front());
  }
  for (std::size_t i = 0; i < run.colours.size(); ++i) {
    const std::string& name = run.colours[i];
    if (!holds(run.absentFromLevel, name)) put(level, kColourRow, colourColumn(i), colourOrg(name));
  }
  return level;
}

ByteString plannedLibrary(const RunCase& run) {
  ByteString library;
  for (std::size_t i = 0; i < run.textures.size(); ++i) {
    const std::string& item = run.textures[i];
    if (!holds(run.missingOrgEntries, item)) library += textureEntry(orgName(item), orgRows(item, placementOf(i)));
  }
  if (run.shortModNamesToo) {
    for (std::size_t i = 0; i < run.textures.size(); ++i) {
      const std::string shortName = run.textures[i].substr(0, 2);
      const Placement at = placementOf(i);
      if (shortName != run.textures[i]) library += textureEntry(modName(shortName), modRows(shortName, at, at.height));
    }
  }
  // The .mod entries in the other order, so that a lookup cannot lean on
  // entries following one another.
  for (std::size_t i = run.textures.size(); i-- > 0;) {
    const std::string& item = run.textures[i];
    const Placement at = placementOf(i);
    const int height = at.height + (holds(run.differingHeaders, item) ? 1 : 0);
    library += textureEntry(modName(item), modRows(item, at, height));
  }
  for (const std::string& name : run.colours) {
    library += colourEntry(name + ".org", colourOrg(name)) + colourEntry(name + ".mod", colourMod(name));
  }
  return library;
}

struct ExpectedRun {
  ByteString output;
  ByteString level;
};

/// What the run prints and leaves, item by item: a texture item counts every
/// level row from the first to the one holding its block (or one past the
/// last row when the block is absent), the row of the rejected candidate
/// twice, and its .mod rows land where its .org rows were planted.
ExpectedRun expectedRun(const RunCase& run) {
  ExpectedRun expected{"", plannedLevel(run)};
  for (std::size_t i = 0; i < run.textures.size(); ++i) {
    const std::string& item = run.textures[i];
    const Placement at = placementOf(i);
    expected.output += "Ricerca di " + orgName(item);
    if (holds(run.missingOrgEntries, item)) {
      expected.output += maskedStopReport();
      return expected;
    }
    if (holds(run.differingHeaders, item)) {
      expected.output += kHeadersDiffer + "\r\n";
      continue;
    }
    const bool found = !holds(run.absentFromLevel, item);
    const int lastRow = found ? at.row : kLevelRows;
    for (int row = 0; row <= lastRow; ++row) {
      expected.output += counterLine(rowPosition(row));
      if (i == kRejectedItem && row == at.row - 1) expected.output += counterLine(rowPosition(row));
    }
    if (found) {
      const std::vector<ByteString> rows = modRows(item, at, at.height);
      for (int k = 0; k < at.height; ++k) put(expected.level, at.row + k, at.column, rows[static_cast<std::size_t>(k)]);
    }
    expected.output += (found ? kReplaced : kNotReplaced) + "\r\n";
  }
  for (std::size_t i = 0; i < run.colours.size(); ++i) {
    const std::string& name = run.colours[i];
    const bool found = !holds(run.absentFromLevel, name);
    if (found) put(expected.level, kColourRow, colourColumn(i), colourMod(name));
    expected.output += "Sostituzione del colore " + name + " " + (found ? kReplaced : kNotReplaced) + "\r\n";
  }
  return expected;
}

// ---------------------------------------------------------------------------

class ModificationSetsTest : public testing::TestWithParam<RunCase> {
 protected:
  TempDir dir;
};

TEST_P(ModificationSetsTest, PrintsEveryItemInOrderAndLeavesTheExpectedLevel) {
  const RunCase& setRun = GetParam();
  const ByteString library = plannedLibrary(setRun);
  dir.writeFile("level.phd", plannedLevel(setRun));
  dir.writeFile("user.mod", library);
  const ExpectedRun expected = expectedRun(setRun);

  const ProcessResult result = runGreltix(dir.path(), {"level.phd", setRun.option});

  EXPECT_EQ(maskLocations(result.standardOutput), expected.output);
  EXPECT_EQ(describeDifference(dir.readFile("level.phd"), expected.level), "");
  EXPECT_EQ(dir.readFile("user.mod"), library);
  EXPECT_EQ(dir.listing(), (Names{"level.phd", "user.mod"}));
}

const auto caseName = [](const testing::TestParamInfo<RunCase>& test) { return std::string(test.param.name); };

INSTANTIATE_TEST_SUITE_P(
    EverySet, ModificationSetsTest,
    testing::Values(RunCase{.name = "Totale", .option = "/T", .textures = kTotale, .colours = {"color1", "color2"}},
                    RunCase{.name = "Parziale", .option = "/P", .textures = kParziale, .colours = {"color1"}},
                    RunCase{.name = "Sotto", .option = "/S", .textures = kSotto, .colours = {"color2"}},
                    RunCase{.name = "Lunghi", .option = "/L", .textures = kLunghi},
                    RunCase{.name = "Gym", .option = "/G", .textures = kGym}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Deviations, ModificationSetsTest,
    testing::Values(
        // The first two items stay applied; nothing after the stop is.
        RunCase{.name = "StopAtTheThirdItem",
                .option = "/P",
                .textures = kParziale,
                .colours = {"color1"},
                .missingOrgEntries = {"D3"}},
        RunCase{.name = "HeaderMismatchSkipsOnlyThatItem",
                .option = "/P",
                .textures = kParziale,
                .colours = {"color1"},
                .differingHeaders = {"D2"}},
        RunCase{.name = "TextureAndColourNotFoundLetTheSetGoOn",
                .option = "/P",
                .textures = kParziale,
                .colours = {"color1"},
                .absentFromLevel = {"D4", "color1"}},
        RunCase{.name = "LastTextureAndLastColourNotFound",
                .option = "/T",
                .textures = kTotale,
                .colours = {"color1", "color2"},
                .absentFromLevel = {"L4", "color2"}},
        // R4.mod to R7.mod hold bytes of their own; only R4L.mod to R7L.mod may be written.
        RunCase{.name = "LunghiTakesTheLongModNames", .option = "/L", .textures = kLunghi, .shortModNamesToo = true}),
    caseName);

// ---------------------------------------------------------------------------
// The bundled sample: every item applies, and only the planted blocks change.

/// Whether the whole block stands in the level row that begins at the
/// 0-based offset rowStart, at any column.
bool blockStandsInRow(ByteView level, std::size_t rowStart, const TextureBlock& block) {
  const std::vector<std::size_t> found = blockOccurrences(level, block);
  return std::any_of(found.begin(), found.end(),
                     [&](std::size_t at) { return at >= rowStart && at < rowStart + kRowLength; });
}

std::vector<ByteString> splitLines(const ByteString& output) {
  std::vector<ByteString> lines;
  std::size_t start = 0;
  for (std::size_t end = output.find("\r\n"); end != ByteString::npos; end = output.find("\r\n", start)) {
    lines.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  if (start != output.size()) ADD_FAILURE() << "output does not end with a line end";
  return lines;
}

/// The value of a counter field, when the text is exactly such a field.
std::optional<std::int64_t> counterValue(const ByteString& field) {
  const std::size_t digits = field.find_first_not_of(' ');
  if (field.size() != 8 || digits == ByteString::npos ||
      field.find_first_not_of("0123456789", digits) != ByteString::npos) {
    return std::nullopt;
  }
  return std::stoll(field.substr(digits));
}

struct SampleCase {
  const char* name;
  std::string option;
  std::string level;
  Names textures;
  Names colours;
};

void PrintTo(const SampleCase& sample, std::ostream* out) { *out << sample.level << " " << sample.option; }

class SampleRunTest : public testing::TestWithParam<SampleCase> {
 protected:
  TempDir dir;
};

TEST_P(SampleRunTest, EveryItemAppliesAndOnlyPlantedBlocksChange) {
  const SampleCase& sample = GetParam();
  const ByteString original = readSample(sample.level);
  const ByteString library = readSample("user.mod");
  ASSERT_FALSE(original.empty());
  ASSERT_FALSE(library.empty());
  dir.writeFile(sample.level, original);
  dir.writeFile("user.mod", library);

  const ProcessResult result = runGreltix(dir.path(), {sample.level, sample.option});
  const ByteString level = dir.readFile(sample.level);
  ASSERT_EQ(level.size(), original.size());

  // Each texture item: its name with the first counter, more counters, each
  // on the row of the last or the next one, and the result; the counter
  // stops on the level row where the .mod block now stands.
  const std::vector<ByteString> lines = splitLines(result.standardOutput);
  std::size_t line = 0;
  std::size_t plantedBytes = 0;
  for (const std::string& item : sample.textures) {
    SCOPED_TRACE(item);
    const auto org = textureBlock(library, orgName(item));
    const auto mod = textureBlock(library, modName(item));
    ASSERT_TRUE(org && mod) << "the sample library lacks a texture entry";
    plantedBytes += org->width * org->height;

    const ByteString name = "Ricerca di " + orgName(item);
    ASSERT_LT(line, lines.size());
    ASSERT_EQ(lines[line].substr(0, name.size()), name);
    std::vector<ByteString> fields{lines[line].substr(name.size())};
    while (++line < lines.size() && counterValue(lines[line])) fields.push_back(lines[line]);
    std::int64_t counter = 9 - 256;
    for (const ByteString& field : fields) {
      const auto value = counterValue(field);
      ASSERT_TRUE(value) << "not a counter: \"" << field << "\"";
      EXPECT_TRUE(*value == counter || *value == counter + 256) << *value << " after " << counter;
      counter = *value;
    }
    ASSERT_LT(line, lines.size());
    EXPECT_EQ(lines[line++], kReplaced);
    EXPECT_TRUE(blockStandsInRow(level, static_cast<std::size_t>(counter - 1), *mod))
        << "no " << modName(item) << " block in the level row at " << counter;
  }
  for (const std::string& colour : sample.colours) {
    SCOPED_TRACE(colour);
    const auto org = plainEntry(library, colour + ".org");
    const auto mod = plainEntry(library, colour + ".mod");
    ASSERT_TRUE(org && mod && org->length > 0) << "the sample library lacks a colour entry";
    const auto count = static_cast<std::size_t>(org->length);
    plantedBytes += count;
    ASSERT_LT(line, lines.size());
    EXPECT_EQ(lines[line++], "Sostituzione del colore " + colour + " " + kReplaced);
    const std::size_t at = original.find(org->data.substr(0, count));
    ASSERT_NE(at, ByteString::npos);
    EXPECT_EQ(ByteView(level).substr(at, count), mod->data.substr(0, count));
  }
  EXPECT_EQ(line, lines.size()) << "more output after the last item";

  std::size_t changed = 0;
  for (std::size_t i = 0; i < level.size(); ++i) changed += level[i] != original[i] ? 1 : 0;
  EXPECT_GT(changed, 0u);
  EXPECT_LE(changed, plantedBytes);
  EXPECT_EQ(dir.readFile("user.mod"), library);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, SampleRunTest,
    testing::Values(SampleCase{"TotaleOnLevel1", "/T", "LEVEL1.PHD", kTotale, {"color1", "color2"}},
                    SampleCase{"GymOnGym", "/G", "GYM.PHD", kGym, Names{}}),
    [](const testing::TestParamInfo<SampleCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
