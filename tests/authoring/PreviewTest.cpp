// greltix-lib preview against the program itself: for the same level and
// library, the preview's result for each item must be greltix's, the copy
// it saves must be the level greltix leaves, and the places it says it
// writes must be exactly the bytes greltix changes. The level file the
// preview reads stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;
using Items = std::vector<std::string>;

const Items kTotale = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2", "R3",
                       "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4", "color1", "color2"};
const Items kParziale = {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2", "color1"};
const Items kSotto = {"D1", "D6", "D7", "D8", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "L3", "L4", "color2"};
const Items kLunghi = {"R4L", "R5L", "R6L", "R7L"};
const Items kGym = {"G0", "G1", "G2", "G3", "Y1", "Y2", "Y3", "M0", "M1", "M2", "M3"};

// Results in both programs' words: replaced, not replaced, skipped, stop.
using Results = std::vector<std::string>;

/// The result of each item greltix reached, from its redirected screen lines.
Results greltixResults(const ByteString& screen) {
  Results results;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find("\r\n", start)) != ByteString::npos; start = end + 2) {
    const ByteString line = screen.substr(start, end - start);
    const auto endsWith = [&line](const std::string& tail) {
      return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (line.rfind("Ricerca di ", 0) == 0) {
      results.push_back(endsWith("Intestazione File Sorgente diversi") ? "skipped" : "");
    } else if (line.rfind("Sostituzione del colore ", 0) == 0) {
      results.push_back(endsWith(" sostituzione NON eseguita") ? "not replaced"
                        : endsWith(" sostituzione eseguita")   ? "replaced"
                                                                : "");
    } else if (line == "sostituzione eseguita" && !results.empty()) {
      results.back() = "replaced";
    } else if (line == "sostituzione NON eseguita" && !results.empty()) {
      results.back() = "not replaced";
    } else if (line.rfind("STOP nel modulo", 0) == 0 && !results.empty() && results.back().empty()) {
      results.back() = "stop";
    }
  }
  return results;
}

struct PreviewLines {
  Results results;                  ///< of the items reached
  Items reachedItems;
  std::set<std::size_t> written;    ///< 1-based positions the preview says it writes
  std::size_t notReached = 0;
};

PreviewLines readPreview(const ByteString& output) {
  static const std::regex item(R"(^  (\S+) +(replaced|NOT REPLACED|SKIPPED|RUN STOPS|not reached)(.*)$)");
  static const std::regex block(R"(page \d+ x \d+ y \d+, (\d+) x (\d+) \(position (\d+)\))");
  static const std::regex colour(R"(^ +position (\d+), (\d+) bytes)");
  PreviewLines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != ByteString::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    std::smatch match;
    if (!std::regex_match(line, match, item)) continue;
    const std::string outcome = match[2];
    const std::string detail = match[3];
    if (outcome == "not reached") {
      ++lines.notReached;
      continue;
    }
    lines.reachedItems.push_back(match[1]);
    lines.results.push_back(outcome == "replaced"       ? "replaced"
                            : outcome == "NOT REPLACED" ? "not replaced"
                            : outcome == "SKIPPED"      ? "skipped"
                            : detail.find("STOP") != std::string::npos ? "stop"
                                                                       : "failure");
    std::smatch place;
    if (outcome != "replaced") continue;
    if (std::regex_search(detail, place, block)) {
      const std::size_t width = std::stoul(place[1]), height = std::stoul(place[2]), at = std::stoul(place[3]);
      for (std::size_t k = 0; k < height; ++k) {
        for (std::size_t i = 0; i < width; ++i) lines.written.insert(at + 256 * k + i);
      }
    } else if (std::regex_search(detail, place, colour)) {
      const std::size_t at = std::stoul(place[1]), count = std::stoul(place[2]);
      for (std::size_t i = 0; i < count; ++i) lines.written.insert(at + i);
    } else {
      ADD_FAILURE() << "no place in: " << line;
    }
  }
  return lines;
}

std::set<std::size_t> changedPositions(const ByteString& before, const ByteString& after) {
  std::set<std::size_t> changed;
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.insert(i + 1);
  }
  return changed;
}

