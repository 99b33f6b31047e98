// SPDX-License-Identifier: MIT
// sets' report of a result made in the test: the note of items whose .org
// entry other items look up, one or several of them.

#include "authoring/reports/SetsReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

SetsResult oneSet(std::vector<OrgSharer> sharers) {
  ListedSet set{allSets()[3], {}};
  set.items.push_back({SetItem{"R4L", false}, std::move(sharers)});
  set.items.push_back({SetItem{"color9", true}, {}});
  return {{set}};
}

TEST(SetsReport, SaysWhichItemsOfOtherSetsShareAnOrg) {
  EXPECT_EQ(setsText(oneSet({{"R4", {"Totale", "Sotto"}}})),
            "Lunghi (/L): 2 items, in the order greltix runs them\n"
            "  item    kind     .org          .mod\n"
            "  R4L     texture  R4.org        R4L.mod\n"
            "  color9  colour   color9.org    color9.mod\n"
            "  R4L looks up R4.org, as R4 (Totale, Sotto) does\n");
  const std::string two = setsText(oneSet({{"R4", {"Totale"}}, {"R4X", {"Gym"}}}));
  EXPECT_NE(two.find("  R4L looks up R4.org, as R4 (Totale) and R4X (Gym) do\n"), std::string::npos) << two;
  EXPECT_EQ(exitStatus(oneSet({})), 0);
}

TEST(SetsReport, JsonListsTheSetsOfTheResultAlone) {
  const test::JsonParse parsed = test::parseJson(setsJson(oneSet({})));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const auto& sets = (*parsed.value)["sets"].array();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]["option"].string(), "/L");
  EXPECT_EQ(sets[0]["items"][1]["kind"].string(), "colour");
  EXPECT_EQ(sets[0]["items"][1]["org"].string(), "color9.org");
}

}  // namespace
}  // namespace greltix::authoring
