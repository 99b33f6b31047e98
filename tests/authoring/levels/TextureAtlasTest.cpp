// SPDX-License-Identifier: MIT
// TextureAtlas on the textured level of the tests (TexturedLevel.h): what
// names each texture, and for rectangles of a page which textures they
// touch, wholly or in part, which pixels some texture uses and where index
// 0 is a hole; and the sentences that name textures.

#include "authoring/levels/TextureAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/TexturedLevel.h"
#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using test::kTexturedLevelTextures;

TextureAtlas texturedAtlas() {
  const Tr1Level level = readTr1Level(test::texturedLevelBytes());
  EXPECT_TRUE(level.tr1) << level.reason;
  return TextureAtlas(level.texturing);
}

/// "object texture 2 (1, 30, 15, 11 x 10)" for each touched texture, "whole" when the rectangle holds all of it.
std::vector<std::string> described(const std::vector<TouchedTexture>& touched) {
  std::vector<std::string> lines;
  for (const TouchedTexture& t : touched) {
    const Tr1PageArea& o = t.overlap;
    lines.push_back(textureName(t) + (t.whole() ? " whole" : "") + " (" + std::to_string(o.page) + ", " +
                    std::to_string(o.x) + ", " + std::to_string(o.y) + ", " + std::to_string(o.width) + " x " +
                    std::to_string(o.height) + ")");
  }
  return lines;
}

TEST(TextureAtlasTest, CountsWhatNamesEachTexture) {
  const TextureAtlas atlas = texturedAtlas();
  ASSERT_EQ(atlas.objectTextures().size(), kTexturedLevelTextures.size());
  for (std::size_t i = 0; i < kTexturedLevelTextures.size(); ++i) {
    SCOPED_TRACE("object texture " + std::to_string(i));
    const ObjectTextureUse& use = atlas.objectTextures()[i];
    const test::ExpectedTexture& e = kTexturedLevelTextures[i];
    EXPECT_EQ(use.index, static_cast<std::int64_t>(i));
    EXPECT_EQ(use.area, (Tr1PageArea{e.page, e.x, e.y, e.width, e.height}));
    EXPECT_EQ(use.triangle, e.triangle);
    EXPECT_EQ(use.seeThrough(), e.attribute == "see-through");
    EXPECT_EQ(use.roomFaces, e.roomFaces);
    EXPECT_EQ(use.meshFaces, e.meshFaces);
    EXPECT_EQ(use.faces(), e.roomFaces + e.meshFaces);
    EXPECT_EQ(use.animated, e.animated);
  }
  ASSERT_EQ(atlas.spriteTextures().size(), 1u);
  EXPECT_EQ(atlas.spriteTextures()[0].area, (Tr1PageArea{1, 100, 20, 40, 24}));
  ASSERT_EQ(atlas.colouredFaces().size(), 2u);
  EXPECT_EQ(atlas.colouredFaces()[0].paletteIndex, 7);
  EXPECT_EQ(atlas.colouredFaces()[0].faces, 3);
  EXPECT_EQ(atlas.colouredFaces()[1].paletteIndex, 200);
  EXPECT_EQ(atlas.colouredFaces()[1].faces, 1);
}

// A face or an animated range that names a texture the level lacks counts for nothing.
TEST(TextureAtlasTest, ANameBeyondTheTexturesCountsForNothing) {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 0, 0, 8, 8)};
  counts.rooms.front().rectangleTextures = {3};
  counts.animatedRanges = {{0, 5}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  ASSERT_TRUE(level.tr1) << level.reason;
  const TextureAtlas atlas(level.texturing);
  ASSERT_EQ(atlas.objectTextures().size(), 1u);
  EXPECT_EQ(atlas.objectTextures()[0].faces(), 0);
  EXPECT_TRUE(atlas.objectTextures()[0].animated);
}

