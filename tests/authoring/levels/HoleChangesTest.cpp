// SPDX-License-Identifier: MIT
// holeChanges on a page that holds an opaque object texture, a see-through
// one and a sprite side by side (8 x 8 each, from x 0): a pixel that turns
// to index 0 where the game leaves index 0 undrawn is a hole made, one that
// turns from it a hole filled, and neither counts in the opaque texture;
// the warnings say how many pixels, and the textures they lie in.

#include "authoring/levels/HoleChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

constexpr int kWidth = 24, kHeight = 8;
const Tr1PageArea kArea{0, 0, 0, kWidth, kHeight};

TextureAtlas sideBySide() {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 0, 0, 8, 8), test::rectangleTexture(0, 8, 0, 8, 8, 1)};
  counts.spriteTextureRecords = {{.page = 0, .x = 16, .y = 0, .width = 8, .height = 8}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return TextureAtlas(level.texturing);
}

/// Index 0x41 everywhere but at the pixels given, which hold `index`.
ByteString pixels(const std::vector<std::pair<int, int>>& at, char index) {
  ByteString rows(kWidth * kHeight, '\x41');
  for (const auto& [x, y] : at) rows[static_cast<std::size_t>(y * kWidth + x)] = index;
  return rows;
}

std::vector<std::string> names(const std::vector<TouchedTexture>& textures) {
  std::vector<std::string> named;
  for (const TouchedTexture& texture : textures) named.push_back(textureName(texture));
  return named;
}

TEST(HoleChangesTest, CountsHolesMadeAndFilledWhereIndexZeroIsNotDrawn) {
  const TextureAtlas atlas = sideBySide();
  // Zeros in the first row of each texture before; zeros elsewhere after, one in each texture.
  const ByteString before = pixels({{7, 0}, {15, 0}, {23, 0}}, '\0');
  ByteString after = pixels({{2, 3}, {10, 3}, {19, 4}}, '\0');
  const HoleChanges changes = holeChanges(atlas, kArea, before, after);
  EXPECT_EQ(changes.made, 2);
  EXPECT_EQ(changes.filled, 2);
  EXPECT_EQ(names(changes.madeIn), (std::vector<std::string>{"object texture 1", "sprite texture 0"}));
  EXPECT_EQ(names(changes.filledIn), (std::vector<std::string>{"object texture 1", "sprite texture 0"}));

  // Another index that is no 0 changes nothing; nor does a 0 that stays.
  EXPECT_EQ(holeChanges(atlas, kArea, before, pixels({{7, 0}, {15, 0}, {23, 0}}, '\0')).made, 0);
  const HoleChanges recoloured = holeChanges(atlas, kArea, pixels({}, '\0'), pixels({{9, 1}}, '\x07'));
  EXPECT_EQ(recoloured.made + recoloured.filled, 0);

  // Rows the block does not have are not compared.
  after.resize(kWidth);
  const HoleChanges firstRow = holeChanges(atlas, kArea, before, after);
  EXPECT_EQ(firstRow.made, 0);
  EXPECT_EQ(firstRow.filled, 2);
}

TEST(HoleChangesTest, AddsTheChangesOfAnotherPartOnce) {
  const TouchedTexture seeThrough{TextureKind::Object, 1, {}, {}};
  const TouchedTexture sprite{TextureKind::Sprite, 0, {}, {}};
  HoleChanges total{1, 0, {seeThrough}, {}};
  addHoleChanges(total, HoleChanges{2, 3, {seeThrough, sprite}, {sprite}});
  EXPECT_EQ(total.made, 3);
  EXPECT_EQ(total.filled, 3);
  EXPECT_EQ(names(total.madeIn), (std::vector<std::string>{"object texture 1", "sprite texture 0"}));
  EXPECT_EQ(names(total.filledIn), (std::vector<std::string>{"sprite texture 0"}));
}

TEST(HoleChangesTest, WarnsInTheNumberOfThePixels) {
  const TouchedTexture seeThrough{TextureKind::Object, 1, {}, {}};
  const TouchedTexture sprite{TextureKind::Sprite, 0, {}, {}};
  EXPECT_EQ(holeWarnings(HoleChanges{}, "D1.mod"), std::vector<std::string>{});
  EXPECT_EQ(holeWarnings(HoleChanges{1, 0, {seeThrough}, {}}, "D1.mod"),
            std::vector<std::string>{"1 pixel of D1.mod becomes a hole in the game: object texture 1 is see-through, "
                                     "and index 0 is not drawn there"});
  EXPECT_EQ(holeWarnings(HoleChanges{2, 1, {seeThrough, sprite}, {sprite}}, "R1.mod"),
            (std::vector<std::string>{
                "2 pixels of R1.mod become holes in the game: object texture 1 is see-through and sprite texture 0 is "
                "see-through, as every sprite is, and index 0 is not drawn there",
                "1 pixel of R1.mod fills a hole in the game: sprite texture 0 is see-through, as every sprite is, and "
                "the level has index 0 there"}));
  EXPECT_EQ(holeWarnings(HoleChanges{0, 5, {}, {seeThrough}}, "D1.mod"),
            std::vector<std::string>{"5 pixels of D1.mod fill holes in the game: object texture 1 is see-through, "
                                     "and the level has index 0 there"});
}

}  // namespace
}  // namespace greltix::authoring
