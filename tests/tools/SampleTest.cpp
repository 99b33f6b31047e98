// SPDX-License-Identifier: MIT
// The bundled sample under sample/ must be exactly what make_sample writes,
// and it must be usable: every entry the built-in sets ask for is in
// user.mod, and every `.org` block sits exactly once in its level, so a run
// replaces each block where it was planted. The searches, in
// support/PlainSearches.h, are written out plainly and share nothing with
// the program's own code. The levels are Tomb Raider 1 levels as the level
// reader reads them, the blocks in their pages and the colours in their
// palettes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "level/Tr1Level.h"
#include "support/PlainSearches.h"
#include "support/SampleFiles.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

const fs::path kTool = fs::path(GRELTIX_TOOLS_DIR) / "make_sample";
const std::vector<std::string> kSampleFiles{"LEVEL1.PHD", "GYM.PHD", "user.mod"};

Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string quoted(const fs::path& path) { return std::string("'").append(path.string()).append("'"); }

/// A colour entry: as many data bytes as the length field says.
std::optional<Bytes> colourEntry(ByteView library, std::string_view name) {
  const auto found = plainEntry(library, name);
  if (!found || found->length <= 0 || static_cast<std::size_t>(found->length) > found->data.size()) {
    return std::nullopt;
  }
  return Bytes(found->data.substr(0, static_cast<std::size_t>(found->length)));
}

Bytes orgName(std::string_view item) { return Bytes(item.substr(0, 2)) + ".org"; }
Bytes modName(std::string_view item) { return Bytes(item) + ".mod"; }

/// The items of the built-in sets, by the level they are meant for.
struct LevelItems {
  std::string level;
  std::vector<std::string_view> textures;
  std::vector<std::string_view> colours;
};

