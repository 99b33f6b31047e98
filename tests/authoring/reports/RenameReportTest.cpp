// SPDX-License-Identifier: MIT
// rename's report of results made in the test: the line of a rename, and
// nothing, with exit status 1, when an objection stopped it.

#include "authoring/reports/RenameReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

TEST(RenameReport, SaysTheRenameOrNothingWhenItWasStopped) {
  RenameResult result{"user.mod", "D1.org", "D9.org", 22, true, {}, {}};
  EXPECT_EQ(renameText(result), "renamed \"D1.org\" at position 22 to \"D9.org\" in user.mod\n");
  EXPECT_EQ(exitStatus(result), 0);
  result.written = false;
  result.notes = {"nothing was written"};
  EXPECT_EQ(renameText(result), "");
  EXPECT_EQ(exitStatus(result), 1);
  const test::JsonParse parsed = test::parseJson(renameJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_FALSE((*parsed.value)["written"].boolean());
  EXPECT_EQ((*parsed.value)["notes"][0].string(), "nothing was written");
  EXPECT_EQ((*parsed.value)["newName"].string(), "D9.org");
}

}  // namespace
}  // namespace greltix::authoring
