// SPDX-License-Identifier: MIT
// Where an item's writes land in the textures of a level built in the test:
// a block wholly inside one texture, over one texture and rows of another,
// across two pages, in no texture, over a sprite; the holes a block makes
// or fills in see-through textures and sprites and not in opaque ones; the
// palette colours a colour patch changes and the faces and texture pixels
// that use them; and the same facts in the --json keys.

#include "authoring/preview/TextureLanding.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "authoring/commandline/JsonWriter.h"
#include "level/Tr1Level.h"
#include "support/JsonValue.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using test::BuiltLevel;
using test::LevelCounts;
using test::rectangleTexture;

constexpr std::int64_t kPage = 65536;

// Page 0: 0, opaque, (0, 0) 16 x 16, two room faces; 1, see-through, (16, 0)
// 16 x 16, one room face; 2, opaque, (0, 16) 32 x 8, one mesh face. Page 1:
// sprite 0 at (0, 0) 8 x 8; 3, opaque, (100, 100) 8 x 8, animated, named by
// no face. Coloured faces: palette colour 5 twice, 9 once.
const BuiltLevel& builtLevel() {
  static const BuiltLevel built = [] {
    LevelCounts counts;
    counts.objectTextureRecords = {rectangleTexture(0, 0, 0, 16, 16), rectangleTexture(0, 16, 0, 16, 16, 1),
                                   rectangleTexture(0, 0, 16, 32, 8), rectangleTexture(1, 100, 100, 8, 8)};
    counts.spriteTextureRecords = {{.page = 1, .x = 0, .y = 0, .width = 8, .height = 8}};
    counts.rooms[0].rectangles = 3;
    counts.rooms[0].rectangleTextures = {0, 0, 1};
    counts.meshes = {{.vertices = 3,
                      .normals = 3,
                      .texturedRectangles = {2},
                      .texturedTriangles = {},
                      .colouredRectangles = {5, 9},
                      .colouredTriangles = {5}}};
    counts.animatedRanges = {{3}};
    BuiltLevel level = test::buildTr1Level(counts);
    level.put("Palette", 0, ByteString(3, '\0'));
    // Object texture 0 in colour 5, but for one pixel of colour 6.
    for (int y = 0; y < 16; ++y) level.put("Textiles", 256 * y, ByteString(16, '\x05'));
    level.put("Textiles", 256 * 15 + 15, "\x06");
    return level;
  }();
  return built;
}

const Tr1Level& readLevel() {
  static const Tr1Level read = readTr1Level(builtLevel().bytes);
  return read;
}

/// A texture item that writes a w x h block at (x, y) of a page, every byte `after`.
ItemPreview block(std::int64_t page, int x, int y, int width, int height, char after = '\x41') {
  ItemPreview item;
  item.item = {"D1", false};
  for (int row = 0; row < height; ++row) {
    const std::int64_t offset = 8 + kPage * page + 256 * (y + row) + x;
    item.writes.push_back({HostPath{}, offset, static_cast<std::size_t>(width)});
    item.overwritten.push_back(builtLevel().bytes.substr(static_cast<std::size_t>(offset), width));
    item.written.push_back(ByteString(static_cast<std::size_t>(width), after));
  }
  return item;
}

/// A texture item whose writes are the rows given, each {page, x, y, width}: rows that need not line up.
ItemPreview rows(const std::vector<std::array<int, 4>>& places) {
  ItemPreview item;
  item.item = {"D1", false};
  for (const auto& [page, x, y, width] : places) {
    const std::int64_t offset = 8 + kPage * page + 256 * y + x;
    item.writes.push_back({HostPath{}, offset, static_cast<std::size_t>(width)});
    item.overwritten.push_back(builtLevel().bytes.substr(static_cast<std::size_t>(offset), width));
    item.written.push_back(ByteString(static_cast<std::size_t>(width), '\x41'));
  }
  return item;
}

