// SPDX-License-Identifier: MIT
// Where greltix's writes land, as preview and check --level say it, on TR1
// levels built from counts with the .org bytes of one item planted outside
// the texture pages or the palette, so that greltix finds them there first:
// the section and the position are named, the run is greltix's own (the
// places the preview says it writes are the bytes greltix changes, and the
// copy it saves is the level greltix leaves), and the exit status is 1 for
// an unsound write alone.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "run/ModificationSet.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

const std::vector<ByteString> kPlanted{"\x11\x12\x13\x14", "\x15\x16\x17\x18"};
const std::vector<ByteString> kModRows{"mmmm", "mmmm"};
constexpr std::size_t kColourBytes = 24;

// One room with 1,200 bytes of mesh data, 1,200 sample bytes.
BuiltLevel roomyLevel() {
  LevelCounts counts;
  counts.rooms = {RoomCounts{.slackWords = 600}};
  counts.samples = 1200;
  return buildTr1Level(counts);
}

// Plants the two rows in a field, at column 16 of the level's rows, as the
// texture scan reads them; returns the 1-based position of the first row.
std::size_t plantBlock(BuiltLevel& level, const std::string& field) {
  std::size_t offset = level.at(field) + 16;
  while ((offset - 8) % 256 != 16) ++offset;
  level.bytes.replace(offset, 4, kPlanted[0]);
  level.bytes.replace(offset + 256, 4, kPlanted[1]);
  return offset + 1;
}

struct PlantCase {
  const char* name;
  std::string option;
  /// The field the first texture item's .org block is planted in; none:
  /// every block is cut from the texture pages.
  std::optional<std::string> blockField;
  /// Where the colour item's .org bytes are taken from, when the set has one.
  std::string colourField;
  std::size_t colourDelta;
  std::string sections;  ///< of the unsound item; empty when every write is sound
  std::string damage;
};

void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

// A library for every item of the set: a texture item's .org a 4 x 2 block
// cut from page 0 (each from another place) unless it is planted, the
// colour item's .org the level's bytes from `colourAt`.
ByteString setLibrary(ModificationSetId set, const ByteString& level, bool planted, std::size_t colourAt) {
  ByteString library;
  std::size_t x = 0;
  for (const SetItem& item : setItems(set)) {
    if (item.colour) {
      library += colourEntry(item.orgName(), level.substr(colourAt - 1, kColourBytes));
      library += colourEntry(item.modName(), ByteString(kColourBytes, '\x01'));
      continue;
    }
    std::vector<ByteString> org = kPlanted;
    if (!planted || !library.empty()) {
      org = {rectangleOf(level, 0, x, 0, 4, 1), rectangleOf(level, 0, x, 1, 4, 1)};
      x += 4;
    }
    library += textureEntry(item.orgName(), org) + textureEntry(item.modName(), kModRows);
  }
  return library;
}

struct Planted {
  ByteString level;
  ByteString library;
  std::string item;      ///< the set's first item, or its colour item
  std::size_t position;  ///< where its bytes are
};

Planted plant(const PlantCase& c) {
  BuiltLevel built = roomyLevel();
  const ModificationSetId set = c.option == "/L" ? ModificationSetId::Lunghi : ModificationSetId::Parziale;
  Planted planted;
  const std::vector<SetItem> items = setItems(set);
  if (c.blockField) {
    planted.position = plantBlock(built, *c.blockField);
    planted.item = items.front().name;
  } else if (!c.colourField.empty()) {
    planted.position = built.at(c.colourField) + c.colourDelta + 1;
    planted.item = items.back().name;
  }
  planted.level = built.bytes;
  planted.library = setLibrary(set, planted.level, c.blockField.has_value(), planted.position);
  return planted;
}

const std::vector<PlantCase> kCases = {
    {"BlockInRoomData", "/L", "room0.Data", "", 0, "room 0 mesh data", "geometry"},
    {"BlockInSoundSamples", "/L", "Samples", "", 0, "the samples", "sounds"},
    {"BlocksInTexturePages", "/L", std::nullopt, "", 0, "", ""},
    {"ColourInLightMap", "/P", std::nullopt, "LightMap", 100, "the light map", "lighting"},
    {"ColourInPalette", "/P", std::nullopt, "Palette", 96, "", ""},
};

class PreviewLandingTest : public testing::TestWithParam<PlantCase> {};

