// SPDX-License-Identifier: MIT
// export's report of results made in the test: the image's line with why
// index 0 is transparent, the outlined page's, and the JSON's outline.

#include "authoring/reports/ExportReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// Builds a plain page result and checks the lines, JSON and exit status it gives, first bare and
// then with transparency and an outline added. The bare result has to give one line and nulls;
// each added part brings its own text or object. The tests change their own copies, so their order
// does not matter.
ExportResult page() {
  ExportResult result;
  result.level = "L.PHD";
  result.image = "p.png";
  result.page = 2;
  result.width = result.height = 256;
  result.palette = "grey levels";
  return result;
}

TEST(ExportReport, SaysWhatWasWrittenAndWhyIndexZeroIsTransparent) {
  ExportResult result = page();
  EXPECT_EQ(exportText(result), "wrote p.png: page 2 of L.PHD, 256 x 256, grey levels\n");
  // A sprite gives its own reason in the text, since every sprite is see-through.
  result.transparentBy = {{TextureKind::Sprite, 4, {2, 0, 0, 8, 8}, {2, 0, 0, 8, 8}}};
  result.outline = ExportedOutline{"o.png", 1, 1, 512, 512};
  EXPECT_EQ(exportText(result),
            "wrote p.png: page 2 of L.PHD, 256 x 256, grey levels; index 0 is transparent: sprite texture 4 is "
            "see-through, as every sprite is\n"
            "wrote o.png: page 2 with its 1 object texture and 1 sprite texture outlined, 512 x 512\n");
  EXPECT_EQ(exitStatus(result), 0);
}

TEST(ExportReport, JsonGivesTheOutlineOrNull) {
  ExportResult result = page();
  test::JsonParse parsed = test::parseJson(exportJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_TRUE((*parsed.value)["outline"].isNull());
  EXPECT_TRUE((*parsed.value)["palettePosition"].isNull());
  // False because transparentBy is empty in the plain page.
  EXPECT_FALSE((*parsed.value)["transparentZero"].boolean());
  // The counts 3 and 0 differ so that a mix-up of object and sprite textures would show, which 1
  // and 1 in the test above cannot do.
  result.outline = ExportedOutline{"o.png", 3, 0, 512, 512};
  result.palettePosition = 100;
  parsed = test::parseJson(exportJson(result));
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ((*parsed.value)["outline"]["objectTextures"].integer(), 3);
  EXPECT_EQ((*parsed.value)["outline"]["file"].string(), "o.png");
  EXPECT_EQ((*parsed.value)["palettePosition"].integer(), 100);
}

}  // namespace
}  // namespace greltix::authoring