TEST(TextureAtlasTest, TellsWhichTexturesARectangleTouches) {
  const TextureAtlas atlas = texturedAtlas();
  const struct {
    Tr1PageArea area;
    std::vector<std::string> touched;
  } cases[] = {
      {{1, 0, 0, 256, 256},
       {"object texture 1 whole (1, 0, 200, 256 x 56)", "object texture 2 whole (1, 10, 10, 31 x 21)",
        "sprite texture 0 whole (1, 100, 20, 40 x 24)"}},
      {{1, 30, 15, 100, 10}, {"object texture 2 (1, 30, 15, 11 x 10)", "sprite texture 0 (1, 100, 20, 30 x 5)"}},
      // Edges: the last column of texture 0, and the column right after it.
      {{0, 79, 39, 1, 1}, {"object texture 0 (0, 79, 39, 1 x 1)"}},
      {{0, 80, 32, 10, 8}, {}},
      {{0, 0, 0, 16, 256}, {}},
      {{2, 0, 0, 256, 256}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.page) + ": " + std::to_string(c.area.x) + ", " + std::to_string(c.area.y));
    EXPECT_EQ(described(atlas.touching(c.area)), c.touched);
  }
}

TEST(TextureAtlasTest, MarksThePixelsTexturesUseAndTheHoles) {
  const TextureAtlas atlas = texturedAtlas();
  // Texture 0 ends at x 79, y 39: of a 4 x 4 rectangle from (78, 38), the top left 2 x 2.
  const std::vector<bool> used = atlas.usedIn({0, 78, 38, 4, 4});
  const std::vector<bool> corner{true,  true,  false, false, true,  true,  false, false,
                                 false, false, false, false, false, false, false, false};
  EXPECT_EQ(used, corner);
  // Texture 0 is opaque: no hole.
  EXPECT_FALSE(atlas.holesIn({0, 78, 38, 4, 4}).any());

  // See-through texture 1 begins at row 200: of 10 rows from 195, the last five.
  const TextureAtlas::Holes holes = atlas.holesIn({1, 95, 195, 10, 10});
  ASSERT_EQ(holes.pixels.size(), 100u);
  for (std::size_t i = 0; i < holes.pixels.size(); ++i) EXPECT_EQ(holes.pixels[i], i >= 50) << i;
  EXPECT_EQ(described(holes.by), (std::vector<std::string>{"object texture 1 (1, 95, 200, 10 x 5)"}));
  // Every sprite leaves index 0 undrawn.
  const TextureAtlas::Holes sprite = atlas.holesIn({1, 139, 43, 2, 2});
  EXPECT_EQ(sprite.pixels, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(described(sprite.by), (std::vector<std::string>{"sprite texture 0 (1, 139, 43, 1 x 1)"}));

  EXPECT_TRUE(atlas.drawsNoZero({TextureKind::Sprite, 0, {}, {}}));
  EXPECT_TRUE(atlas.drawsNoZero({TextureKind::Object, 1, {}, {}}));
  EXPECT_FALSE(atlas.drawsNoZero({TextureKind::Object, 0, {}, {}}));
  EXPECT_FALSE(atlas.drawsNoZero({TextureKind::Object, 9, {}, {}}));
}

TEST(TextureAtlasTest, NamesTexturesInSentences) {
  const auto object = [](std::int64_t index) { return TouchedTexture{TextureKind::Object, index, {}, {}}; };
  const auto sprite = [](std::int64_t index) { return TouchedTexture{TextureKind::Sprite, index, {}, {}}; };
  EXPECT_EQ(textureName(object(12)), "object texture 12");
  EXPECT_EQ(textureName(sprite(0)), "sprite texture 0");
  const struct {
    std::vector<TouchedTexture> textures;
    std::string text;
  } cases[] = {
      {{object(40)}, "object texture 40 is see-through"},
      {{object(40), object(41)}, "object textures 40 and 41 are see-through"},
      {{sprite(0)}, "sprite texture 0 is see-through, as every sprite is"},
      {{object(3), sprite(1), object(4), sprite(2)},
       "object textures 3 and 4 are see-through and sprite textures 1 and 2 are see-through, as every sprite is"},
  };
  for (const auto& c : cases) EXPECT_EQ(seeThroughText(c.textures), c.text);
  EXPECT_EQ(listText({}), "");
  EXPECT_EQ(listText({"12"}), "12");
  EXPECT_EQ(listText({"12", "13"}), "12 and 13");
  EXPECT_EQ(listText({"12", "13", "14"}), "12, 13 and 14");
}

}  // namespace
}  // namespace greltix::authoring
