// SPDX-License-Identifier: MIT
// add-texture's report of results made in the test: nothing printed when
// an objection stopped the write, the matching line, and the JSON's nulls.

#include "authoring/reports/AddTextureReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// Builds one finished result of a texture taken from an image and checks what the text, the JSON
// and the exit status make of it. No library or level is read. Each test gets a fresh result, so
// the one that clears the written flag does not disturb the other.
AddTextureResult fromImage() {
  AddTextureResult result;
  result.addition = {"my.mod", false, "D1.mod", false, 61, true, {"w"}, {}};
  result.width = 4;
  result.height = 2;
  result.dataBytes = 12;
  result.source = "d1.png";
  result.image = "d1.png";
  result.paletteLevel = "L.PHD";
  result.matching = "matched by colour to grey levels";
  return result;
}

TEST(AddTextureReport, SaysWhatWasAddedAndHowTheColoursWereMatched) {
  AddTextureResult result = fromImage();
  EXPECT_EQ(addTextureText(result),
            "added \"D1.mod\" in my.mod at position 61: texture 4 x 2 from d1.png, 12 data bytes\n"
            "matched by colour to grey levels\n");
  EXPECT_EQ(exitStatus(result), 0);
  // Only this flag changes, which shows that it alone empties the text and turns the status to 1.
  result.addition.written = false;
  EXPECT_EQ(addTextureText(result), "");
  EXPECT_EQ(exitStatus(result), 1);
}

TEST(AddTextureReport, JsonGivesTheSourceItHasAndNullForTheOther) {
  const test::JsonParse parsed = test::parseJson(addTextureJson(fromImage()));
  ASSERT_TRUE(parsed.value) << parsed.error;
  const test::JsonValue& json = *parsed.value;
  EXPECT_EQ(json["image"].string(), "d1.png");
  EXPECT_EQ(json["paletteLevel"].string(), "L.PHD");
  // These describe a texture cut from a level; fromImage leaves them unset, and they have to be
  // present as null.
  for (const char* key : {"level", "levelHex", "page", "x", "y", "objectTexture"})
    EXPECT_TRUE(json[key].isNull()) << key;
  EXPECT_EQ(json["matching"].string(), "matched by colour to grey levels");
  EXPECT_TRUE(json["written"].boolean());
  EXPECT_EQ(json["warnings"].array().size(), 1u);
}

}  // namespace
}  // namespace greltix::authoring
