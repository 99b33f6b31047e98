// SPDX-License-Identifier: MIT
// revert's report of results made in the test: each step's line, the end
// of each outcome, the places as a block's and a colour's are named, and
// the exit status.

#include "authoring/reports/RevertReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

using Step = RevertedItem::Step;
using Outcome = Reversion::Outcome;

// A texture's position is 9 + 65536 * page + 256 * y + x, the form the tests below write out. The
// position is for an item found at one place, places for one whose .mod stands where it was not or
// could not be settled; the defaults leave both out.
RevertedItem item(ByteView name, bool colour, Step step, std::int64_t position = 0,
                  std::vector<std::int64_t> places = {}, std::string reason = "") {
  RevertedItem made;
  made.item = {ByteString(name), colour};
  made.step = step;
  made.position = position;
  made.places = std::move(places);
  made.reason = std::move(reason);
  return made;
}

// The names and the set are the same in every result, so the expected texts differ only by outcome
// and items. Fields that belong to one outcome, such as stop or refusedChoices, are left for the
// caller to set.
RevertResult resultOf(Outcome outcome, std::vector<RevertedItem> items) {
  RevertResult result;
  result.level = "PATCHED.PHD";
  result.library = "user.mod";
  result.output = "BACK.PHD";
  result.set = ModificationSetId::Parziale;
  result.reversion.outcome = outcome;
  result.reversion.items = std::move(items);
  // Written follows the outcome alone, so a run that stops early but is still Reverted counts as
  // written.
  result.written = outcome == Outcome::Reverted;
  return result;
}

