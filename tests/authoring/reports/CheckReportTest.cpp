// SPDX-License-Identifier: MIT
// check's report of a real reading, on the small level whose D1 block
// stands twice: the second run's line under D1 and the count in the set's
// last line; in the JSON, D1's "secondRun" place and the set's count, null
// for the items a second run does not write.

#include "authoring/reports/CheckReport.h"

#include <gtest/gtest.h>

#include <string>

#include "authoring/TwiceBlockLevel.h"
#include "platform/ToolProcess.h"
#include "support/JsonValue.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

TEST(CheckReport, SaysWhereASecondRunWritesAgainAndCountsIt) {
  WorkingDirectory dir;
  const TwiceLevel level = twiceLevel();
  dir.writeFile("LEVEL.PHD", level.bytes);
  dir.writeFile("user.mod", twiceLibrary());
  const auto host = makeWholeFiles();
  const authoring::Warnings warnings;
  const authoring::CheckResult result =
      authoring::checkLibrary({"user.mod", ModificationSetId::Parziale, "LEVEL.PHD"}, *host, warnings);

  const std::string text = authoring::checkText(result);
  const std::string again = "in LEVEL.PHD: a second run of greltix writes D1 again at page 1 x 100 y 100 (position " +
                            std::to_string(level.again) + ")\n";
  EXPECT_NE(text.find(again), std::string::npos) << text;
  // D1's line and the count, nothing for the items that pass over.
  EXPECT_EQ(text.find("a second run", text.find(again) + again.size()),
            text.find("a second run of greltix writes 1 item again in LEVEL.PHD"))
      << text;
  EXPECT_NE(text.find("a second run of greltix writes 1 item again in LEVEL.PHD"), std::string::npos) << text;

  const JsonParse parsed = parseJson(authoring::checkJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& set = (*parsed.value)["sets"][0];
  EXPECT_EQ(set["secondRun"].integer(), 1);
  const JsonValue& d1 = set["items"][0]["onLevel"]["secondRun"];
  EXPECT_EQ(d1["page"].integer(), 1);
  EXPECT_EQ(d1["x"].integer(), 100);
  EXPECT_EQ(d1["y"].integer(), 100);
  EXPECT_EQ(d1["position"].integer(), level.again);
  EXPECT_TRUE(set["items"][1]["onLevel"]["secondRun"].isNull());
  EXPECT_EQ(authoring::exitStatus(result), 0) << "a second run's place is no problem";
}

}  // namespace
}  // namespace greltix::test