const std::vector<LevelItems>& sampleLevels() {
  static const std::vector<LevelItems> levels{
      {"LEVEL1.PHD",
       {"D1", "D2", "D3", "D4",  "D5",  "D6",  "D7",  "D8", "D9", "R1", "R2", "R3", "R4",
        "R5", "R6", "R7", "R4L", "R5L", "R6L", "R7L", "L0", "L1", "L2", "L3", "L4"},
       {"color1", "color2"}},
      {"GYM.PHD", {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"}, {}},
  };
  return levels;
}

TEST(SampleTest, RegeneratedFilesAreByteIdenticalToTheCommittedOnes) {
  ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
  TempDir temp;
  const fs::path out = temp.path() / "sample";
  const fs::path summary = temp.path() / "summary.txt";
  const std::string command = quoted(kTool) + " " + quoted(out) + " > " + quoted(summary) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << readFile(summary);
  EXPECT_FALSE(readFile(summary).empty()) << "the tool printed no summary";

  std::set<std::string> written;
  for (const auto& file : fs::directory_iterator(out)) written.insert(file.path().filename().string());
  EXPECT_EQ(written, std::set<std::string>(kSampleFiles.begin(), kSampleFiles.end()));

  for (const std::string& name : kSampleFiles) {
    const Bytes fresh = readFile(out / name);
    const Bytes committed = readSample(name);
    const auto differ = std::mismatch(fresh.begin(), fresh.end(), committed.begin(), committed.end());
    EXPECT_TRUE(fresh == committed) << name << ": " << fresh.size() << " bytes written, " << committed.size()
                                    << " committed, first difference at offset " << (differ.first - fresh.begin());
  }
}

TEST(SampleTest, LevelsHaveVersionPageCountPagesAndMore) {
  for (const LevelItems& items : sampleLevels()) {
    SCOPED_TRACE(items.level);
    const Bytes level = readSample(items.level);
    ASSERT_GE(level.size(), 8u);
    EXPECT_EQ(int32At(level, 0), 0x20);
    const std::int64_t pages = int32At(level, 4);
    EXPECT_GE(pages, 1);
    // The rest of a level, with its 8192-byte light map and 768-byte palette, follows the pages.
    EXPECT_GT(static_cast<std::int64_t>(level.size()), 8 + 65536 * pages + 8192 + 768);
  }
}

/// The palette position of each level, as make_sample's summary gives it:
/// "LEVEL1.PHD: ..." starts a level, "palette at N" follows.
std::map<std::string, std::int64_t> summaryPalettes(const Bytes& summary) {
  std::map<std::string, std::int64_t> palettes;
  std::string level;
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    if (const std::size_t colon = line.find(".PHD: "); colon != std::string::npos && line[0] != ' ') {
      level = line.substr(0, colon + 4);
    }
    if (const std::size_t at = line.find("palette at "); at != std::string::npos && !level.empty()) {
      palettes[level] = std::stoll(line.substr(at + 11));
    }
  }
  return palettes;
}

// A level reader finds each sample level a Tomb Raider 1 level, its palette
// where make_sample wrote it and nothing to warn about; every block the sets
// replace lies in the texture pages, every colour they replace in the palette.
TEST(SampleTest, TheLevelReaderFindsTheLayoutThePaletteAndEveryPatchInItsPlace) {
  ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
  TempDir temp;
  const fs::path summary = temp.path() / "summary.txt";
  const std::string command = quoted(kTool) + " " + quoted(temp.path() / "sample") + " > " + quoted(summary);
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::map<std::string, std::int64_t> palettes = summaryPalettes(readFile(summary));
  ASSERT_EQ(palettes.size(), sampleLevels().size()) << readFile(summary);

  const Bytes library = readSample("user.mod");
  for (const LevelItems& items : sampleLevels()) {
    SCOPED_TRACE(items.level);
    const Bytes bytes = readSample(items.level);
    const Tr1Level level = readTr1Level(bytes, {.fileName = items.level});
    ASSERT_TRUE(level.tr1) << level.reason;
    EXPECT_EQ(level.layout, Tr1Layout::Standard);
    EXPECT_EQ(level.palettePosition, palettes.at(items.level));
    EXPECT_EQ(level.warnings, std::vector<std::string>{});
    EXPECT_EQ(level.pagesEnd, 8 + 65536 * std::int64_t{int32At(bytes, 4)} + 1);
    for (std::string_view item : items.textures) {
      const auto org = textureBlock(library, orgName(item));
      ASSERT_TRUE(org) << orgName(item);
      const auto at = blockOccurrences(bytes, *org);
      ASSERT_EQ(at.size(), 1u) << orgName(item);
      for (std::size_t k = 0; k < org->height; ++k) {
        EXPECT_TRUE(level.inTexturePages(static_cast<std::int64_t>(at.front() + 256 * k) + 1,
                                         static_cast<std::int64_t>(org->width)))
            << orgName(item) << " row " << k;
      }
    }
    for (std::string_view colour : items.colours) {
      const auto org = colourEntry(library, Bytes(colour) + ".org");
      ASSERT_TRUE(org) << colour;
      const std::size_t at = bytes.find(*org);
      ASSERT_NE(at, Bytes::npos) << colour;
      EXPECT_TRUE(level.inPalette(static_cast<std::int64_t>(at) + 1, static_cast<std::int64_t>(org->size())))
          << colour << " at " << at + 1;
    }
  }
}

TEST(SampleTest, EveryOrgBlockOccursExactlyOnceInItsLevel) {
  const Bytes library = readSample("user.mod");
  for (const LevelItems& items : sampleLevels()) {
    const Bytes level = readSample(items.level);
    for (std::string_view item : items.textures) {
      SCOPED_TRACE(items.level + " " + orgName(item));
      const auto org = textureBlock(library, orgName(item));
      ASSERT_TRUE(org) << "no usable texture entry";
      EXPECT_EQ(blockOccurrences(level, *org).size(), 1u);
    }
  }
}

TEST(SampleTest, EveryModEntryHasTheHeaderOfItsOrgEntryAndChangesTheBlock) {
  const Bytes library = readSample("user.mod");
  for (const LevelItems& items : sampleLevels()) {
    for (std::string_view item : items.textures) {
      SCOPED_TRACE(modName(item));
      const auto org = textureBlock(library, orgName(item));
      const auto mod = textureBlock(library, modName(item));
      ASSERT_TRUE(org && mod) << "no usable texture entry";
      EXPECT_EQ(mod->width, org->width);
      EXPECT_EQ(mod->height, org->height);
      EXPECT_NE(mod->rows, org->rows);
    }
  }
}

TEST(SampleTest, ColourEntriesOccurOnceAndHoldSixBitValues) {
  const Bytes library = readSample("user.mod");
  const auto sixBit = [](const Bytes& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) <= 63; });
  };
  for (const LevelItems& items : sampleLevels()) {
    const Bytes level = readSample(items.level);
    for (std::string_view colour : items.colours) {
      SCOPED_TRACE(std::string(colour));
      const auto org = colourEntry(library, Bytes(colour) + ".org");
      const auto mod = colourEntry(library, Bytes(colour) + ".mod");
      ASSERT_TRUE(org && mod) << "no usable colour entry";
      const std::size_t at = level.find(*org);
      EXPECT_NE(at, Bytes::npos);
      EXPECT_EQ(level.find(*org, at + 1), Bytes::npos) << "occurs more than once";
      // Found wherever it lies, even across the 800-byte steps of the search.
      EXPECT_LE(org->size(), 201u);
      EXPECT_EQ(mod->size(), org->size());
      EXPECT_NE(*mod, *org);
      EXPECT_TRUE(sixBit(*org) && sixBit(*mod));
    }
  }
}

// The demo shows the progress counter repeating, which needs a first row
// that the scan meets, and rejects, before it reaches the real block.
TEST(SampleTest, SomeBlockHasItsFirstRowEarlierInTheLevel) {
  const Bytes library = readSample("user.mod");
  std::vector<std::string> withEarlierCandidate;
  for (const LevelItems& items : sampleLevels()) {
    const Bytes level = readSample(items.level);
    for (std::string_view item : items.textures) {
      const auto org = textureBlock(library, orgName(item));
      ASSERT_TRUE(org) << orgName(item);
      const auto blocks = blockOccurrences(level, *org);
      const auto firstRows = firstRowOccurrences(level, *org);
      if (!blocks.empty() && !firstRows.empty() && firstRows.front() < blocks.front()) {
        withEarlierCandidate.push_back(orgName(item));
      }
    }
  }
  EXPECT_FALSE(withEarlierCandidate.empty());
}

}  // namespace
}  // namespace greltix::test
