// SPDX-License-Identifier: MIT
// transparentPaint on a page that holds two opaque object textures that
// overlap, a see-through one and a sprite: only transparent pixels in an
// opaque object texture count, once each however many textures share them;
// a block split over two pages reads each page's rows from its own part of
// the block; the warning names the count and the textures.

#include "authoring/levels/TransparentPaint.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

constexpr int kWidth = 32, kHeight = 8;

// Page 0: opaque 0 at (0, 0) 8 x 8, opaque 3 over its lower half, see-through 1
// at x 8, sprite at x 16, nothing at x 24 to 31; page 1: opaque 2 at (0, 0).
TextureAtlas pageOfKinds() {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 0, 0, 8, 8), test::rectangleTexture(0, 8, 0, 8, 8, 1),
                                 test::rectangleTexture(1, 0, 0, 8, 8), test::rectangleTexture(0, 0, 4, 8, 4)};
  counts.spriteTextureRecords = {{.page = 0, .x = 16, .y = 0, .width = 8, .height = 8}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return TextureAtlas(level.texturing);
}

std::vector<bool> transparentAt(const std::vector<std::pair<int, int>>& at, int width, int height) {
  std::vector<bool> transparent(static_cast<std::size_t>(width * height), false);
  for (const auto& [x, y] : at) transparent[static_cast<std::size_t>(y * width + x)] = true;
  return transparent;
}

std::vector<int> indices(const TransparentPaint& paint) {
  std::vector<int> found;
  for (const TouchedTexture& texture : paint.textures) {
    EXPECT_EQ(texture.kind, TextureKind::Object);
    found.push_back(static_cast<int>(texture.index));
  }
  return found;
}

TEST(TransparentPaintTest, CountsTransparentPixelsOfOpaqueObjectTexturesAlone) {
  const TextureAtlas atlas = pageOfKinds();
  const std::vector<Tr1PageArea> areas{{0, 0, 0, kWidth, kHeight}};
  // (1, 1) in texture 0; (2, 5) in 0 and 3, one pixel; (9, 1) see-through,
  // (17, 1) a sprite, (26, 1) untextured: none of these three counts.
  const TransparentPaint paint = transparentPaint(
      atlas, areas, kWidth, transparentAt({{1, 1}, {2, 5}, {9, 1}, {17, 1}, {26, 1}}, kWidth, kHeight));
  EXPECT_EQ(paint.pixels, 2);
  EXPECT_EQ(indices(paint), (std::vector<int>{0, 3}));

  const TransparentPaint none =
      transparentPaint(atlas, areas, kWidth, transparentAt({{9, 1}, {17, 1}, {26, 1}}, kWidth, kHeight));
  EXPECT_FALSE(none.any());
  EXPECT_TRUE(none.textures.empty());
  EXPECT_EQ(transparentPaintWarning(none, "D1.mod"), "");
}

// A block 8 wide at row 6 of page 0 runs on into page 1: its rows 2 and 3
// are page 1's rows 0 and 1, where texture 2 lies.
TEST(TransparentPaintTest, ABlockOverTwoPagesReadsEachPagesRowsFromItsPart) {
  const TextureAtlas atlas = pageOfKinds();
  const std::vector<Tr1PageArea> areas{{0, 0, 6, 8, 2}, {1, 0, 0, 8, 2}};
  const TransparentPaint paint = transparentPaint(atlas, areas, 8, transparentAt({{3, 2}, {4, 3}}, 8, 4));
  EXPECT_EQ(paint.pixels, 2);
  EXPECT_EQ(indices(paint), (std::vector<int>{2}));

  // The first page's rows alone: in textures 0 and 3, nothing of page 1.
  const TransparentPaint first = transparentPaint(atlas, areas, 8, transparentAt({{0, 0}, {7, 1}}, 8, 4));
  EXPECT_EQ(first.pixels, 2);
  EXPECT_EQ(indices(first), (std::vector<int>{0, 3}));

  // Rows that the areas leave out (past the pages) count for nothing.
  EXPECT_FALSE(transparentPaint(atlas, {areas[0]}, 8, transparentAt({{3, 2}}, 8, 4)).any());
}

TEST(TransparentPaintTest, PartsAddUpWithEachTextureOnceInIndexOrder) {
  const TextureAtlas atlas = pageOfKinds();
  TransparentPaint all = transparentPaint(atlas, {{1, 0, 0, 8, 8}}, 8, transparentAt({{1, 1}, {2, 2}, {3, 3}}, 8, 8));
  addTransparentPaint(all, transparentPaint(atlas, {{0, 0, 0, 8, 8}}, 8, transparentAt({{1, 6}}, 8, 8)));
  addTransparentPaint(all, transparentPaint(atlas, {{1, 0, 0, 8, 8}}, 8, transparentAt({{5, 5}}, 8, 8)));
  EXPECT_EQ(all.pixels, 5);
  EXPECT_EQ(indices(all), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(transparentPaintWarning(all, "page 0"),
            "5 transparent pixels of page 0 lie in opaque object textures 0, 2 and 3: the game has no holes "
            "there and draws them in palette colour 0");
}

TEST(TransparentPaintTest, TheWarningOfOnePixelInOneTexture) {
  const TextureAtlas atlas = pageOfKinds();
  const TransparentPaint one = transparentPaint(atlas, {{1, 0, 0, 8, 8}}, 8, transparentAt({{7, 7}}, 8, 8));
  EXPECT_EQ(transparentPaintWarning(one, "D1.mod"),
            "1 transparent pixel of D1.mod lies in opaque object texture 2: the game has no holes there and draws "
            "it in palette colour 0");
}

}  // namespace
}  // namespace greltix::authoring
