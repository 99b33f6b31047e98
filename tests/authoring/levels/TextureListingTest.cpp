// SPDX-License-Identifier: MIT
// textureListingText and textureListingJson on the textured level of the
// tests (TexturedLevel.h), whole and a page at a time: the object textures
// in aligned columns, those named by nothing, the sprites, the coloured
// faces (on no page, so always listed) and the reader's warnings; an
// attribute that is neither opaque nor see-through as its number.

#include "authoring/levels/TextureListing.h"

#include <gtest/gtest.h>

#include <string>

#include "authoring/TexturedLevel.h"
#include "authoring/commandline/JsonWriter.h"
#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

// Checks whole outputs rather than fragments wherever it can: the expected text is put together
// from the row strings below, so the full listing and the two single-page listings share their
// rows and differ in which rows, headings and closing lines are joined. The fixture reads the
// level afresh for each of its tests and hands the listing functions a pointer to it with an
// optional page, where nullopt means every page. The warning's wording is taken from the level
// itself, so the tests fix where it stands but not what it says.
const std::string kHeader =
    "  index  page    x    y  width height  shape      attribute   room faces mesh faces  animated\n";
const std::string kRow0 = "      0     0   16   32     64      8  rectangle  opaque               3          0  yes\n";
// Reaches the right and bottom edges of its page: 0 + 256 and 200 + 56 both give 256.
const std::string kRow1 = "      1     1    0  200    256     56  rectangle  see-through          1          1  yes\n";
const std::string kRow2 = "      2     1   10   10     31     21  triangle   opaque               1          2  no\n";
// Zero in both face columns and "no" under animated, which is what puts index 3 on the "named by
// no face" line.
const std::string kRow3 = "      3     0  100  100      4      4  rectangle  2                    0          0  no\n";
const std::string kSprites =
    "  index  page    x    y  width height\n"
    "      0     1  100   20     40     24\n";
// The total is the sum of the rows: 3 + 1 = 4 faces over 2 palette indices.
const std::string kColoured =
    "coloured faces: 4, in 2 palette colours\n"
    "   colour  faces\n"
    "        7      3\n"
    "      200      1\n";

class TextureListingTest : public testing::Test {
 protected:
  // warningLines() reads warnings[0] and spells "1 warning", so any other count has to stop the
  // test before its body runs.
  void SetUp() override { ASSERT_EQ(level.warnings.size(), 1u); }
  std::string warningLines() const { return "warning: " + level.warnings[0] + "\n1 warning\n"; }

  // Built with the fixture, before SetUp, and alive for the whole test, as the listing calls hold
  // only its address.
  Tr1Level level = readTr1Level(test::texturedLevelBytes());
};

TEST_F(TextureListingTest, TheTextListsEveryTextureInColumns) {
  // The 3 after "in no animated range:" is a texture's index, not a count.
  EXPECT_EQ(textureListingText({"TEX.PHD", &level, std::nullopt}),
            "TEX.PHD: 4 object textures, 1 sprite texture\n"
            "object textures: 4\n" +
                kHeader + kRow0 + kRow1 + kRow2 + kRow3 +
                "  named by no face and in no animated range: 3\n"
                "sprite textures: 1\n" +
                kSprites + kColoured + warningLines());
}

TEST_F(TextureListingTest, APageListsOnlyItsTexturesAndEveryColouredFace) {
  // The first line still counts the whole level. Texture 3 lies on page 0, so the line about
  // unused textures is absent here.
  EXPECT_EQ(textureListingText({"TEX.PHD", &level, 1}),
            "TEX.PHD: 4 object textures, 1 sprite texture\n"
            "object textures on texture page 1: 2 of 4\n" +
                kHeader + kRow1 + kRow2 + "sprite textures on texture page 1: 1\n" + kSprites + kColoured +
                warningLines());
  // With no sprite on page 0 the heading stays, with 0, but the column titles go.
  EXPECT_EQ(textureListingText({"TEX.PHD", &level, 0}),
            "TEX.PHD: 4 object textures, 1 sprite texture\n"
            "object textures on texture page 0: 2 of 4\n" +
                kHeader + kRow0 + kRow3 +
                "  named by no face and in no animated range: 3\n"
                "sprite textures on texture page 0: 0\n" +
                kColoured + warningLines());
  // Attribute 2 is a bare number where the known ones are strings. The expected warning goes
  // through jsonString so that its quoting matches.
  EXPECT_EQ(textureListingJson({"TEX.PHD", &level, 0}),
            "{\"objectTextures\":[{\"index\":0,\"page\":0,\"x\":16,\"y\":32,\"width\":64,\"height\":8,"
            "\"triangle\":false,\"attribute\":\"opaque\",\"roomFaces\":3,\"meshFaces\":0,\"animated\":true},"
            "{\"index\":3,\"page\":0,\"x\":100,\"y\":100,\"width\":4,\"height\":4,\"triangle\":false,\"attribute\":2,"
            "\"roomFaces\":0,\"meshFaces\":0,\"animated\":false}],\"spriteTextures\":[],\"colouredFaces\":["
            "{\"paletteIndex\":7,\"faces\":3},{\"paletteIndex\":200,\"faces\":1}],\"warnings\":[" +
                jsonString(level.warnings[0]) + "]}\n");
}

TEST_F(TextureListingTest, TheJsonGivesEachTexturesRectangleAndUse) {
  const std::string json = textureListingJson({"TEX.PHD", &level, std::nullopt});
  // The sprite part includes both brackets of its array, so a second sprite would fail the search.
  for (const std::string part :
       {"{\"index\":1,\"page\":1,\"x\":0,\"y\":200,\"width\":256,\"height\":56,\"triangle\":false,"
        "\"attribute\":\"see-through\",\"roomFaces\":1,\"meshFaces\":1,\"animated\":true}",
        "{\"index\":2,\"page\":1,\"x\":10,\"y\":10,\"width\":31,\"height\":21,\"triangle\":true,"
        "\"attribute\":\"opaque\",\"roomFaces\":1,\"meshFaces\":2,\"animated\":false}",
        "\"spriteTextures\":[{\"index\":0,\"page\":1,\"x\":100,\"y\":20,\"width\":40,\"height\":24}]"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;
  }
}

// Stands outside the fixture, whose SetUp insists on one warning.
TEST(TextureListingEmptyTest, ALevelWithoutTexturesSaysSo) {
  test::BuiltLevel built = test::buildTr1Level({.rooms = {}});
  // Must come before the read, which parses built.bytes as they are at that moment.
  built.put("Palette", 0, ByteString(3, '\0'));
  const Tr1Level level = readTr1Level(built.bytes);
  ASSERT_TRUE(level.tr1) << level.reason;
  ASSERT_TRUE(level.warnings.empty());
  // Each heading remains with a zero count, while the column titles and the unused line vanish.
  EXPECT_EQ(textureListingText({"EMPTY.PHD", &level, std::nullopt}),
            "EMPTY.PHD: 0 object textures, 0 sprite textures\n"
            "object textures: 0\n"
            "sprite textures: 0\n"
            "coloured faces: 0, in 0 palette colours\n"
            "no warnings\n");
  EXPECT_EQ(textureListingJson({"EMPTY.PHD", &level, std::nullopt}),
            "{\"objectTextures\":[],\"spriteTextures\":[],\"colouredFaces\":[],\"warnings\":[]}\n");
  EXPECT_EQ(attributeText(0), "opaque");
  EXPECT_EQ(attributeText(1), "see-through");
  EXPECT_EQ(attributeText(2), "2");
}

}  // namespace
}  // namespace greltix::authoring
