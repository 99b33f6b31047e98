// SPDX-License-Identifier: MIT
// Transparent pixels of a painted area that lie in opaque object textures,
// on the textured level of the tests (TexturedLevel.h): counted once each,
// with the textures they lie in; those in see-through textures, sprites or
// no texture are not; and the sentence that warns of them.

#include "authoring/levels/TransparentPaint.h"

#include <gtest/gtest.h>

#include <vector>

#include "authoring/TexturedLevel.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {
namespace {

struct Pixel {
  int x, y;
};

std::vector<bool> flags(const Tr1PageArea& area, const std::vector<Pixel>& pixels) {
  std::vector<bool> transparent(static_cast<std::size_t>(area.width * area.height), false);
  for (const Pixel& p : pixels)
    transparent[static_cast<std::size_t>((p.y - area.y) * area.width + (p.x - area.x))] = true;
  return transparent;
}

struct PaintCase {
  const char* name;
  Tr1PageArea area;
  std::vector<Pixel> transparent;
  std::int64_t pixels;
  std::vector<std::int64_t> textures;
};

void PrintTo(const PaintCase& c, std::ostream* out) { *out << c.name; }

class TransparentPaintTest : public testing::TestWithParam<PaintCase> {};

TEST_P(TransparentPaintTest, CountsThePixelsInOpaqueObjectTextures) {
  const PaintCase& c = GetParam();
  const Tr1Level level = readTr1Level(test::texturedLevelBytes());
  ASSERT_TRUE(level.tr1) << level.reason;
  const TextureAtlas atlas(level.texturing);
  const TransparentPaint paint = transparentPaint(flags(c.area, c.transparent), c.area, atlas);
  EXPECT_EQ(paint.pixels, c.pixels);
  EXPECT_EQ(paint.textures, c.textures);
}

// Page 0: opaque 0 at x 16 y 32, 64 x 8. Page 1: see-through 1 at x 0 y 200,
// 256 x 56; the opaque triangle 2 from x 10 y 10; a sprite at x 100 y 20.
INSTANTIATE_TEST_SUITE_P(
    Table, TransparentPaintTest,
    testing::Values(PaintCase{"InAnOpaqueTexture", {0, 0, 0, 256, 256}, {{20, 33}, {21, 33}, {200, 5}}, 2, {0}},
                    PaintCase{"AnAreaNotAtTheOrigin", {0, 10, 30, 20, 10}, {{10, 30}, {16, 32}, {29, 39}}, 2, {0}},
                    PaintCase{
                        "SeeThroughSpriteAndNothing", {1, 0, 0, 256, 256}, {{50, 210}, {110, 30}, {200, 100}}, 0, {}},
                    PaintCase{"AnOpaqueTriangle", {1, 0, 0, 256, 256}, {{12, 12}, {50, 210}}, 1, {2}},
                    PaintCase{"NothingTransparent", {0, 0, 0, 256, 256}, {}, 0, {}}),
    [](const testing::TestParamInfo<PaintCase>& test) { return std::string(test.param.name); });

TEST(TransparentPaint, TheWarningSaysHowManyAndWhere) {
  EXPECT_EQ(transparentPaintText({1, {4}}),
            "1 transparent pixel lies in opaque object texture 4, which the game draws in palette colour 0 there, not "
            "as a hole");
  EXPECT_EQ(transparentPaintText({3, {4, 7}}),
            "3 transparent pixels lie in opaque object textures 4 and 7, which the game draws in palette colour 0 "
            "there, not as holes");
}

}  // namespace
}  // namespace greltix::authoring
