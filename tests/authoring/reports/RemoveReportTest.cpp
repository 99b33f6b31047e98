// SPDX-License-Identifier: MIT
// remove's report of a result made in the test.

#include "authoring/reports/RemoveReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

TEST(RemoveReport, SaysEachEntryTakenOutAndWhatIsLeft) {
  const RemoveResult result{"user.mod", {{"D1.org", 1, 30}, {"d1.ORG", 52, 26}}, 1, 21, {}, {}};
  EXPECT_EQ(removeText(result),
            "removed \"D1.org\" at position 1 (30 bytes) from user.mod\n"
            "removed \"d1.ORG\" at position 52 (26 bytes) from user.mod\n"
            "user.mod: 1 entry left in 21 bytes\n");
  const test::JsonParse parsed = test::parseJson(removeJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["removed"][1]["position"].integer(), 52);
  EXPECT_EQ((*parsed.value)["entriesLeft"].integer(), 1);
  EXPECT_EQ(exitStatus(result), 0);
}

}  // namespace
}  // namespace greltix::authoring