TEST_P(PreviewLandingTest, NamesTheSectionGreltixWritesInto) {
  const PlantCase& c = GetParam();
  const Planted planted = plant(c);
  const bool sound = c.sections.empty();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", planted.level);
  dir.writeFile("user.mod", planted.library);

  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", c.option, "--save", "copy.phd"});
  EXPECT_EQ(exitOf(preview), sound ? 0 : 1) << preview.standardOutput << preview.standardError;
  const PreviewLines lines = readPreview(preview.standardOutput);
  EXPECT_EQ(lines.results, Results(lines.reachedItems.size(), "replaced")) << preview.standardOutput;
  EXPECT_EQ(lines.notReached, 0u);
  if (sound) {
    EXPECT_EQ(preview.standardOutput.find("error:"), std::string::npos) << preview.standardOutput;
  } else {
    const std::string error = planted.item + " would write into " + c.sections + " at position " +
                              std::to_string(planted.position) + ": greltix would damage the level's " + c.damage;
    EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                  {"                   writes into " + c.sections, "                   error: " + error,
                                   "greltix would damage LEVEL1.PHD: " + planted.item +
                                       " would write outside the texture pages or the palette"}));

    const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", c.option, "--json"});
    EXPECT_EQ(exitOf(json), 1);
    const JsonParse parsed = parseJson(json.standardOutput);
    ASSERT_TRUE(parsed.value) << parsed.error << "\n" << json.standardOutput;
    const JsonValue* item = nullptr;
    for (const JsonValue& each : (*parsed.value)["items"].array()) {
      if (each["item"].string() == planted.item) item = &each;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE((*item)["sound"].boolean());
    EXPECT_EQ((*item)["writes"][0]["position"].integer(), static_cast<std::int64_t>(planted.position));
    EXPECT_FALSE((*item)["writes"][0]["sound"].boolean());
    ASSERT_EQ((*item)["errors"].array().size(), 1u);
    EXPECT_EQ((*item)["errors"][0].string(), error);
  }

  // greltix, on the same files, changes exactly the bytes the preview names.
  const ProcessResult program = runGreltix(dir.path(), {"LEVEL1.PHD", c.option});
  EXPECT_EQ(greltixResults(program.standardOutput), lines.results);
  EXPECT_TRUE(lines.written == changedPositions(planted.level, dir.readFile("LEVEL1.PHD")));
  // The copy is no level of the author's: it is written, error or not.
  EXPECT_TRUE(dir.readFile("copy.phd") == dir.readFile("LEVEL1.PHD")) << "the copy is not the level greltix leaves";
}

TEST_P(PreviewLandingTest, CheckWithTheLevelSaysTheSame) {
  const PlantCase& c = GetParam();
  const Planted planted = plant(c);
  const bool sound = c.sections.empty();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", planted.level);
  dir.writeFile("user.mod", planted.library);

  const ProcessResult without = runLib(dir, {"check", c.option});
  EXPECT_EQ(exitOf(without), 0) << without.standardOutput;
  const ProcessResult check = runLib(dir, {"check", c.option, "--level", "level1.phd"});
  EXPECT_EQ(exitOf(check), sound ? 0 : 1) << check.standardOutput << check.standardError;
  if (sound) {
    EXPECT_EQ(check.standardOutput.find("error:"), std::string::npos) << check.standardOutput;
  } else {
    EXPECT_TRUE(holdsLinesInOrder(
        check.standardOutput,
        {"                         in LEVEL1.PHD: writes at position " + std::to_string(planted.position) + " into " +
             c.sections,
         "                         error: " + planted.item + " would write into " + c.sections + " at position " +
             std::to_string(planted.position) + ": greltix would damage the level's " + c.damage}));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PreviewLandingTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// check --level on the sample: what the run on the level did with each item.
struct CheckLevelCase {
  const char* name;
  std::string option;
  ByteString (*library)(ByteString);
  int exitStatus;
  std::vector<std::string> lines;  ///< in this order
};

void PrintTo(const CheckLevelCase& c, std::ostream* out) { *out << c.name; }

ByteString sameLibrary(ByteString library) { return library; }
ByteString withoutD2Org(ByteString library) { return entryHead("D2.org", 0) + library; }

const std::string kUnder = "                         in LEVEL1.PHD: ";

class CheckLevelTest : public testing::TestWithParam<CheckLevelCase> {};

TEST_P(CheckLevelTest, SaysWhatTheRunOnTheLevelDoes) {
  const CheckLevelCase& c = GetParam();
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", c.library(readSample("user.mod")));
  const ProcessResult check = runLib(dir, {"check", c.option, "--level", "LEVEL1.PHD"});
  EXPECT_EQ(exitOf(check), c.exitStatus) << check.standardError;
  EXPECT_EQ(check.standardError, "");
  EXPECT_TRUE(holdsLinesInOrder(check.standardOutput, c.lines));
  EXPECT_EQ(check.standardOutput.find("error:"), std::string::npos);
}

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

}  // namespace
}  // namespace greltix::test
