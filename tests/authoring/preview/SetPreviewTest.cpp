// SPDX-License-Identifier: MIT
// A preview's reading of its items as a whole: the exit status (a
// pass-over and a change applied already are no problem, a second run's
// place neither; anything not applied, a damaging write, a level greltix
// may not write or a start-up end is), the readings and the second-run
// count of the summary.

#include "authoring/preview/SetPreview.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

using Result = ItemPreview::Result;

// The fields not set here keep their defaults, so in the status cases the result and the
// second-run place are all that differ between items.
PreviewItem itemOf(Result result, std::optional<std::int64_t> secondRun = std::nullopt) {
  PreviewItem item;
  item.result = result;
  item.secondRun = secondRun;
  return item;
}

// The level's name is fixed because readingsText puts it in its sentence when the level holds the
// whole set's changes.
SetPreview previewOf(const std::vector<PreviewItem>& items) {
  SetPreview preview;
  preview.level = "LEVEL1.PHD";
  preview.items = items;
  return preview;
}

struct StatusCase {
  const char* name;
  std::vector<Result> results;
  int status;
};

// testing::PrintToStringParamName builds each test's suffix from this, so the names must be unique
// and made of letters, digits or underscores.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class PreviewStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(PreviewStatusTest, IsOneForAProblemAlone) {
  const StatusCase& c = GetParam();
  std::vector<PreviewItem> items;
  // Each item is given a second-run place, so the cases that expect 0 also show that such a place
  // does not raise the status.
  for (const Result result : c.results) items.push_back(itemOf(result, 1033));
  EXPECT_EQ(previewOf(items).exitStatus(), c.status);
}

// One problem among good results is enough: Replaced with NotFound gives 1, though Replaced alone
// gives 0.
const std::vector<StatusCase> kCases = {
    StatusCase{"AllReplaced", {Result::Replaced, Result::Replaced}, 0},
    StatusCase{"PassingOverAndAppliedAlready", {Result::Replaced, Result::PassesOver, Result::AppliedAlready}, 0},
    StatusCase{"NotFound", {Result::Replaced, Result::NotFound}, 1},
    StatusCase{"NothingWritten", {Result::NothingWritten}, 1},
    StatusCase{"Skipped", {Result::Skipped}, 1},
    StatusCase{"NeverApplies", {Result::NeverApplies}, 1},
    StatusCase{"Stopped", {Result::Replaced, Result::Stopped, Result::NotReached}, 1},
    StatusCase{"Failed", {Result::Failed}, 1}};

INSTANTIATE_TEST_SUITE_P(Results, PreviewStatusTest, testing::ValuesIn(kCases), testing::PrintToStringParamName());

TEST(SetPreviewTest, ADamagingWriteARefusedLevelOrAStartUpEndIsAProblem) {
  SetPreview damaging = previewOf({itemOf(Result::Replaced)});
  damaging.items[0].landing.writes.push_back({9, 4, {"the samples"}, false});
  EXPECT_EQ(damaging.exitStatus(), 1);
  // Only `sound` changes between the two expectations, so the status of 1 came from the write and
  // not from the item's result, which is Replaced throughout.
  damaging.items[0].landing.writes[0].sound = true;
  EXPECT_EQ(damaging.exitStatus(), 0);

  SetPreview refused = previewOf({itemOf(Result::Replaced)});
  refused.refusedWrite = "LEVEL1.PHD is read-only";
  EXPECT_EQ(refused.exitStatus(), 1);
  // With no items at all, the 1 can come from the start-up end alone.
  SetPreview ended = previewOf({});
  ended.startUpEnd = "LEVEL1.PHD is empty";
  EXPECT_EQ(ended.exitStatus(), 1);
}

TEST(SetPreviewTest, TheSummarysReadingsAndSecondRuns) {
  const SetPreview mixed = previewOf({itemOf(Result::Replaced, 1033), itemOf(Result::PassesOver),
                                      itemOf(Result::AppliedAlready, 9), itemOf(Result::AppliedAlready)});
  // The Replaced item has no reading of its own, and its presence keeps out the sentence that the
  // level holds the set's changes.
  EXPECT_EQ(readingsText(mixed), "; 1 passes over (no change); 2 applied already");
  // Places 1033 and 9 count, whatever the item's result; the second AppliedAlready has no place
  // and does not.
  EXPECT_EQ(mixed.secondRunCount(), 2);
  EXPECT_EQ(secondRunSummary(mixed.secondRunCount()), "; a second run of greltix writes 2 items again");
  EXPECT_EQ(secondRunSummary(1), "; a second run of greltix writes 1 item again");
  EXPECT_EQ(secondRunSummary(0), "");

  // Nothing is replaced here and one item is applied already, so the closing sentence appears; two
  // pass-overs also take the plural verb.
  const SetPreview applied =
      previewOf({itemOf(Result::AppliedAlready), itemOf(Result::PassesOver), itemOf(Result::PassesOver)});
  EXPECT_EQ(readingsText(applied),
            "; 2 pass over (no change); 1 applied already: LEVEL1.PHD holds the set's changes already");
  EXPECT_EQ(readingsText(previewOf({itemOf(Result::Replaced)})), "");
}

}  // namespace
}  // namespace greltix::authoring