// Gives the line without its newlines, or an empty string when none starts so. The search needs a
// newline before the line, so the text's first line is never found. Callers end the start with a
// space, so that D1 would not match a D10.
std::string lineOf(const std::string& text, const std::string& start) {
  const auto at = text.find("\n" + start);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(RevertReport, SaysEachItemAndWhatWasWritten) {
  // One item for each wording. D1 stands at 9 + 65536 + 512 + 5 = 66062, which is page 1, x 5, y
  // 2; D9 has only a place, 9 + 1024 = 1033, which is page 0, x 0, y 4.
  const RevertResult result = resultOf(
      Outcome::Reverted,
      {item("D1", false, Step::Reverted, 9 + 65536 + 256 * 2 + 5), item("D2", false, Step::PassesOver),
       item("D3", false, Step::NotApplied), item("D9", false, Step::NotApplied, 0, {9 + 256 * 4}),
       item("D4", false, Step::NoChange, 0, {}, "the headers differ"), item("color1", true, Step::Reverted, 300)});
  const std::string text = revertText(result);
  EXPECT_EQ(text.substr(0, text.find('\n')), "revert PATCHED.PHD, set Parziale (/P), with user.mod:");
  EXPECT_EQ(lineOf(text, "  D1 "),
            "  D1      reverted     D1.mod at page 1 x 5 y 2 (position 66062) put back as D1.org");
  EXPECT_EQ(lineOf(text, "  D2 "), "  D2      passes over  a pass-over pair: nothing to take back");
  EXPECT_EQ(lineOf(text, "  D3 "), "  D3      not applied  D3.mod is not in the level");
  EXPECT_EQ(lineOf(text, "  D9 "),
            "  D9      not applied  D9.mod stands at page 0 x 0 y 4, where greltix could not have written it");
  EXPECT_EQ(lineOf(text, "  D4 "), "  D4      no change    the headers differ: nothing to take back");
  // A colour is named by its position, never as a place on the pages.
  EXPECT_EQ(lineOf(text, "  color1 "), "  color1  reverted     color1.mod at position 300 put back as color1.org");
  // Pass-overs and items with nothing to take back are not counted.
  EXPECT_NE(text.find("\nwrote BACK.PHD: PATCHED.PHD with 2 items taken back\n"
                      "greltix /P on a copy of BACK.PHD with user.mod gives PATCHED.PHD again, byte for byte (checked "
                      "by running it)\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(exitStatus(result), 0);

  const test::JsonParse parsed = test::parseJson(revertJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const test::JsonValue& json = *parsed.value;
  EXPECT_EQ(json["outcome"].string(), "reverted");
  // Of the six items only D1 and color1 have the step Reverted, hence 2.
  EXPECT_EQ(json["takenBack"].integer(), 2);
  EXPECT_EQ(json["items"][0]["place"]["page"].integer(), 1);
  EXPECT_EQ(json["items"][0]["place"]["x"].integer(), 5);
  EXPECT_EQ(json["items"][0]["place"]["y"].integer(), 2);
  EXPECT_EQ(json["items"][3]["step"].string(), "not applied");
  EXPECT_EQ(json["items"][3]["places"][0]["position"].integer(), 9 + 256 * 4);
  // Read as a place on the pages, 300 would be page 0, x 35, y 1 (300 - 9 = 256 + 35), so a null
  // page shows that no such reading was made.
  EXPECT_TRUE(json["items"][5]["place"]["page"].isNull());
  EXPECT_EQ(json["items"][5]["place"]["position"].integer(), 300);
  EXPECT_TRUE(json["items"][1]["place"].isNull());
}

TEST(RevertReport, EachOutcomeWithNothingWrittenSaysWhy) {
  // D9's two places are 19, page 0, x 10, y 0, and 132371, page 2, x 10, y 5. The example at the
  // end of the expected message, D9=0,10,0, is the first of them in the order page, x, y.
  RevertResult ambiguous =
      resultOf(Outcome::Ambiguous, {item("D1", false, Step::Reverted, 9),
                                    item("D9", false, Step::Ambiguous, 0, {9 + 10, 9 + 65536 * 2 + 256 * 5 + 10})});
  ambiguous.reversion.levels = 2;
  // The stop is an index into the items: 1 is D2, the name given in D3's line, in the closing line
  // and in the JSON's stoppedAt. The outcome stays Reverted, so this case is written and its exit
  // status is 0.
  RevertResult stops = resultOf(Outcome::Reverted, {item("D1", false, Step::Reverted, 9),
                                                    item("D2", false, Step::StopsTheRun, 0, {}, "D2.org is missing"),
                                                    item("D3", false, Step::NotReached)});
  stops.reversion.stop = 1;
  RevertResult notGiven = resultOf(Outcome::NotGivenBack, {item("D1", false, Step::Reverted, 9)});
  notGiven.reversion.differingBytes = 16;
  notGiven.reversion.firstDifference = 2000;
  RevertResult refused = resultOf(Outcome::ChoiceRefused, {item("D1", false, Step::NotApplied)});
  // The refused place is 9 + 768 + 4 = 781: page 0, x 4, y 3, which the message must give back in
  // the form of the option, 0,4,3.
  refused.reversion.refusedChoices = {{"D1", 9 + 256 * 3 + 4}};
  // The result is held by reference. The named results outlive the table, and the one made in
  // place lives as long as the table, since it is bound to a member in the braces.
  const struct {
    const RevertResult& result;
    std::vector<std::string> lines;
  } cases[] = {
      {ambiguous,
       {"  D9      ambiguous    D9.mod stands at 2 places greltix could have written it: page 0 x 10 y 0 and page 2 "
        "x 10 y 5",
        "nothing written: greltix /P with user.mod could have made PATCHED.PHD from 2 levels, which differ in where "
        "the "
        "items above were written; choose each place with --at ITEM=PAGE,X,Y (a colour's --at ITEM=POSITION) (--at "
        "D9=0,10,0)"}},
      {stops,
       {"  D2      stops        D2.org is missing: greltix's run stops here and applies nothing after it",
        "  D3      not reached  greltix's run stops at D2",
        "wrote BACK.PHD: PATCHED.PHD with 1 item taken back, up to D2, where greltix's run stops"}},
      {resultOf(Outcome::NotApplied, {item("D1", false, Step::NotApplied)}),
       {"nothing written: the set was not applied to PATCHED.PHD: no item's .mod stands where greltix could have "
        "written it"}},
      {notGiven,
       {"nothing written: greltix /P on PATCHED.PHD with the changes taken back, with user.mod, does not give "
        "PATCHED.PHD again: 16 bytes differ, the first at position 2000 (checked by running it)"}},
      {refused,
       {"nothing written: --at D1=0,4,3: no level greltix /P could have made PATCHED.PHD from has it written there"}},
  };
  for (const auto& c : cases) {
    const std::string text = revertText(c.result);
    // The lines of a case must appear in the order listed, though others may stand between them.
    std::size_t from = 0;
    for (const std::string& line : c.lines) {
      // With a newline on both sides, only a whole line matches, not a part of a longer one.
      const auto at = text.find("\n" + line + "\n", from);
      EXPECT_NE(at, std::string::npos) << line << "\nin:\n" << text;
      // The search goes on from the newline before the line found, not from after the line: the
      // newline that ends it also begins the next, and skipping it would miss a line that follows
      // directly. After a miss the start stays put, so the remaining lines are still looked for.
      from = at == std::string::npos ? from : at;
    }
    EXPECT_EQ(exitStatus(c.result), c.result.reversion.outcome == Outcome::Reverted ? 0 : 1);
    const test::JsonParse parsed = test::parseJson(revertJson(c.result));
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ((*parsed.value)["written"].boolean(), c.result.written);
  }
  const test::JsonParse parsed = test::parseJson(revertJson(stops));
  ASSERT_TRUE(parsed.value);
  EXPECT_EQ((*parsed.value)["stoppedAt"].string(), "D2");
  EXPECT_EQ((*parsed.value)["check"]["givesTheLevelBack"].boolean(), true);
  const test::JsonParse unsure = test::parseJson(revertJson(ambiguous));
  ASSERT_TRUE(unsure.value);
  EXPECT_EQ((*unsure.value)["items"][1]["places"][1]["page"].integer(), 2);
  // The check is null where there was no single level to run greltix on; it is present both when
  // it succeeded (stops) and when it failed (notGiven).
  EXPECT_TRUE((*unsure.value)["check"].isNull());
  const test::JsonParse notBack = test::parseJson(revertJson(notGiven));
  ASSERT_TRUE(notBack.value);
  EXPECT_EQ((*notBack.value)["check"]["firstDifference"].integer(), 2000);
}

}  // namespace
}  // namespace greltix::authoring
