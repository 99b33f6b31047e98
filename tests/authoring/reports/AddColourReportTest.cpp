// SPDX-License-Identifier: MIT
// add-colour's report of results made in the test: the line of a colour
// entry written, nothing when it was not, and the JSON's source.

#include "authoring/reports/AddColourReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

TEST(AddColourReport, SaysWhatWasAddedAndFromWhere) {
  AddColourResult result;
  result.addition = {"my.mod", true, "color1.org", false, 1, true, {}, {}};
  result.count = 12;
  result.source = "L.PHD position 100, palette colours 4 to 7";
  result.sourceKind = "level";
  result.file = "L.PHD";
  result.position = 100;
  result.range = ColourRange{4, 4};
  EXPECT_EQ(addColourText(result),
            "added \"color1.org\" in my.mod (a new file) at position 1: colour 12 bytes from L.PHD position 100, "
            "palette colours 4 to 7\n");
  const test::JsonParse parsed = test::parseJson(addColourJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["from"].string(), "level");
  EXPECT_EQ((*parsed.value)["filePosition"].integer(), 100);
  EXPECT_EQ((*parsed.value)["firstColour"].integer(), 4);
  EXPECT_EQ((*parsed.value)["colours"].integer(), 4);
  result.addition.written = false;
  EXPECT_EQ(addColourText(result), "");
  EXPECT_EQ(exitStatus(result), 1);
}

}  // namespace
}  // namespace greltix::authoring
