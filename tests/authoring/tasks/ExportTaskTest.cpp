// SPDX-License-Identifier: MIT
// export's work on a level built in the test: the page it writes, its
// palette, where index 0 is transparent, the outlined page, standard
// output, and what it keeps of the warnings said.

#include "authoring/tasks/ExportTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <variant>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/PngImage.h"
#include "platform/ToolProcess.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

using authoring::ExportRequest;
using authoring::ExportResult;
using authoring::TextureKind;

// Exports pages and single textures from a small level built in memory and compares the PNGs with
// the level's own bytes. The constructor writes the level to the working directory before each
// test body runs, and the tests reach the task through one helper that hands it the shared host
// and warnings collector. Checks fall on two sides: the result the task returns, and the image
// decoded again from the file or stream. The indices, offsets and counts expected rest on the
// texture records set up in the constructor, so a change there has to be carried into the tests.
class ExportTaskTest : public testing::Test {
 protected:
  ExportTaskTest() {
    // Page 0: an opaque object texture and a see-through one; page 1: a sprite.
    LevelCounts counts;
    // The order gives the indices the tests use: 0 is the opaque rectangle at x 0, 1 the
    // see-through one at x 8.
    counts.objectTextureRecords = {rectangleTexture(0, 0, 0, 8, 8), rectangleTexture(0, 8, 0, 8, 8, 1)};
    counts.spriteTextureRecords = {{.page = 1, .x = 0, .y = 0, .width = 8, .height = 8}};
    built = buildTr1Level(counts);
    // Palette entry 0 becomes three zero bytes. This has to come before the write below, which
    // puts the bytes on disk as they stand then.
    built.put("Palette", 0, ByteString(3, '\0'));
    dir.writeFile("LEVEL.PHD", built.bytes);
  }

  ExportResult exported(ExportRequest request, std::ostream* standardOutput = nullptr) {
    return authoring::exportPage(request, *host, warnings, standardOutput);
  }

  /// The image the task wrote, as the tool reads a PNG.
  authoring::DecodedImage image(const std::string& name) {
    auto decoded = authoring::decodePng(dir.readFile(name), 1024, 1024);
    // A non-fatal check, because ASSERT macros need a function that returns void. On failure the
    // empty image is returned, so std::get does not throw and the caller's comparisons fail
    // instead.
    EXPECT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded));
    return std::holds_alternative<authoring::DecodedImage>(decoded) ? std::get<authoring::DecodedImage>(decoded)
                                                                    : authoring::DecodedImage{};
  }

  WorkingDirectory dir;
  BuiltLevel built;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
  // GoogleTest builds a new fixture for each test, so warnings gather across the exports of one
  // test but do not reach the next.
  authoring::Warnings warnings;
};

TEST_F(ExportTaskTest, WritesThePageInTheLevelsPaletteWithIndexZeroTransparentWhereItIsAHole) {
  const ExportResult result = exported({"level.phd", 0, "page.png", std::nullopt, std::nullopt});
  // The request spells the name in lower case; the result gives it as the file was written.
  EXPECT_EQ(result.level, "LEVEL.PHD");
  EXPECT_EQ(result.image, "page.png");
  // Positions count from 1 while built.at gives an offset from 0, hence the + 1.
  EXPECT_EQ(result.palettePosition, static_cast<std::int64_t>(built.at("Palette")) + 1);
  EXPECT_FALSE(result.toStandardOutput);
  // Page 0 holds two object textures, but the opaque one at index 0 is not a reason for
  // transparency.
  ASSERT_EQ(result.transparentBy.size(), 1u);
  EXPECT_EQ(result.transparentBy[0].kind, TextureKind::Object);
  EXPECT_EQ(result.transparentBy[0].index, 1);
  EXPECT_FALSE(result.outline);
  const authoring::DecodedImage page = image("page.png");
  // A page is 256 x 256 pixels of one byte each, so 65536 bytes, and the PNG's indices must equal
  // them unchanged.
  EXPECT_EQ(page.indices, built.bytes.substr(built.at("Textiles"), 65536));
  ASSERT_EQ(page.paletteAlpha.size(), 256u);
  EXPECT_EQ(page.paletteAlpha[0], 0);

  // Page 1 holds a sprite, which never draws index 0.
  const ExportResult sprite = exported({"level.phd", 1, "sprite.png", std::nullopt, std::nullopt});
  ASSERT_EQ(sprite.transparentBy.size(), 1u);
  EXPECT_EQ(sprite.transparentBy[0].kind, TextureKind::Sprite);
  EXPECT_TRUE(warnings.warnings().empty());
}

