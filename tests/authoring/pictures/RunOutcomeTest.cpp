// SPDX-License-Identifier: MIT
// How the picture page opens: the outcome line and its tone, the problems
// (errors before warnings, each linked to its item where it has one), and
// each item's badge, from a preview's report built here by hand.

#include "authoring/pictures/RunOutcome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Failure.h"

namespace greltix::authoring {
namespace {

using Result = ItemPreview::Result;

// Sets only the name, the colour flag and the result; a test that needs a reason, a fate or a
// landing fills it in afterwards.
PreviewItem item(const char* name, Result result, bool colour = false) {
  PreviewItem item;
  item.run.item = {name, colour};
  item.result = result;
  return item;
}

// A write that lands where the patch does not belong: greltix would damage the level there.
PreviewItem damaging(const char* name) {
  // The result stays Replaced, so the damage shows in the landing alone. Code that judged by the
  // result would call this item good.
  PreviewItem damage = item(name, Result::Replaced);
  damage.landing.named = true;
  damage.landing.writes.push_back({100, 8, {"the room data"}, false});
  // The message is fixed and does not follow the name: damaging("D2") also says D1, which is why
  // the first expected problem names D1 but is linked to index 1.
  damage.landing.errors.push_back("D1 writes into the room data");
  return damage;
}

// The set, level and library names given here make up the start of every outcome line. The end is
// left at its default, which reads as a run that ends normally.
SetPreview report(std::vector<PreviewItem> items) {
  SetPreview report;
  report.set = setInfo(ModificationSetId::Totale);
  report.level = "LEVEL1.PHD";
  report.library = "user.mod";
  report.items = std::move(items);
  return report;
}

TEST(RunOutcomeTest, TheOutcomeLineCountsTheItemsAndTakesTheToneOfTheWorstThatHappens) {
  // A stop is told in two places: the item carries endedRun, which gives "stops at color2", and
  // the run's end carries the failure code, which gives "STOP".
  SetPreview stops = report({item("D1", Result::Replaced), item("color2", Result::Stopped, true)});
  stops.items.back().run.endedRun = true;
  stops.end.failureCode = failure::kStop;
  // The item is replaced and the run ends normally, so the refused write alone has to raise the
  // tone to Error.
  SetPreview refused = report({item("D1", Result::Replaced)});
  refused.refusedWrite = "greltix may not write LEVEL1.PHD (permission denied)";
  SetPreview startUp = report({});
  startUp.startUpEnd = "LEVEL1.PHD is empty";
  struct Case {
    const char* name;
    SetPreview report;
    Tone tone;
    const char* says;
  };
  // The count of items with nothing written appears only in the case that has one; in the first
  // two cases "applied already" is followed directly by the total.
  const Case cases[] = {
      {"every item replaced", report({item("D1", Result::Replaced), item("D2", Result::PassesOver)}), Tone::Good,
       ": 1 replaced, 0 not found, 1 passed over, 0 applied already (of 2); the run ends normally"},
      {"an item not found", report({item("D1", Result::Replaced), item("D2", Result::NotFound)}), Tone::Warning,
       ": 1 replaced, 1 not found, 0 passed over, 0 applied already (of 2); the run ends normally"},
      {"an item that writes nothing", report({item("D1", Result::NothingWritten)}), Tone::Warning,
       ", 1 nothing written (of 1)"},
      {"a run that damages the level", report({item("D2", Result::Replaced), damaging("D1")}), Tone::Error,
       "; the run ends normally; greltix would damage LEVEL1.PHD (D1)"},
      {"a run that stops", stops, Tone::Error, "; the run stops at color2 with STOP"},
      {"a level greltix may not write", refused, Tone::Error, "; the run ends normally"},
      {"a run that ends at start-up", startUp, Tone::Error, ": the run ends at start-up, before its first item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutcomeLine line = outcomeLine(c.report);
    EXPECT_EQ(line.tone, c.tone);
    // The prefix ends in ": " and several expected fragments begin with it, so for those the two
    // checks meet and leave no room for other text between them.
    EXPECT_EQ(line.text.rfind("Totale (/T) on LEVEL1.PHD with user.mod: ", 0), 0u) << line.text;
    EXPECT_NE(line.text.find(c.says), std::string::npos) << line.text;
  }
}

TEST(RunOutcomeTest, EachItemHasABadgeOfItsOutcome) {
  struct Case {
    PreviewItem item;
    const char* text;
    Tone tone;
  };
  const Case cases[] = {
      {item("D1", Result::Replaced), "replaced", Tone::Good},
      {damaging("D1"), "replaced: damages the level", Tone::Error},
      {item("D1", Result::NothingWritten), "nothing written", Tone::Warning},
      {item("D1", Result::NotFound), "not found", Tone::Warning},
      {item("D1", Result::Skipped), "skipped", Tone::Warning},
      {item("D1", Result::NeverApplies), "never applies", Tone::Warning},
      {item("color2", Result::Stopped, true), "the run stops: STOP", Tone::Error},
      {item("D1", Result::NotReached), "not reached", Tone::Plain},
      {item("D1", Result::PassesOver), "passes over", Tone::Plain},
      {item("D1", Result::AppliedAlready), "applied already", Tone::Plain},
  };
  // The same end is handed to every case, but only the badge of the Stopped item may mention it.
  // That item does not set endedRun, so its result is enough to choose the badge.
  RunEnd stop;
  stop.failureCode = failure::kStop;
  for (const Case& c : cases) {
    const Badge badge = itemBadge(c.item, stop);
    EXPECT_EQ(badge.text, c.text);
    EXPECT_EQ(badge.tone, c.tone) << c.text;
  }
}

// The problems at the top: errors (a refused write, the item the run stops
// in, every write that damages the level), then warnings (an item that does
// not apply or writes nothing, every warning the text form prints under an
// item, what the command warned of the run), each linked to its item.
TEST(RunOutcomeTest, TheProblemsListErrorsFirstAndEveryItemsWarnings) {
  // The order is mixed on purpose for the sorting: D1, at index 0, has only a warning, and it must
  // come after the errors of the items at 1 and 4.
  SetPreview run = report({item("D1", Result::NothingWritten), damaging("D2"), item("D3", Result::NotFound),
                           item("D4", Result::Replaced), item("color2", Result::Stopped, true)});
  run.items[4].run.endedRun = true;
  run.items[4].check.fate = ItemFate::Stops;
  // The reason is appended to the general sentence, as in "the run stops here with STOP:
  // color2.org has no bytes". D3 is given no reason, and its text is made from its name alone.
  run.items[4].check.reason = "color2.org has no bytes";
  run.end.failureCode = failure::kStop;
  run.items[0].check.reason = "its .mod block has no rows";
  run.warnings = {"the sections of LEVEL1.PHD cannot be named"};
  // Matched to the items by index, so the two texts belong to D4 at index 3. The list is shorter
  // than the five items: color2, at index 4, has no entry.
  const std::vector<std::vector<std::string>> itemWarnings = {
      {}, {}, {}, {"D4 changes nothing the game draws", "3 pixels of D4.mod become holes"}};
  const std::vector<PicturesPageContent::Problem> problems = runProblems(run, itemWarnings);
  struct Expected {
    const char* text;
    // Empty for a warning about the run as a whole, which has no item to link to.
    std::optional<std::size_t> item;
    Tone tone;
  };
  const Expected expected[] = {
      {"D1 writes into the room data", 1, Tone::Error},
      {"the run stops here with STOP: color2.org has no bytes", 4, Tone::Error},
      {"nothing written: greltix reports it replaced but writes nothing: its .mod block has no rows", 0, Tone::Warning},
      {"not found: the block of D3.org is not in the level", 2, Tone::Warning},
      {"D4 changes nothing the game draws", 3, Tone::Warning},
      {"3 pixels of D4.mod become holes", 3, Tone::Warning},
      {"the sections of LEVEL1.PHD cannot be named", std::nullopt, Tone::Warning},
  };
  // This has to stop the test on a mismatch, because the loop runs to problems.size() and uses the
  // same index in expected.
  ASSERT_EQ(problems.size(), std::size(expected));
  for (std::size_t i = 0; i < problems.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(problems[i].text, expected[i].text);
    EXPECT_EQ(problems[i].item, expected[i].item);
    EXPECT_EQ(problems[i].tone, expected[i].tone);
  }
}

}  // namespace
}  // namespace greltix::authoring
