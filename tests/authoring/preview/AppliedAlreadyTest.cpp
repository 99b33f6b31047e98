// SPDX-License-Identifier: MIT
// A level greltix already patched: preview and check --level say of each
// item that greltix does not find its .org but that its .mod stands where
// greltix wrote it, the change applied already; --json gives the outcome
// beside greltix's own and the place.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "authoring/AuthoringRuns.h"
#include "authoring/RunComparison.h"
#include "support/JsonValue.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

class AppliedAlreadyTest : public testing::Test {
 protected:
  void SetUp() override {
    TempDir program;
    program.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
    program.writeFile("user.mod", readSample("user.mod"));
    runGreltix(program.path(), {"LEVEL1.PHD", "/P"});
    dir.writeFile("LEVEL1.PHD", program.readFile("LEVEL1.PHD"));
    dir.writeFile("user.mod", readSample("user.mod"));
    dir.writeFile("ORIGINAL.PHD", readSample("LEVEL1.PHD"));
  }

  // Where greltix wrote each item on the original, by the preview's JSON of that run.
  std::map<std::string, std::int64_t> writtenAt() {
    const ProcessResult preview = runLib(dir, {"preview", "ORIGINAL.PHD", "/P", "--json"});
    const JsonParse parsed = parseJson(preview.standardOutput);
    EXPECT_TRUE(parsed.value) << parsed.error;
    std::map<std::string, std::int64_t> places;
    if (!parsed.value) return places;
    for (const JsonValue& item : (*parsed.value)["items"].array()) {
      places[item["item"].string()] = item["writes"][0]["position"].integer();
    }
    return places;
  }

  TempDir dir;
};

TEST_F(AppliedAlreadyTest, PreviewSaysEachChangeIsThereAlready) {
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P"});
  EXPECT_EQ(exitOf(preview), 1);
  EXPECT_TRUE(holdsLinesInOrder(
      preview.standardOutput,
      {"  D1      APPLIED ALREADY  D1.org is not in the level, but D1.mod stands at page 0 x 0 y 0: this level "
       "already holds D1's change",
       "  color1  APPLIED ALREADY  color1.org is not in the level, but color1.mod stands at position 541065: this "
       "level already holds color1's change",
       "Parziale on LEVEL1.PHD: 0 of 10 items replaced; 10 applied already: LEVEL1.PHD holds the set's changes "
       "already; the run ends normally"}))
      << preview.standardOutput;
}

TEST_F(AppliedAlreadyTest, JsonGivesTheOutcomeBesideGreltixsOwnAndThePlace) {
  const auto places = writtenAt();
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P", "--json"});
  const JsonParse parsed = parseJson(preview.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& items = (*parsed.value)["items"].array();
  ASSERT_EQ(items.size(), kParziale.size());
  for (const JsonValue& item : items) {
    EXPECT_EQ(item["outcome"].string(), "applied-already");
    EXPECT_EQ(item["greltixOutcome"].string(), "not found");
    EXPECT_EQ(item["appliedAt"].integer(), places.at(item["item"].string())) << item["item"].string();
    EXPECT_TRUE(item["writes"].array().empty());
  }
  EXPECT_EQ((*parsed.value)["replaced"].integer(), 0);
  // On the original greltix replaces them: nothing is applied already there.
  const ProcessResult original = runLib(dir, {"preview", "ORIGINAL.PHD", "/P", "--json"});
  const JsonParse before = parseJson(original.standardOutput);
  ASSERT_TRUE(before.value);
  for (const JsonValue& item : (*before.value)["items"].array()) {
    EXPECT_EQ(item["outcome"].string(), "replaced");
    EXPECT_EQ(item["greltixOutcome"].string(), "replaced");
    EXPECT_TRUE(item["appliedAt"].isNull());
  }
}

TEST_F(AppliedAlreadyTest, CheckLevelSaysSoUnderEachItemAndCountsThem) {
  const ProcessResult check = runLib(dir, {"check", "/P", "--level", "LEVEL1.PHD"});
  EXPECT_TRUE(holdsLinesInOrder(check.standardOutput,
                                {"                         in LEVEL1.PHD: D1.mod stands at page 0 x 0 y 0: this level "
                                 "already holds D1's change",
                                 "  Parziale: runs to its end; all 10 items ready; 10 applied already in LEVEL1.PHD"}))
      << check.standardOutput;
}

// A level that holds neither side of an item: not found, and nothing more.
TEST_F(AppliedAlreadyTest, ALevelWithNeitherSideIsNotFound) {
  ByteString level = dir.readFile("LEVEL1.PHD");
  level[pixelPosition(0, 3, 3) - 1] ^= 0x55;  // inside the D1 block greltix wrote
  dir.writeFile("LEVEL1.PHD", level);
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/P"});
  EXPECT_NE(preview.standardOutput.find("  D1      NOT REPLACED     the block of D1.org is not in the level ("),
            std::string::npos)
      << preview.standardOutput;
  EXPECT_NE(preview.standardOutput.find("9 applied already;"), std::string::npos);
}

}  // namespace
}  // namespace greltix::test
