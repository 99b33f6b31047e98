// SPDX-License-Identifier: MIT
// Which items of a set get pass-over entries, for the first item of Totale
// standing in the library in each way it can: no entries, both of its
// own, a pass-over half (completed), an author's half or a length field of
// 0 (left, and said why); every other item gets a pair, appended after what
// was there, which stays byte for byte.

#include "authoring/entries/PassOverPlan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/entries/PassOver.h"
#include "support/LibraryBytes.h"

namespace greltix::authoring {
namespace {

using Step = PlannedItem::Step;

ToolFile library(ByteString bytes) {
  ToolFile file;
  file.role = FileRole::Library;
  file.shown = "lib.mod";
  file.bytes = std::move(bytes);
  return file;
}

const std::vector<SetItem> kItems = setItems(ModificationSetId::Totale);
const SetItem& first() { return kItems.front(); }

struct PlanCase {
  const char* name;
  ByteString library;  ///< what stands for the first item
  Step step;
  std::vector<ByteString> added;  ///< the first item's entries added, in order
  std::string reason;             ///< a part of the reason, for Left
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class PassOverPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PassOverPlanTest, PlansTheFirstItemAndGivesEveryOtherAPair) {
  const PlanCase& c = GetParam();
  ASSERT_FALSE(first().colour);
  const Warnings warnings;
  const PassOverPlan plan = planPassOvers(library(c.library), ModificationSetId::Totale, warnings);
  ASSERT_EQ(plan.items.size(), kItems.size());
  EXPECT_EQ(plan.items.front().item, first());
  EXPECT_EQ(plan.items.front().step, c.step);
  if (c.step == Step::Left) {
    EXPECT_NE(plan.items.front().reason.find(c.reason), std::string::npos) << plan.items.front().reason;
  } else {
    EXPECT_EQ(plan.items.front().reason, "");
  }

  ByteString expected = c.library;
  for (const ByteString& name : c.added) expected += passOverEntry(name, false);
  for (std::size_t i = 1; i < kItems.size(); ++i) {
    EXPECT_EQ(plan.items[i].step, Step::AddedPair) << kItems[i].name;
    expected += passOverEntry(kItems[i].orgName(), kItems[i].colour);
    expected += passOverEntry(kItems[i].modName(), kItems[i].colour);
  }
  EXPECT_EQ(plan.entriesAdded, static_cast<int>(c.added.size() + 2 * (kItems.size() - 1)));
  EXPECT_TRUE(plan.library == expected) << "the library is what was there, then the pass-overs in run order";
}

const std::vector<PlanCase> kCases = {
    PlanCase{"NoEntries", "", Step::AddedPair, {first().orgName(), first().modName()}, ""},
    PlanCase{"BothItsOwn",
             test::textureEntry(first().orgName(), {"ab"}) + test::textureEntry(first().modName(), {"cd"}),
             Step::HasEntries,
             {},
             ""},
    PlanCase{"APassOverOrg", passOverEntry(first().orgName(), false), Step::AddedMod, {first().modName()}, ""},
    PlanCase{"APassOverMod", passOverEntry(first().modName(), false), Step::AddedOrg, {first().orgName()}, ""},
    PlanCase{"AnOrgOfTheAuthors",
             test::textureEntry(first().orgName(), {"ab"}),
             Step::Left,
             {},
             "init adds no pass-over beside an .org of yours"},
    PlanCase{"AModOfTheAuthors",
             test::textureEntry(first().modName(), {"cd"}),
             Step::Left,
             {},
             "init adds no pass-over beside a .mod of yours"},
    // The lookup reads a length field of 0 as missing; the entry is the author's to mend.
    PlanCase{"AnOrgWithALengthFieldOf0",
             test::entryHead(first().orgName(), 0) + "ab",
             Step::Left,
             {},
             "which reads as missing (tag at position 1); init leaves it as it is"}};

INSTANTIATE_TEST_SUITE_P(FirstItem, PassOverPlanTest, testing::ValuesIn(kCases), testing::PrintToStringParamName());

}  // namespace
}  // namespace greltix::authoring
