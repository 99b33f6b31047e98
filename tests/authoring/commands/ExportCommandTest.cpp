// SPDX-License-Identifier: MIT
// greltix-lib export: a texture page as an indexed PNG in the level's
// palette (the one at --palette N, or grey levels for a file that is no
// Tomb Raider 1 level), index 0 transparent where the page holds a
// see-through texture or a sprite, and --textures' outlined page.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/SampleLevelFixture.h"
#include "authoring/TexturedLevel.h"
#include "authoring/TransparencyFixture.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

class ExportPaletteTest : public SampleLevelTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportPaletteTest, TheImageHasThePaletteTheReportNames) { expectImagePalette(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportPaletteTest,
    testing::Values(
        ExportCase{"PageWithTheLevelsPalette",
                   {"export", "LEVEL1.PHD", "--page", "2", "out.png"},
                   "wrote out.png: page 2 of LEVEL1.PHD, 256 x 256, the level's palette at position 540969\n",
                   ""},
        // Three bytes on: colour i is the level's colour i + 1.
        ExportCase{"PaletteOptionOverrides",
                   {"export", "LEVEL1.PHD", "--page", "2", "out.png", "--palette", "540972"},
                   "wrote out.png: page 2 of LEVEL1.PHD, 256 x 256, palette from position 540972\n",
                   "warning: LEVEL1.PHD: the level's palette is at position 540969; --palette takes the 768 bytes at "
                   "540972 instead\n",
                   true,
                   540972},
        ExportCase{"PageOfAFileThatIsNoTr1Level",
                   {"export", "PAGES.PHD", "--page", "0", "out.png"},
                   "wrote out.png: page 0 of PAGES.PHD, 256 x 256, grey levels\n",
                   kPagesOnlyWarning,
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

// Its pages fill the file to its end: the header's count holds, and names the pages there are.
TEST_F(SampleLevelTest, APageBeyondThePagesOfAFileThatIsNoTr1LevelDoesNotExist) {
  const ProcessResult result = run({"export", "PAGES.PHD", "--page", "1", "out.png"});
  EXPECT_EQ(exitOf(result), 1);
  EXPECT_EQ(result.standardError,
            "greltix-lib export: PAGES.PHD: page 1 does not exist: its header (position 5) announces 1 texture "
            "pages, 0 to 0\n");
  EXPECT_FALSE(dir.contains("out.png"));
}

TEST_F(SampleLevelTest, AnExportedPageReadBackAsAnImageGivesTheSameRows) {
  // The level reader finds the sample's palette at 540969; its 6-bit values become 8-bit ones.
  const ProcessResult exported = run({"export", "LEVEL1.PHD", "--page", "5", "page5.png"});
  ASSERT_EQ(exitOf(exported), 0) << exported.standardError;
  const auto image = readPalettePng(dir.readFile("page5.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 256);
  EXPECT_EQ(image->height, 256);
  const ByteString page = level.substr(pixelPosition(5, 0, 0) - 1, 65536);
  EXPECT_TRUE(image->indices == page);
  const auto sixBit = [&](std::size_t colour, std::size_t component) {
    return (static_cast<unsigned char>(level[540969 - 1 + 3 * colour + component]) * 255 + 31) / 63;
  };
  EXPECT_EQ(image->colours[37].red, sixBit(37, 0));
  EXPECT_EQ(image->colours[37].green, sixBit(37, 1));
  EXPECT_EQ(image->colours[255].blue, sixBit(255, 2));

  // Painted on, the image comes back with the level's palette, which add-texture is told of.
  const ProcessResult added = run({"add-texture", "my.mod", "X1.mod", "--image", "page5.png", "--level", "LEVEL1.PHD"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_NE(added.standardError.find("warning: no built-in set looks up \"X1.mod\""), std::string::npos);
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == page);
}

// A page that holds a see-through texture or a sprite gets index 0 transparent (tRNS); one that holds none does not.
TEST(ExportTransparency, IndexZeroIsTransparentWhereThePageHoldsASeeThroughTextureOrASprite) {
  TempDir dir;
  writeFiles(dir);
  for (const auto& [page, transparent] : {std::pair{"0", true}, std::pair{"1", false}}) {
    SCOPED_TRACE(page);
    const ProcessResult result = runLib(dir, {"export", "LEVEL.PHD", "--page", page, "page.png"});
    ASSERT_EQ(exitOf(result), 0) << result.standardError;
    const auto chunk = transparencyChunk(dir.readFile("page.png"));
    EXPECT_EQ(chunk.has_value(), transparent);
    if (chunk) {
      EXPECT_EQ(*chunk, ByteString(1, '\0'));
    }
    EXPECT_EQ(result.standardOutput.find("index 0 is transparent") != std::string::npos, transparent)
        << result.standardOutput;
  }
}

TEST(ExportTextures, WritesThePageAndItsTexturesOutlined) {
  TempDir dir;
  dir.writeFile("TEXTURED.PHD", texturedLevelBytes());
  const ProcessResult plain = runLib(dir, {"export", "TEXTURED.PHD", "--page", "0", "plain.png"});
  ASSERT_EQ(exitOf(plain), 0) << plain.standardError;
  const ProcessResult result =
      runLib(dir, {"export", "TEXTURED.PHD", "--page", "0", "page.png", "--textures", "outline.png"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  // Object texture 3, 4 x 4, has no room for its label "3": the key beside the page numbers it. The
  // picture is 512 + 8 + 7 (the key's number) + 3 + 139 (its line's 23 glyphs) + 8 = 677 wide.
  EXPECT_TRUE(holdsLinesInOrder(result.standardOutput,
                                {"wrote outline.png: page 0 with its 2 object textures and 0 sprite textures outlined, "
                                 "677 x 512; the key beside the page numbers 1 texture of 1 rectangle with no room "
                                 "for its label"}));
  // The indexed page is the same file with or without the outlines.
  EXPECT_EQ(dir.readFile("page.png"), dir.readFile("plain.png"));
  const auto outline = readRgbPng(dir.readFile("outline.png"));
  ASSERT_TRUE(outline.has_value());
  ASSERT_EQ(outline->width, 677);
  ASSERT_EQ(outline->height, 512);
  // Object texture 0: x 16 to 79, y 32 to 39; its right edge at 2 x.
  EXPECT_EQ(outline->at(2 * 80 - 1, 2 * 36), (std::array<int, 3>{0, 255, 255}));

  TempDir other;
  ByteString cut = buildTr1Level().bytes;
  cut.resize(cut.size() - 2);
  other.writeFile("CUT.PHD", cut);
  const ProcessResult refused = runLib(other, {"export", "CUT.PHD", "--page", "0", "page.png", "--textures", "o.png"});
  EXPECT_EQ(exitOf(refused), 1);
  EXPECT_NE(refused.standardError.find("so its textures are not known and --textures has none to draw"),
            std::string::npos)
      << refused.standardError;
  EXPECT_FALSE(std::filesystem::exists(other.path() / "page.png"));
  EXPECT_FALSE(std::filesystem::exists(other.path() / "o.png"));
}

// --object-texture: the texture's rectangle alone, whose image, painted
// on, goes back into an entry as the very bytes; and it stands instead of
// --page, never beside it.
TEST(ExportObjectTexture, WritesTheTexturesRectangleWhichComesBackAsItsBytes) {
  TempDir dir;
  writeLevel(dir);
  const ByteString level = dir.readFile("TEXTURED.PHD");
  const ProcessResult result = runLib(dir, {"export", "TEXTURED.PHD", "--object-texture", "0", "wall.png"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_EQ(
      result.standardOutput.rfind("wrote wall.png: object texture 0 (page 0 x 16 y 32) of TEXTURED.PHD, 64 x 8, ", 0),
      0u)
      << result.standardOutput;
  const auto image = readPalettePng(dir.readFile("wall.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->height, 8);
  const ByteString rows = rectangleOf(level, 0, 16, 32, 64, 8);
  EXPECT_TRUE(image->indices == rows);
  const ProcessResult added =
      runLib(dir, {"add-texture", "my.mod", "W1.mod", "--image", "wall.png", "--level", "TEXTURED.PHD"});
  ASSERT_EQ(exitOf(added), 0) << added.standardError;
  EXPECT_TRUE(rowsOfEntryAt(dir.readFile("my.mod"), 1) == rows);

  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"export", "TEXTURED.PHD", "--object-texture", "0", "--page", "0", "x.png"},
        std::vector<std::string>{"export", "TEXTURED.PHD", "x.png"},
        std::vector<std::string>{"export", "TEXTURED.PHD", "--object-texture", "0", "x.png", "--textures", "o.png"}}) {
    EXPECT_EQ(exitOf(runLib(dir, words)), 2) << words.back();
    EXPECT_FALSE(dir.contains("x.png"));
  }
}

}  // namespace
}  // namespace greltix::test