TEST_F(ExportTaskTest, OutlinesThePagesTexturesWhenAsked) {
  const ExportResult result = exported({"level.phd", 0, "page.png", std::nullopt, "outline.png"});
  ASSERT_TRUE(result.outline);
  EXPECT_EQ(result.outline->file, "outline.png");
  EXPECT_EQ(result.outline->objectTextures, 2);
  // The level's one sprite lies on page 1, so it does not count in the outline of page 0.
  EXPECT_EQ(result.outline->spriteTextures, 0);
  EXPECT_EQ(image("outline.png").width, result.outline->width);
}

// A file that is no level gets grey levels, and the warning that says so is kept.
TEST_F(ExportTaskTest, AFileThatIsNoLevelGetsGreyLevelsAndTheWarningIsKept) {
  // Keeps the first 8 bytes, the whole of page 0 and 2 bytes more: the page can still be exported,
  // but the palette and the texture records are cut off.
  dir.writeFile("PAGES.PHD", built.bytes.substr(0, 8 + 65536 + 2));
  const ExportResult result = exported({"pages.phd", 0, "page.png", std::nullopt, std::nullopt});
  EXPECT_EQ(result.palette, "grey levels");
  EXPECT_FALSE(result.palettePosition);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("so its palette is not known and grey levels stand in for it"), std::string::npos);
  // The two lists can be equal because this is the test's first export, so the shared collector
  // holds nothing from an earlier one.
  EXPECT_EQ(result.warnings, warnings.warnings());
  // An outline needs the texture records, which the cut file no longer has, so asking for one is
  // an error and not a warning.
  EXPECT_THROW(exported({"pages.phd", 0, "page.png", std::nullopt, "outline.png"}), authoring::ToolError);
}

TEST_F(ExportTaskTest, AnImageNamedDashGoesToTheStreamHandedIn) {
  std::ostringstream standardOutput;
  const ExportResult result = exported({"level.phd", 0, "-", std::nullopt, std::nullopt}, &standardOutput);
  EXPECT_TRUE(result.toStandardOutput);
  EXPECT_FALSE(dir.contains("-"));
  const auto decoded = authoring::decodePng(standardOutput.str(), 1024, 1024);
  ASSERT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded));
  EXPECT_EQ(std::get<authoring::DecodedImage>(decoded).width, 256);
  // Only one output can be the stream.
  EXPECT_THROW(exported({"level.phd", 0, "-", std::nullopt, "-"}, &standardOutput), std::runtime_error);
}

// With an object texture, only its rectangle of its page, index 0
// transparent as on the page: where the rectangle holds a hole.
TEST_F(ExportTaskTest, WritesAnObjectTexturesRectangleAloneWhenOneIsNamed) {
  const struct {
    std::int64_t index;
    std::int64_t x;
    bool transparent;
  } cases[] = {{0, 0, false}, {1, 8, true}};
  // Both rounds write texture.png, so the second export runs with the first one's file still in
  // place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ExportRequest request{"level.phd", 0, "texture.png", std::nullopt, std::nullopt};
    // Set by name, since the five values in the braces do not include it.
    request.objectTexture = c.index;
    const ExportResult result = exported(request);
    EXPECT_EQ(result.objectTexture, c.index);
    EXPECT_EQ(result.page, 0);
    EXPECT_EQ(result.x, c.x);
    EXPECT_EQ(result.y, 0);
    EXPECT_EQ(result.width, 8);
    EXPECT_EQ(result.height, 8);
    EXPECT_EQ(result.transparentBy.empty(), !c.transparent);
    const authoring::DecodedImage png = image("texture.png");
    EXPECT_EQ(png.width, 8);
    EXPECT_EQ(png.height, 8);
    ByteString rows;
    // Rows of a page lie 256 bytes apart. For the texture at x 8, row 2 starts at 256 * 2 + 8 =
    // 520 bytes into the page, and eight rows of 8 give 64 bytes.
    for (std::size_t y = 0; y < 8; ++y) rows += built.bytes.substr(built.at("Textiles") + 256 * y + c.x, 8);
    EXPECT_EQ(png.indices, rows);
    // Guards the index below, and asks for an alpha list of the opaque texture too, whose entry 0
    // must then not be 0.
    ASSERT_FALSE(png.paletteAlpha.empty());
    EXPECT_EQ(png.paletteAlpha[0] == 0, c.transparent);
  }
  ExportRequest outlined{"level.phd", 0, "texture.png", std::nullopt, "outline.png"};
  outlined.objectTexture = 0;
  // The outline belongs to a whole page, so naming one together with an object texture is a usage
  // error.
  EXPECT_THROW(exported(outlined), authoring::UsageError);
  ExportRequest missing{"level.phd", 0, "texture.png", std::nullopt, std::nullopt};
  // The level has object textures 0 and 1, so 2 is the first index past the end.
  missing.objectTexture = 2;
  EXPECT_THROW(exported(missing), authoring::ToolError);
}

}  // namespace
}  // namespace greltix::test
