// SPDX-License-Identifier: MIT
// export-entry's work: the entry's bytes as an image, in grey levels or the
// level's palette, index 0 transparent where its block lands in a
// see-through texture, and the entries that are no image.

#include "authoring/tasks/ExportEntryTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/PngImage.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

using authoring::ExportEntryResult;

class ExportEntryTaskTest : public testing::Test {
 protected:
  ExportEntryTaskTest() {
    // A see-through object texture at page 0 (8, 0); its pixels are the page's own bytes.
    LevelCounts counts;
    counts.objectTextureRecords = {rectangleTexture(0, 8, 0, 8, 8, 1)};
    built = buildTr1Level(counts);
    built.put("Palette", 0, ByteString(3, '\0'));
    dir.writeFile("LEVEL.PHD", built.bytes);
    const std::size_t block = built.at("Textiles") + 8;
    dir.writeFile("user.mod",
                  textureEntry("D1.org", {built.bytes.substr(block, 4), built.bytes.substr(block + 256, 4)}) +
                      textureEntry("D1.mod", {"abcd", "efgh"}) + colourEntry("color1.org", "rgb"));
  }

  ExportEntryResult exported(const std::string& name, std::optional<std::string> level = std::nullopt) {
    return authoring::exportEntry({"user.mod", name, "entry.png", std::move(level), std::nullopt}, *host, warnings,
                                  nullptr);
  }

  WorkingDirectory dir;
  BuiltLevel built;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
  authoring::Warnings warnings;
};

TEST_F(ExportEntryTaskTest, WritesTheEntrysBytesInGreyLevelsWithoutALevel) {
  const ExportEntryResult result = exported("d1.MOD");
  EXPECT_EQ(result.library, "user.mod");
  EXPECT_EQ(result.position, 31);
  EXPECT_EQ(result.header.width(), 4);
  EXPECT_EQ(result.palette, "grey levels");
  EXPECT_FALSE(result.level);
  EXPECT_TRUE(result.transparentBy.empty());
  const auto decoded = authoring::decodePng(dir.readFile("entry.png"), 1024, 1024);
  ASSERT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded));
  EXPECT_EQ(std::get<authoring::DecodedImage>(decoded).indices, "abcdefgh");
}

// D1.mod lands where D1.org's block first stands, inside the see-through texture.
TEST_F(ExportEntryTaskTest, IndexZeroIsTransparentWhereTheBlockLandsInASeeThroughTexture) {
  const ExportEntryResult result = exported("D1.mod", "level.phd");
  EXPECT_EQ(result.level, "LEVEL.PHD");
  EXPECT_EQ(result.palettePosition, static_cast<std::int64_t>(built.at("Palette")) + 1);
  ASSERT_EQ(result.transparentBy.size(), 1u);
  EXPECT_EQ(result.transparentBy[0].index, 0);
  ASSERT_TRUE(result.place);
  EXPECT_EQ(result.place->org, "D1.org");
  EXPECT_EQ(result.place->position, static_cast<std::int64_t>(built.at("Textiles")) + 1 + 8);
}

TEST_F(ExportEntryTaskTest, AColourEntryOrOneThatIsNotThereIsNoImage) {
  EXPECT_THROW(exported("color1.org"), authoring::ToolError);
  EXPECT_THROW(exported("D2.org"), authoring::ToolError);
  EXPECT_FALSE(dir.contains("entry.png"));
}

}  // namespace
}  // namespace greltix::test
