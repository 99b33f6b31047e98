// SPDX-License-Identifier: MIT
// greltix-lib textures on levels built in the test and on the sample: the
// --json object parsed and held against what the builder wrote (rectangles,
// triangles, attributes, the faces that name each texture, animated ranges,
// sprites, coloured faces), --page, the text form, and the refusals of a
// file that is no TR1 level and of a page the level lacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/TexturedLevel.h"
#include "support/JsonValue.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

// Runs the textures command on a level written into a temporary folder and checks its exit status
// and both output streams. The JSON tests parse the standard output and compare it with the table
// of expected textures or with fixed numbers; the text test expects the same level's figures as
// lines. A shortened level covers the refusal, and the sample level shows that real data holds
// each kind of texture.
void writeLevel(const TempDir& dir) { dir.writeFile("TEXTURED.PHD", texturedLevelBytes()); }

// Entry i describes object texture i; the loop below relies on that order.
const std::vector<ExpectedTexture>& kExpected = kTexturedLevelTextures;

TEST(TexturesCommand, JsonListsWhatTheLevelHolds) {
  TempDir dir;
  writeLevel(dir);
  // The file was written as TEXTURED.PHD, so this run also needs the name to be found in another
  // case.
  const ProcessResult result = runLib(dir, {"textures", "textured.phd", "--json"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& json = *parsed.value;
  // The four members are the three lists and the warnings, all read below; a fifth would fail
  // here.
  EXPECT_EQ(json.object().size(), 4u);
  const JsonValue::Array& textures = json["objectTextures"].array();
  // Fatal on a mismatch, because the loop indexes this array by the table's positions.
  ASSERT_EQ(textures.size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    SCOPED_TRACE("object texture " + std::to_string(i));
    const JsonValue& t = textures[i];
    const ExpectedTexture& e = kExpected[i];
    EXPECT_EQ(t["index"].integer(), static_cast<std::int64_t>(i));
    EXPECT_EQ(t["page"].integer(), e.page);
    EXPECT_EQ(t["x"].integer(), e.x);
    EXPECT_EQ(t["y"].integer(), e.y);
    EXPECT_EQ(t["width"].integer(), e.width);
    EXPECT_EQ(t["height"].integer(), e.height);
    EXPECT_EQ(t["triangle"].boolean(), e.triangle);
    // An empty attribute in the table stands for one without a name, which the JSON gives as the
    // number 2 instead of a string.
    if (e.attribute.empty()) {
      EXPECT_EQ(t["attribute"].integer(), 2);
    } else {
      EXPECT_EQ(t["attribute"].string(), e.attribute);
    }
    EXPECT_EQ(t["roomFaces"].integer(), e.roomFaces);
    EXPECT_EQ(t["meshFaces"].integer(), e.meshFaces);
    EXPECT_EQ(t["animated"].boolean(), e.animated);
  }
  const JsonValue::Array& sprites = json["spriteTextures"].array();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]["index"].integer(), 0);
  EXPECT_EQ(sprites[0]["page"].integer(), 1);
  EXPECT_EQ(sprites[0]["x"].integer(), 100);
  EXPECT_EQ(sprites[0]["y"].integer(), 20);
  EXPECT_EQ(sprites[0]["width"].integer(), 40);
  EXPECT_EQ(sprites[0]["height"].integer(), 24);
  const JsonValue::Array& coloured = json["colouredFaces"].array();
  ASSERT_EQ(coloured.size(), 2u);
  EXPECT_EQ(coloured[0]["paletteIndex"].integer(), 7);
  EXPECT_EQ(coloured[0]["faces"].integer(), 3);
  EXPECT_EQ(coloured[1]["paletteIndex"].integer(), 200);
  EXPECT_EQ(coloured[1]["faces"].integer(), 1);
  ASSERT_EQ(json["warnings"].array().size(), 1u);
  // Only the start of the warning is held, so the position it names is left open.
  EXPECT_NE(json["warnings"][0].string().find("object texture 3 at position "), std::string::npos);
}

