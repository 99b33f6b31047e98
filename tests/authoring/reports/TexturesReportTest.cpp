// SPDX-License-Identifier: MIT
// textures' report of a result made in the test: the textures of a page out
// of the level's, those nothing draws, and an attribute that is a number.

#include "authoring/reports/TexturesReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// The counts are the whole level's, while objectTextures holds only what is on the page, which
// gives "1 of 5". No sprite texture is listed although the level has 2, so the page's sprite count
// is 0.
TexturesResult pageOne() {
  TexturesResult result;
  result.name = "L.PHD";
  result.page = 1;
  result.objectTextureCount = 5;
  result.spriteTextureCount = 2;
  ObjectTextureUse texture;
  texture.index = 3;
  texture.area = {1, 16, 8, 4, 4};
  texture.attribute = 7;
  result.objectTextures = {texture};
  // Holds the texture's index in the level, 3, not its place in objectTextures, which is 0.
  result.unused = {3};
  return result;
}

TEST(TexturesReport, APageSaysHowManyOfTheLevelsItHoldsAndWhichNothingDraws) {
  const std::string text = texturesText(pageOne());
  // Cuts the text at the table's heading, so that only the two lines of counts are compared.
  EXPECT_EQ(text.substr(0, text.find("  index")),
            "L.PHD: 5 object textures, 2 sprite textures\nobject textures on texture page 1: 1 of 5\n");
  EXPECT_NE(text.find("\n      3     1   16    8      4      4  rectangle  7                    0          0  no\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  named by no face and in no animated range: 3\n"), std::string::npos);
  EXPECT_NE(text.find("\nsprite textures on texture page 1: 0\ncoloured faces: 0, in 0 palette colours\nno "
                      "warnings\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(exitStatus(pageOne()), 0);
}

TEST(TexturesReport, JsonGivesAnAttributeThatIsNoKnownOneAsItsNumber) {
  TexturesResult result = pageOne();
  // A copy, not a reference, so the push_back below cannot leave it dangling and the first texture
  // keeps its 7.
  ObjectTextureUse seeThrough = result.objectTextures[0];
  seeThrough.attribute = 1;
  result.objectTextures.push_back(seeThrough);
  const test::JsonParse parsed = test::parseJson(texturesJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  // The same key changes its JSON type: an integer for 7, which has no name, and a string for 1. A
  // reader of the JSON must accept both.
  EXPECT_EQ((*parsed.value)["objectTextures"][0]["attribute"].integer(), 7);
  EXPECT_EQ((*parsed.value)["objectTextures"][1]["attribute"].string(), "see-through");
  EXPECT_EQ((*parsed.value)["objectTextures"][0]["page"].integer(), 1);
}

}  // namespace
}  // namespace greltix::authoring
