// SPDX-License-Identifier: MIT
// preview and check --level on the bundled sample say which object textures
// and sprites each block covers and the faces that name them, and the
// colours a colour patch changes with the faces that use them; in text and
// in preview --json. A .mod block that puts index 0 into a sprite is warned
// about by both. The facts are those make_sample planted: object texture 0
// frames D1 and texture 22 takes the 8 rows below it, 21 (see-through) lies
// around R1, sprite texture 0 inside R5, and three coloured faces use
// colours 40 and 44 of color1's 32 to 47.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/JsonValue.h"
#include "support/PlainSearches.h"

namespace greltix::test {
namespace {

constexpr const char* kIndent = "                   ";

void putSample(const TempDir& dir, const ByteString& library = readSample("user.mod")) {
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", library);
}

TEST(PreviewTextures, NamesTheTexturesEachBlockCoversAndTheFacesThatUseThem) {
  const TempDir dir;
  putSample(dir);
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/T"});
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  const std::string indent = kIndent;
  EXPECT_TRUE(holdsLinesInOrder(
      result.standardOutput,
      {indent + "D1 covers object texture 0 (2 room faces) and 8 rows of object texture 22 (1 room face)",
       indent + "R1 covers object texture 9 (3 room faces) and a 40 x 24 part of object texture 21 (1 room face, 1 "
                "mesh face); object texture 21 is see-through",
       indent + "R5 covers object texture 13 (1 mesh face) and sprite texture 0"}));
  EXPECT_NE(result.standardOutput.find(indent + "color1 changes palette colours 32 to 47: 3 coloured faces (colour "
                                                "40: 2, colour 44: 1) and "),
            std::string::npos)
      << result.standardOutput;
}

TEST(PreviewTextures, JsonGivesEachItemsTexturesFacesAndColours) {
  const TempDir dir;
  putSample(dir);
  const ProcessResult result = runLib(dir, {"preview", "LEVEL1.PHD", "/T", "--json"});
  EXPECT_EQ(exitOf(result), 0) << result.standardError;
  const JsonParse parsed = parseJson(result.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue::Array& items = (*parsed.value)["items"].array();
  ASSERT_EQ(items.size(), 23u);
  const JsonValue& d1 = items[0];
  ASSERT_EQ(d1["item"].string(), "D1");
  ASSERT_EQ(d1["objectTextures"].array().size(), 2u);
  EXPECT_EQ(d1["objectTextures"][0]["index"].integer(), 0);
  EXPECT_TRUE(d1["objectTextures"][0]["whole"].boolean());
  EXPECT_EQ(d1["objectTextures"][1]["index"].integer(), 22);
  EXPECT_FALSE(d1["objectTextures"][1]["whole"].boolean());
  EXPECT_TRUE(d1["spriteTextures"].array().empty());
  EXPECT_EQ(d1["faces"].integer(), 3);
  EXPECT_TRUE(d1["paletteIndices"].isNull());
  // Each write, a row of the block, names what its own bytes touch: D1's last 8 rows reach object texture 22.
  const JsonValue::Array& d1Writes = d1["writes"].array();
  ASSERT_EQ(d1Writes.size(), 32u);
  ASSERT_EQ(d1Writes[23]["objectTextures"].array().size(), 1u);
  EXPECT_EQ(d1Writes[23]["objectTextures"][0]["index"].integer(), 0);
  EXPECT_EQ(d1Writes[23]["faces"].integer(), 2);
  ASSERT_EQ(d1Writes[24]["objectTextures"].array().size(), 2u);
  EXPECT_EQ(d1Writes[24]["objectTextures"][1]["index"].integer(), 22);
  EXPECT_FALSE(d1Writes[24]["objectTextures"][1]["whole"].boolean());
  EXPECT_EQ(d1Writes[24]["faces"].integer(), 3);
  EXPECT_TRUE(d1Writes[24]["spriteTextures"].array().empty());
  const JsonValue& r5 = items[13];
  ASSERT_EQ(r5["item"].string(), "R5");
  ASSERT_EQ(r5["spriteTextures"].array().size(), 1u);
  EXPECT_EQ(r5["spriteTextures"][0]["index"].integer(), 0);
  EXPECT_TRUE(r5["spriteTextures"][0]["whole"].boolean());
  // The sprite spans all of R5's rows.
  for (const JsonValue& write : r5["writes"].array()) EXPECT_EQ(write["spriteTextures"].array().size(), 1u);
  const JsonValue& color1 = items[21];
  ASSERT_EQ(color1["item"].string(), "color1");
  EXPECT_TRUE(color1["objectTextures"].isNull());
  EXPECT_TRUE(color1["writes"][0]["objectTextures"].isNull());
  EXPECT_TRUE(color1["writes"][0]["faces"].isNull());
  const JsonValue::Array& indices = color1["paletteIndices"].array();
  ASSERT_EQ(indices.size(), 16u);
  EXPECT_EQ(indices.front().integer(), 32);
  EXPECT_EQ(indices.back().integer(), 47);
  EXPECT_EQ(color1["colouredFaces"].integer(), 3);
  EXPECT_GT(color1["texturePixels"].integer(), 0);
}

/// The sample library with the first three pixels of R5L.mod, which lie on
/// sprite texture 0, made index 0.
ByteString libraryWithHoles() {
  ByteString library = readSample("user.mod");
  const auto block = textureBlock(library, "R5L.mod");
  EXPECT_TRUE(block.has_value());
  if (block) library.replace(static_cast<std::size_t>(block->rows.data() - library.data()), 3, 3, '\0');
  return library;
}

TEST(PreviewTextures, IndexZeroPutIntoASpriteIsWarnedAboutAsHoles) {
  const TempDir dir;
  putSample(dir, libraryWithHoles());
  const std::string warning =
      "warning: 3 pixels of R5L.mod become holes in the game: sprite texture 0 is see-through, as every sprite is, "
      "and index 0 is not drawn there";
  const ProcessResult preview = runLib(dir, {"preview", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(preview), 0) << preview.standardError;
  EXPECT_TRUE(holdsLinesInOrder(preview.standardOutput,
                                {"  R5L     replaced         page 5 x 96 y 128, 32 x 16 (position 360553); 1409 passes",
                                 std::string(kIndent) + warning}));

  const ProcessResult json = runLib(dir, {"preview", "LEVEL1.PHD", "/L", "--json"});
  const JsonParse parsed = parseJson(json.standardOutput);
  ASSERT_TRUE(parsed.value) << parsed.error;
  const JsonValue& r5l = (*parsed.value)["items"][1];
  ASSERT_EQ(r5l["item"].string(), "R5L");
  ASSERT_EQ(r5l["warnings"].array().size(), 1u);
  EXPECT_EQ("warning: " + r5l["warnings"][0].string(), warning);

  const ProcessResult check = runLib(dir, {"check", "--level", "LEVEL1.PHD", "/L"});
  EXPECT_EQ(exitOf(check), 0) << check.standardError;
  EXPECT_TRUE(holdsLinesInOrder(
      check.standardOutput, {"                         in LEVEL1.PHD: writes at position 360553 into texture page 5",
                             "                         R5L covers object texture 13 (1 mesh face) and sprite texture 0",
                             "                         " + warning}));
}

}  // namespace
}  // namespace greltix::test