TEST(TexturesCommand, APageListsOnlyItsTextures) {
  TempDir dir;
  writeLevel(dir);
  const ProcessResult result = runLib(dir, {"textures", "TEXTURED.PHD", "--page", "1", "--json"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  std::vector<std::int64_t> indices;
  for (const JsonValue& t : (*parsed.value)["objectTextures"].array()) indices.push_back(t["index"].integer());
  // Textures 0 and 3 lie on page 0 and drop out. The one sprite lies on page 1 and stays, and
  // coloured faces have no page, so both palette entries are still listed.
  EXPECT_EQ(indices, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ((*parsed.value)["spriteTextures"].array().size(), 1u);
  EXPECT_EQ((*parsed.value)["colouredFaces"].array().size(), 2u);

  // Pages count from 0, so with two pages 2 is the first number that does not exist.
  const ProcessResult none = runLib(dir, {"textures", "TEXTURED.PHD", "--page", "2"});
  EXPECT_EQ(exitOf(none), 1);
  EXPECT_EQ(none.standardOutput, "");
  EXPECT_EQ(none.standardError,
            "greltix-lib textures: TEXTURED.PHD: texture page 2 does not exist: the level has 2, 0 to 1\n");
}

TEST(TexturesCommand, TextSaysTheSameForPeople) {
  TempDir dir;
  writeLevel(dir);
  const ProcessResult result = runLib(dir, {"textures", "TEXTURED.PHD"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  // The totals follow from the rows: palette colours 7 and 200 have 3 and 1 faces, hence 4 in 2
  // colours. Texture 3 has no faces and is not animated, so it alone is named as unused.
  EXPECT_TRUE(holdsLinesInOrder(
      result.standardOutput,
      {"TEXTURED.PHD: 4 object textures, 1 sprite texture", "object textures: 4",
       "  index  page    x    y  width height  shape      attribute   room faces mesh faces  animated",
       "      0     0   16   32     64      8  rectangle  opaque               3          0  yes",
       "      1     1    0  200    256     56  rectangle  see-through          1          1  yes",
       "      2     1   10   10     31     21  triangle   opaque               1          2  no",
       "      3     0  100  100      4      4  rectangle  2                    0          0  no",
       "  named by no face and in no animated range: 3", "sprite textures: 1", "      0     1  100   20     40     24",
       "coloured faces: 4, in 2 palette colours", "        7      3", "      200      1", "1 warning"}));
}

TEST(TexturesCommand, AFileThatIsNoTr1LevelIsRefusedWithTheReadersReason) {
  TempDir dir;
  ByteString level = buildTr1Level().bytes;
  // The level is whole but for its last two bytes, so the missing end is the only damage the
  // reader can meet.
  level.resize(level.size() - 2);
  dir.writeFile("CUT.PHD", level);
  // Both forms must refuse alike: with --json too, the reason goes to the standard error and the
  // standard output stays empty.
  for (const bool json : {false, true}) {
    std::vector<std::string> words{"textures", "CUT.PHD"};
    if (json) words.push_back("--json");
    const ProcessResult result = runLib(dir, words);
    EXPECT_EQ(exitOf(result), 1);
    EXPECT_EQ(result.standardOutput, "");
    // rfind at position 0 tests the start only; the reader's reason after "damaged: " is left
    // open.
    EXPECT_EQ(result.standardError.rfind("greltix-lib textures: CUT.PHD: damaged: ", 0), 0u) << result.standardError;
  }
}

TEST(TexturesCommand, TheSampleShowsEachKind) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  const ProcessResult result = runLib(dir, {"textures", "LEVEL1.PHD", "--json"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  // Each flag is set once any texture shows that kind, so the test depends on no exact count in
  // the sample.
  bool opaque = false, seeThrough = false, triangle = false, unused = false, animated = false;
  for (const JsonValue& t : (*parsed.value)["objectTextures"].array()) {
    opaque |= t["attribute"].string() == "opaque";
    seeThrough |= t["attribute"].string() == "see-through";
    triangle |= t["triangle"].boolean();
    // Unused here means named by no room or mesh face; a texture in an animated range can count as
    // well.
    unused |= t["roomFaces"].integer() + t["meshFaces"].integer() == 0;
    animated |= t["animated"].boolean();
  }
  EXPECT_TRUE(opaque && seeThrough && triangle && unused && animated);
  EXPECT_FALSE((*parsed.value)["spriteTextures"].array().empty());
  EXPECT_FALSE((*parsed.value)["colouredFaces"].array().empty());
  // Unlike the built level, whose texture 3 draws a warning, the sample must give none.
  EXPECT_TRUE((*parsed.value)["warnings"].array().empty());
}

}  // namespace
}  // namespace greltix::test
