// SPDX-License-Identifier: MIT
// What a rectangle of a page touches: the textures it shares a pixel with,
// and the part of each it covers; a rectangle that ends just left of (or
// just above) a texture touches nothing of it, nor one on another page.

#include "authoring/levels/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

// Object texture 0 at (20, 30), 10 x 5 on page 0; sprite 0 at (20, 30), 4 x 4 on page 1.
TextureAtlas atlas() {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 20, 30, 10, 5)};
  counts.spriteTextureRecords = {{.page = 1, .x = 20, .y = 30, .width = 4, .height = 4}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return TextureAtlas(level.texturing);
}

TEST(TextureAtlasTest, ARectangleTouchesTheTexturesItSharesAPixelWith) {
  const TextureAtlas textures = atlas();
  struct Case {
    const char* name;
    Tr1PageArea area;
    std::vector<Tr1PageArea> overlaps;  ///< of object texture 0, then of sprite 0
  };
  const Case cases[] = {
      {"ends just left of it", {0, 12, 30, 8, 5}, {}},
      {"ends just above it", {0, 20, 22, 10, 8}, {}},
      {"starts just right of it", {0, 30, 30, 4, 5}, {}},
      {"starts just below it", {0, 20, 35, 10, 2}, {}},
      {"its first column", {0, 12, 30, 9, 1}, {{0, 20, 30, 1, 1}}},
      {"its last row and beyond", {0, 25, 34, 20, 20}, {{0, 25, 34, 5, 1}}},
      {"the whole of it", {0, 0, 0, 256, 256}, {{0, 20, 30, 10, 5}}},
      {"the same place on another page", {1, 20, 30, 1, 1}, {{1, 20, 30, 1, 1}}},
      {"an empty rectangle inside it", {0, 22, 31, 0, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TouchedTexture> touched = textures.touching(c.area);
    ASSERT_EQ(touched.size(), c.overlaps.size());
    for (std::size_t i = 0; i < touched.size(); ++i) EXPECT_EQ(touched[i].overlap, c.overlaps[i]);
    const std::vector<bool> used = textures.usedIn(c.area);
    std::size_t marked = 0;
    for (const bool pixel : used) marked += pixel;
    std::size_t expected = 0;
    for (const Tr1PageArea& overlap : c.overlaps) expected += static_cast<std::size_t>(overlap.width * overlap.height);
    EXPECT_EQ(marked, expected);
  }
  const std::vector<TouchedTexture> whole = textures.touching({0, 20, 30, 10, 5});
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_TRUE(whole[0].whole());
  EXPECT_EQ(whole[0].kind, TextureKind::Object);
  EXPECT_EQ(textures.touching({1, 0, 0, 256, 256}).at(0).kind, TextureKind::Sprite);
}

}  // namespace
}  // namespace greltix::authoring