struct PreviewCase {
  const char* name;
  std::string levelName;
  std::string option;
  Items items;
  /// Items whose result is not "replaced", with their result; the run
  /// reaches no item after a "stop".
  std::map<std::string, std::string> exceptions;
  /// Changes to the sample files, made before both runs.
  ByteString (*level)(ByteString);
  ByteString (*library)(ByteString);
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

ByteString same(ByteString bytes) { return bytes; }

// One byte changed inside the D2 and L1 blocks and inside the color1 bytes,
// so that none of the three occurs in the level any more.
ByteString withoutD2L1Color1(ByteString level) {
  level[pixelPosition(0, 120 + 5, 40 + 3) - 1] ^= 0x55;
  level[pixelPosition(7, 100 + 7, 60 + 9) - 1] ^= 0x55;
  level[530393 + 10 - 1] ^= 0x20;
  return level;
}

// Entries in front of the library shadow those behind them: a D4.mod of
// another shape, and an R1.org with a length field of 0.
ByteString withSkippedD4AndMissingR1(ByteString library) {
  return textureEntry("D4.mod", std::vector<ByteString>(9, ByteString(8, 'x'))) + entryHead("R1.org", 0) +
         library;
}

ByteString withMissingColor2Mod(ByteString library) { return entryHead("color2.mod", 0) + library; }

const std::vector<PreviewCase> kCases = {
    {"SampleTotale", "LEVEL1.PHD", "/T", kTotale, {}, same, same},
    {"SampleParziale", "LEVEL1.PHD", "/P", kParziale, {}, same, same},
    {"SampleSotto", "LEVEL1.PHD", "/S", kSotto, {}, same, same},
    {"SampleLunghi", "LEVEL1.PHD", "/L", kLunghi, {}, same, same},
    {"SampleGym", "GYM.PHD", "/G", kGym, {}, same, same},
    {"LevelMissingSomeBlocks", "LEVEL1.PHD", "/T", kTotale,
     {{"D2", "not replaced"}, {"L1", "not replaced"}, {"color1", "not replaced"}}, withoutD2L1Color1, same},
    {"GymSetOnTheOtherLevel", "LEVEL1.PHD", "/G", kGym,
     {{"G0", "not replaced"}, {"G1", "not replaced"}, {"G2", "not replaced"}, {"G3", "not replaced"},
      {"Y1", "not replaced"}, {"Y2", "not replaced"}, {"Y3", "not replaced"}, {"M0", "not replaced"},
      {"M1", "not replaced"}, {"M2", "not replaced"}, {"M3", "not replaced"}},
     same, same},
    {"HeadersDifferThenTheRunStops", "LEVEL1.PHD", "/T", kTotale, {{"D4", "skipped"}, {"R1", "stop"}}, same,
     withSkippedD4AndMissingR1},
    {"ColourStopAfterTheTextures", "LEVEL1.PHD", "/S", kSotto, {{"color2", "stop"}}, same, withMissingColor2Mod},
};

class PreviewTest : public testing::TestWithParam<PreviewCase> {
 protected:
  TempDir programDir;
  TempDir previewDir;
};

TEST_P(PreviewTest, AgreesWithARealRun) {
  const PreviewCase& c = GetParam();
  const ByteString level = c.level(readSample(c.levelName));
  const ByteString library = c.library(readSample("user.mod"));
  Results expected;
  for (const std::string& item : c.items) {
    const auto exception = c.exceptions.find(item);
    expected.push_back(exception == c.exceptions.end() ? "replaced" : exception->second);
    if (expected.back() == "stop") break;
  }

  programDir.writeFile(c.levelName, level);
  programDir.writeFile("user.mod", library);
  const ProcessResult program = runGreltix(programDir.path(), {c.levelName, c.option});
  ASSERT_EQ(program.exitStatus, 0);
  const ByteString patched = programDir.readFile(c.levelName);
  ASSERT_EQ(greltixResults(program.standardOutput), expected) << program.standardOutput;

  previewDir.writeFile(c.levelName, level);
  previewDir.writeFile("user.mod", library);
  const ProcessResult preview = runLib(previewDir, {"preview", c.levelName, c.option, "--save", "copy.phd"});
  const bool allApply = expected.size() == c.items.size() && c.exceptions.empty();
  EXPECT_EQ(exitOf(preview), allApply ? 0 : 1) << preview.standardError;
  const PreviewLines lines = readPreview(preview.standardOutput);
  EXPECT_EQ(lines.results, expected) << preview.standardOutput;
  EXPECT_EQ(lines.reachedItems, Items(c.items.begin(), c.items.begin() + static_cast<long>(expected.size())));
  EXPECT_EQ(lines.notReached, c.items.size() - expected.size());

  EXPECT_TRUE(previewDir.readFile("copy.phd") == patched) << "the saved copy is not the level greltix leaves";
  EXPECT_TRUE(previewDir.readFile(c.levelName) == level) << "the preview changed the level file";
  EXPECT_TRUE(lines.written == changedPositions(level, patched))
      << lines.written.size() << " positions written by the preview, " << changedPositions(level, patched).size()
      << " bytes changed by greltix";
}

INSTANTIATE_TEST_SUITE_P(Runs, PreviewTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PreviewLevelTest, ALevelThatMayNotBeWrittenIsPreviewedAndLeftAlone) {
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.setMode("LEVEL1.PHD", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                std::filesystem::perms::others_read);
  dir.openToEveryone();
  if (!canRunUnprivileged(dir.pathOf("LEVEL1.PHD"))) GTEST_SKIP() << "cannot take the right to write away";
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = {"preview", "LEVEL1.PHD", "/T"};
  request.workingDirectory = dir.path();
  request.unprivileged = true;
  const ProcessResult result = runProcess(request);
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_NE(result.standardOutput.find("Totale on LEVEL1.PHD: 23 of 23 items replaced; the run ends normally\n"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_TRUE(dir.readFile("LEVEL1.PHD") == level);
}

TEST(PreviewLevelTest, AMissingLibraryIsTakenAsEmptyAsTheProgramMakesIt) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(result), 1);
  EXPECT_NE(result.standardOutput.find("  R4L     RUN STOPS        STOP: R4.org is not in user.mod\n"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardError.find("user.mod does not exist: greltix would create it empty"), std::string::npos);
  EXPECT_FALSE(dir.contains("user.mod")) << "the preview created the library";
}

TEST(PreviewLevelTest, WarnsWhenTheProgramWouldFindAnOptionInTheLevelsName) {
  TempDir dir;
  dir.writeFile("lev/LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  const ProcessResult result = runLib(dir, {"preview", "lev/LEVEL1.PHD", "/t"});
  EXPECT_EQ(exitOf(result), 0);
  EXPECT_NE(result.standardError.find("\"greltix lev/LEVEL1.PHD /T\" would find /L in the level's name and apply "
                                      "Lunghi"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardOutput.find("set Totale (/T)"), std::string::npos);
}

}  // namespace
}  // namespace greltix::test
