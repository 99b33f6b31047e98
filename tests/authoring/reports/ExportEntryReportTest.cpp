// SPDX-License-Identifier: MIT
// export-entry's report of results made in the test: where index 0 is
// transparent, and the JSON's level and place.

#include "authoring/reports/ExportEntryReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// Builds a result with no level and checks its line, its JSON and its exit status, then adds a
// level to see the transparency part appear. The base result gives the short line and the JSON
// nulls; setting level, transparentBy and place together gives the longer line. The header's 32 is
// reported as a width of 4, eight to a pixel.
ExportEntryResult entry() {
  ExportEntryResult result;
  result.library = "user.mod";
  result.image = "e.png";
  result.name = "D1.mod";
  result.position = 31;
  result.header = TextureHeader{32, 2};
  result.palette = "grey levels";
  return result;
}

TEST(ExportEntryReport, SaysWhereTheBlockLandsWhenIndexZeroIsTransparent) {
  ExportEntryResult result = entry();
  EXPECT_EQ(exportEntryText(result), "wrote e.png: \"D1.mod\" at position 31 of user.mod, 4 x 2, grey levels\n");
  result.level = "L.PHD";
  result.transparentBy = {{TextureKind::Object, 21, {3, 0, 0, 8, 8}, {3, 0, 0, 8, 8}}};
  // The pages begin at position 9, and the report has to work back from there: past page 3's start
  // lie 2570 bytes, which is 10 rows of 256 and 10 more, so x 10 y 10.
  result.place = TransparentPlace{"D1.org", "L.PHD", 9 + 3 * 65536 + 256 * 10 + 10};
  EXPECT_EQ(exportEntryText(result),
            "wrote e.png: \"D1.mod\" at position 31 of user.mod, 4 x 2, grey levels; index 0 is transparent: object "
            "texture 21 is see-through (where D1.org stands in L.PHD, page 3 x 10 y 10)\n");
  const test::JsonParse parsed = test::parseJson(exportEntryJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["level"].string(), "L.PHD");
  EXPECT_EQ((*parsed.value)["transparentWhere"]["org"].string(), "D1.org");
  EXPECT_EQ((*parsed.value)["transparentBy"][0]["kind"].string(), "object");
  EXPECT_EQ(exitStatus(result), 0);
}

TEST(ExportEntryReport, JsonGivesNullsWithoutALevel) {
  const test::JsonParse parsed = test::parseJson(exportEntryJson(entry()));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_TRUE((*parsed.value)["level"].isNull());
  EXPECT_TRUE((*parsed.value)["levelHex"].isNull());
  EXPECT_TRUE((*parsed.value)["transparentWhere"].isNull());
  EXPECT_EQ((*parsed.value)["width"].integer(), 4);
}

}  // namespace
}  // namespace greltix::authoring
