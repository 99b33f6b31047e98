// SPDX-License-Identifier: MIT
// init's report of results made in the test: each item's line by what was
// done for it, the proof's line when some pass-overs were run alone, the
// run's end, and the JSON's steps and names added; nothing added says so.

#include "authoring/reports/InitReport.h"

#include <gtest/gtest.h>

#include "platform/Failure.h"
#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

using Step = PlannedItem::Step;

// Made step by step: g++ 12's optimiser warns wrongly about nested braces of strings.
PlannedItem planned(const char* name, bool colour, Step step, const char* reason = "") {
  PlannedItem item;
  item.item.name = name;
  item.item.colour = colour;
  item.step = step;
  item.reason = reason;
  return item;
}

// One item for each kind of line: left alone, given a pair, given only the .mod, and a colour that
// already has its entries. The run stops at the first of them.
InitResult madeResult() {
  InitResult result;
  result.library = "user.mod";
  result.level = "LEVEL1.PHD";
  result.set = setInfo(ModificationSetId::Parziale);
  result.items = {planned("D1", false, Step::Left, "D1.org is there, D1.mod is not: add D1.mod"),
                  planned("D2", false, Step::AddedPair, ""), planned("D3", false, Step::AddedMod, ""),
                  planned("color1", true, Step::HasEntries, "")};
  // Two entries for D2's pair and one for D3's .mod make 3, while the proof line counts items and
  // says 2.
  result.entriesAdded = 3;
  // The run stops at D1, before D2 and D3, so neither was proved in it; this is what brings the
  // words about items run on their own.
  result.provedInTheRun = 0;
  result.stopsAt = ByteString("D1");
  result.failureCode = failure::kStop;
  return result;
}

TEST(InitReport, SaysEachItemTheProofAndWhereTheRunStops) {
  const InitResult result = madeResult();
  const std::string text = initText(result);
  EXPECT_EQ(text,
            "user.mod, set Parziale (/P):\n"
            "  D1      left as it is  D1.org is there, D1.mod is not: add D1.mod\n"
            "  D2      passes over    added D2.org and D2.mod, a pass-over pair\n"
            "  D3      passes over    added D3.mod beside the pass-over D3.org\n"
            "  color1  has its entries\n"
            "added 3 pass-over entries to user.mod\n"
            "greltix /P on a copy of LEVEL1.PHD: each of the 2 items given pass-overs says \"sostituzione NON "
            "eseguita\" and writes nothing (checked by running it; those the run does not reach, each on its own)\n"
            "Parziale on LEVEL1.PHD with user.mod: the run stops at D1 with STOP\n");
  // Adding the entries worked, but a run that stops still gives status 1.
  EXPECT_EQ(exitStatus(result), 1);

  const test::JsonParse parsed = test::parseJson(initJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const test::JsonValue& json = *parsed.value;
  EXPECT_EQ(json["items"][0]["step"].string(), "left");
  // The .org comes first in the pair, so index 1 is the .mod.
  EXPECT_EQ(json["items"][1]["added"][1].string(), "D2.mod");
  EXPECT_EQ(json["items"][2]["step"].string(), "added mod");
  EXPECT_EQ(json["items"][3]["kind"].string(), "colour");
  // An empty reason is written as null, not as an empty string.
  EXPECT_TRUE(json["items"][3]["reason"].isNull());
  // D2 and D3 only: color1 has its entries already and was given no pass-over.
  EXPECT_EQ(json["passing"].integer(), 2);
  EXPECT_EQ(json["stopsAt"].string(), "D1");
  EXPECT_EQ(json["failure"].integer(), failure::kStop);
}

TEST(InitReport, NothingAddedAndARunToItsEnd) {
  InitResult result = madeResult();
  result.items = {planned("D1", false, Step::HasEntries, "")};
  result.entriesAdded = 0;
  // Only stopsAt is cleared; failureCode still holds kStop from madeResult. The null failure and
  // the status 0 below therefore show that both follow stopsAt.
  result.stopsAt.reset();
  const std::string text = initText(result);
  // The leading line break makes sure that the line starts with "nothing added" and directly
  // follows the items.
  EXPECT_NE(text.find("\nnothing added to user.mod\nParziale on LEVEL1.PHD with user.mod: the run ends normally\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("greltix /P on a copy"), std::string::npos) << "no proof of nothing";
  EXPECT_EQ(exitStatus(result), 0);
  const test::JsonParse parsed = test::parseJson(initJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_TRUE((*parsed.value)["stopsAt"].isNull());
  EXPECT_TRUE((*parsed.value)["failure"].isNull());
}

}  // namespace
}  // namespace greltix::authoring
