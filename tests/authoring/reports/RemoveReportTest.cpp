// SPDX-License-Identifier: MIT
// remove's report of a result made in the test.

#include "authoring/reports/RemoveReport.h"

#include <gtest/gtest.h>

#include "platform/Failure.h"
#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// Positions count from 1 in the library as it stood before the removal: the first entry covers 1
// to 30, the 21 bytes that stay fit in 31 to 51, and the second starts at 52. Each name is
// expected in the entry's own spelling, so D1.org and d1.ORG stay distinct.
TEST(RemoveReport, SaysEachEntryTakenOutAndWhatIsLeft) {
  const RemoveResult result{"user.mod", {{"D1.org", 1, 30}, {"d1.ORG", 52, 26}}, 1, 21, {}, {}};
  EXPECT_EQ(removeText(result),
            "removed \"D1.org\" at position 1 (30 bytes) from user.mod\n"
            "removed \"d1.ORG\" at position 52 (26 bytes) from user.mod\n"
            "user.mod: 1 entry left in 21 bytes\n");
  const test::JsonParse parsed = test::parseJson(removeJson(result));
  // Fatal, because the lines below dereference parsed.value, which is undefined when the parse
  // gave none.
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["removed"][1]["position"].integer(), 52);
  EXPECT_EQ((*parsed.value)["entriesLeft"].integer(), 1);
  EXPECT_EQ(exitStatus(result), 0);
}

// The sets a removal makes stop follow the lines of what was taken out, in the JSON too.
TEST(RemoveReport, SaysWhereTheSetsNowStop) {
  RemoveResult result{"user.mod", {{"D9.org", 1, 30}}, 1, 21, {}, {}};
  // Only the now side gets an item, a reason and a failure code. The before side keeps its default
  // item, which the JSON must give as null. Both sides name the same set, reported as /T.
  StopChange change;
  change.before.set = change.now.set = setInfo(ModificationSetId::Totale);
  change.now.item = ByteString("D9");
  change.now.reason = "D9.org is not in user.mod";
  change.now.failureCode = failure::kStop;
  result.stops = {change};
  EXPECT_EQ(removeText(result),
            "removed \"D9.org\" at position 1 (30 bytes) from user.mod\n"
            "user.mod: 1 entry left in 21 bytes\n"
            "greltix /T now stops at D9: D9.org is not in user.mod\n");
  const test::JsonParse parsed = test::parseJson(removeJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const test::JsonValue& stop = (*parsed.value)["stops"][0];
  EXPECT_EQ(stop["option"].string(), "/T");
  EXPECT_TRUE(stop["before"].isNull());
  EXPECT_EQ(stop["now"].string(), "D9");
  EXPECT_EQ(stop["failure"].integer(), failure::kStop);
  EXPECT_EQ(exitStatus(result), 0) << "the removal is the author's: made all the same";
}

}  // namespace
}  // namespace greltix::authoring