struct BlockCase {
  const char* name;
  ItemPreview item;
  std::vector<std::string> lines;
  std::vector<std::string> warnings;
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

std::vector<BlockCase> blockCases() {
  return {
      {"WhollyInsideOneTexture",
       block(0, 2, 2, 8, 4),
       {"D1 covers a 8 x 4 part of object texture 0 (2 room faces)"},
       {}},
      {"OneTextureAndRowsOfAnother",
       block(0, 0, 0, 16, 19),
       {"D1 covers object texture 0 (2 room faces) and a 16 x 3 part of object texture 2 (1 mesh face)"},
       {}},
      {"FullRowsOfATexture",
       block(0, 0, 14, 32, 4),
       {"D1 covers 2 rows of object texture 0 (2 room faces), 2 rows of object texture 1 (1 room face) and 2 rows "
        "of object texture 2 (1 mesh face); object texture 1 is see-through"},
       {}},
      {"TwoWholeTexturesAndPixelsOfNone",
       block(0, 0, 0, 40, 24),
       {"D1 covers object textures 0, 1 and 2 (3 room faces, 1 mesh face); object texture 1 is see-through; 192 of "
        "its 960 pixels lie in no texture"},
       {}},
      {"NoTexture",
       block(0, 100, 100, 8, 8),
       {"D1 covers no texture"},
       {"D1 changes nothing the game draws: no object texture or sprite uses the pixels it writes on texture page 0; "
        "usually the block is in a wrong place"}},
      {"ASpriteAndAnAnimatedTextureNoFaceNames",
       block(1, 0, 0, 128, 128),
       {"D1 covers object texture 3 (no face names it) and sprite texture 0; object texture 3 is animated; 16256 of "
        "its 16384 pixels lie in no texture"},
       {}},
      // Columns 10 to 15: the see-through texture 1 starts at column 16.
      {"EndingJustLeftOfATexture",
       block(0, 10, 2, 6, 4),
       {"D1 covers a 6 x 4 part of object texture 0 (2 room faces)"},
       {}},
      // Rows of 8 at x 96 and of 4 at x 110 on page 1: 4 of the first in object texture 3, none of the
      // second; the bytes between them, which the block does not write, are not counted.
      {"RowsThatLeaveBytesBetweenThemUnwritten",
       rows({{1, 96, 100, 8}, {1, 110, 101, 4}}),
       {"D1 covers 2 rows of object texture 3 (no face names it); object texture 3 is animated; 8 of its 12 pixels "
        "lie in no texture"},
       {}},
      {"AcrossTwoPages",
       block(0, 96, 254, 16, 6),
       {"D1 on texture page 0 covers no texture", "D1 on texture page 1 covers no texture"},
       {"D1 changes nothing the game draws: no object texture or sprite uses the pixels it writes on texture pages 0 "
        "and 1; usually the block is in a wrong place"}},
  };
}

class TextureLandingOfABlock : public testing::TestWithParam<BlockCase> {};

TEST_P(TextureLandingOfABlock, NamesTheTexturesItCoversAndTheFacesThatUseThem) {
  const TextureLanding landing = landTextures(GetParam().item, readLevel(), OverlayFile(builtLevel().bytes));
  EXPECT_TRUE(landing.named);
  EXPECT_EQ(textureLandingLines(landing), GetParam().lines);
  EXPECT_EQ(landing.warnings, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(Blocks, TextureLandingOfABlock, testing::ValuesIn(blockCases()),
                         [](const auto& test) { return std::string(test.param.name); });

struct HoleCase {
  const char* name;
  ItemPreview item;
  std::vector<std::string> warnings;
};

void PrintTo(const HoleCase& c, std::ostream* out) { *out << c.name; }

/// The block with its bytes before (the level's) replaced by `before`, row by row.
ItemPreview over(ItemPreview item, char before) {
  for (ByteString& row : item.overwritten) row.assign(row.size(), before);
  return item;
}

std::vector<HoleCase> holeCases() {
  return {
      {"ZeroInAnOpaqueTextureIsNoHole", block(0, 0, 0, 16, 16, '\0'), {}},
      {"ZeroInASeeThroughTexture",
       block(0, 14, 0, 4, 2, '\0'),
       {"4 pixels of D1.mod become holes in the game: object texture 1 is see-through, and index 0 is not drawn "
        "there"}},
      {"ZeroInASprite",
       block(1, 7, 7, 2, 1, '\0'),
       {"1 pixel of D1.mod becomes a hole in the game: sprite texture 0 is see-through, as every sprite is, and index "
        "0 is not drawn there"}},
      {"ZeroOverZeroChangesNoHole", over(block(0, 16, 0, 4, 4, '\0'), '\0'), {}},
      {"HolesFilled",
       over(block(1, 0, 0, 4, 2, '\x07'), '\0'),
       {"8 pixels of D1.mod fill holes in the game: sprite texture 0 is see-through, as every sprite is, and the "
        "level has index 0 there"}},
  };
}

class TextureLandingHoles : public testing::TestWithParam<HoleCase> {};

TEST_P(TextureLandingHoles, AreWarnedAboutWhereIndexZeroIsNotDrawn) {
  const TextureLanding landing = landTextures(GetParam().item, readLevel(), OverlayFile(builtLevel().bytes));
  EXPECT_EQ(landing.warnings, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(Blocks, TextureLandingHoles, testing::ValuesIn(holeCases()),
                         [](const auto& test) { return std::string(test.param.name); });

/// A colour item that writes `after` at palette colour `first`.
ItemPreview colour(int first, ByteView after) {
  ItemPreview item;
  item.item = {"color1", true};
  const std::int64_t offset = static_cast<std::int64_t>(builtLevel().at("Palette")) + 3 * first;
  item.writes.push_back({HostPath{}, offset, after.size()});
  item.overwritten.push_back(builtLevel().bytes.substr(static_cast<std::size_t>(offset), after.size()));
  item.written.push_back(ByteString(after));
  return item;
}

TEST(TextureLandingOfAColour, CountsTheColouredFacesAndTheTexturePixelsOfTheColoursItChanges) {
  // Colours 5 to 7 are written; colour 6 keeps its bytes (palette byte i is i mod 64).
  const TextureLanding landing =
      landTextures(colour(5, "\x30\x30\x30\x12\x13\x14\x30\x30\x30"), readLevel(), OverlayFile(builtLevel().bytes));
  EXPECT_EQ(landing.paletteIndices, (std::vector<int>{5, 7}));
  EXPECT_EQ(landing.colouredFaces, 2);
  EXPECT_EQ(landing.texturePixels, 255);  // object texture 0 but its one pixel of colour 6
  EXPECT_EQ(textureLandingLines(landing),
            std::vector<std::string>{
                "color1 changes palette colours 5, 7: 2 coloured faces (colour 5: 2) and 255 texture pixels use them"});

  const TextureLanding unused = landTextures(colour(200, "\x30\x30\x30"), readLevel(), OverlayFile(builtLevel().bytes));
  EXPECT_EQ(textureLandingLines(unused),
            std::vector<std::string>{"color1 changes palette colour 200: no coloured face and no texture pixel use it "
                                     "(the light map may still reach it)"});
  // The pixels are counted as the run leaves the pages.
  ByteString after = builtLevel().bytes;
  after[8 + 256 * 20 + 10] = '\x06';  // a pixel of object texture 2
  EXPECT_EQ(landTextures(colour(6, "\x30\x30\x30"), readLevel(), OverlayFile(after)).texturePixels, 2);
}

TEST(TextureLandingJson, GivesTheTexturesTheFacesAndTheColoursAsValues) {
  JsonWriter json;
  json.beginObject();
  writeTextureLanding(json, landTextures(block(0, 0, 0, 16, 19), readLevel(), OverlayFile(builtLevel().bytes)));
  json.endObject();
  const test::JsonParse blockParse = test::parseJson(json.text());
  ASSERT_TRUE(blockParse.value) << blockParse.error;
  const test::JsonValue& blockKeys = *blockParse.value;
  const auto& textures = blockKeys["objectTextures"].array();
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0]["index"].integer(), 0);
  EXPECT_TRUE(textures[0]["whole"].boolean());
  EXPECT_EQ(textures[1]["index"].integer(), 2);
  EXPECT_FALSE(textures[1]["whole"].boolean());
  EXPECT_TRUE(blockKeys["spriteTextures"].array().empty());
  EXPECT_EQ(blockKeys["faces"].integer(), 3);
  EXPECT_TRUE(blockKeys["paletteIndices"].isNull());

  JsonWriter colourJson;
  colourJson.beginObject();
  writeTextureLanding(colourJson,
                      landTextures(colour(9, "\x30\x30\x30"), readLevel(), OverlayFile(builtLevel().bytes)));
  colourJson.endObject();
  const test::JsonParse colourParse = test::parseJson(colourJson.text());
  ASSERT_TRUE(colourParse.value) << colourParse.error;
  const test::JsonValue& colourKeys = *colourParse.value;
  EXPECT_TRUE(colourKeys["objectTextures"].isNull());
  EXPECT_TRUE(colourKeys["faces"].isNull());
  ASSERT_EQ(colourKeys["paletteIndices"].array().size(), 1u);
  EXPECT_EQ(colourKeys["paletteIndices"].array()[0].integer(), 9);
  EXPECT_EQ(colourKeys["colouredFaces"].integer(), 1);
  EXPECT_EQ(colourKeys["texturePixels"].integer(), 0);
}

// One write of a block whose rows do not line up: the textures of that
// row alone; a row that ends just left of a texture does not touch it.
TEST(TextureLandingJson, AWritesTexturesAreThoseItsOwnBytesTouch) {
  const ItemPreview item = rows({{0, 10, 2, 6}, {0, 16, 3, 4}});
  const TextureLanding landing = landTextures(item, readLevel(), OverlayFile(builtLevel().bytes));
  for (const auto& [write, expected] :
       std::vector<std::pair<std::size_t, std::vector<std::int64_t>>>{{0, {0}}, {1, {1}}}) {
    SCOPED_TRACE(write);
    JsonWriter json;
    json.beginObject();
    writeWriteTextures(json, landing, item.writes[write].offset + 1,
                       static_cast<std::int64_t>(item.writes[write].count));
    json.endObject();
    const test::JsonParse parsed = test::parseJson(json.text());
    ASSERT_TRUE(parsed.value) << parsed.error;
    std::vector<std::int64_t> indices;
    for (const test::JsonValue& texture : (*parsed.value)["objectTextures"].array())
      indices.push_back(texture["index"].integer());
    EXPECT_EQ(indices, expected);
  }
}

TEST(TextureLanding, SaysNothingOfALevelThatIsNoTr1Level) {
  const Tr1Level none = readTr1Level(ByteView(builtLevel().bytes).substr(0, 1000));
  const TextureLanding landing = landTextures(block(0, 0, 0, 16, 16), none, OverlayFile(builtLevel().bytes));
  EXPECT_FALSE(landing.named);
  EXPECT_TRUE(textureLandingLines(landing).empty());
  EXPECT_TRUE(landing.warnings.empty());
}

}  // namespace
}  // namespace greltix::authoring
