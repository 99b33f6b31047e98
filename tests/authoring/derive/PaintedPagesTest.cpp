// SPDX-License-Identifier: MIT
// Pages painted as images into a copy of the level, in-process, on the
// textured level of the tests: an exported page's colours give its bytes
// back; pixels made transparent become index 0, and those in an opaque
// object texture are counted, page by page, with their textures; a pixel
// that was index 0 already is not.

#include "authoring/derive/PaintedPages.h"

#include <gtest/gtest.h>

#include "authoring/AuthoringRuns.h"
#include "authoring/TexturedLevel.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/levels/ExportPalette.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {
namespace {

constexpr std::size_t kPage = 65536;

/// Page 0 of `level` as opaque RGBA in the palette's colours.
ByteString pageColours(ByteView level, const ExportPalette& palette) {
  ByteString rgba;
  for (std::size_t i = 0; i < kPage; ++i) {
    const Rgb& colour = palette.colours[static_cast<unsigned char>(level[8 + i])];
    rgba += static_cast<char>(colour[0]);
    rgba += static_cast<char>(colour[1]);
    rgba += static_cast<char>(colour[2]);
    rgba += '\xff';
  }
  return rgba;
}

TEST(PaintedPages, TransparentPixelsInOpaqueTexturesAreCounted) {
  ByteString level = test::texturedLevelBytes();
  // Opaque object texture 0 lies on page 0 from x 16 y 32, 64 x 8: one of its pixels is index 0 already.
  level[8 + 256 * 34 + 30] = '\0';
  const ToolFile original{FileRole::Level, "TEXTURED.PHD", {}, true, level, false};
  const Tr1Level read = readTr1Level(level);
  ASSERT_TRUE(read.tr1) << read.reason;
  const Warnings warnings;
  const ExportPalette palette = levelPalette(original, std::nullopt, warnings);
  ByteString rgba = pageColours(level, palette);
  ByteString wanted = level;
  struct Pixel {
    std::size_t x, y;
  };
  // Two in texture 0, the one that was index 0, one in no texture.
  for (const Pixel& p : {Pixel{20, 33}, Pixel{21, 33}, Pixel{30, 34}, Pixel{200, 5}}) {
    rgba[4 * (256 * p.y + p.x) + 3] = '\0';
    wanted[8 + 256 * p.y + p.x] = '\0';
  }
  const ToolFile image{FileRole::Image, "p.png", {}, true, test::colourPng(256, 256, 4, rgba), false};
  const PaintedLevel painted = paintPages(original, read.texturing, {{0, &image}}, palette);
  EXPECT_TRUE(painted.level == wanted);
  ASSERT_EQ(painted.paint.size(), 1u);
  EXPECT_EQ(painted.paint.front().page, 0);
  EXPECT_EQ(painted.paint.front().image, "p.png");
  EXPECT_EQ(painted.paint.front().paint.pixels, 2);
  ASSERT_EQ(painted.paint.front().paint.textures.size(), 1u);
  EXPECT_EQ(painted.paint.front().paint.textures.front().index, 0);
}

TEST(PaintedPages, AnExportedPageSavedAgainChangesNothing) {
  const ByteString level = test::texturedLevelBytes();
  const ToolFile original{FileRole::Level, "TEXTURED.PHD", {}, true, level, false};
  const Tr1Level read = readTr1Level(level);
  ASSERT_TRUE(read.tr1) << read.reason;
  const Warnings warnings;
  const ExportPalette palette = levelPalette(original, std::nullopt, warnings);
  const ToolFile image{
      FileRole::Image, "p.png", {}, true, test::colourPng(256, 256, 4, pageColours(level, palette)), false};
  const PaintedLevel painted = paintPages(original, read.texturing, {{0, &image}}, palette);
  EXPECT_TRUE(painted.level == level);
  EXPECT_TRUE(painted.paint.empty());
}

}  // namespace
}  // namespace greltix::authoring
