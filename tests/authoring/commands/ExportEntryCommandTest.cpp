// SPDX-License-Identifier: MIT
// greltix-lib export-entry: a texture entry as an indexed PNG, in grey
// levels or a level's palette, index 0 transparent where the block lands in
// a see-through texture or a sprite; an exported image comes back as the
// same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/SampleLevelFixture.h"
#include "authoring/TransparencyFixture.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

class ExportEntryPaletteTest : public SampleLevelTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportEntryPaletteTest, TheImageHasThePaletteTheReportNames) { expectImagePalette(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Entries, ExportEntryPaletteTest,
    testing::Values(
        ExportCase{"EntryWithTheLevelsPalette",
                   {"export-entry", "user.mod", "D1.org", "out.png", "--level", "LEVEL1.PHD"},
                   "wrote out.png: \"D1.org\" at position 1 of user.mod, 2 x 2, the level's palette at position "
                   "540969\n",
                   ""},
        ExportCase{"EntryWithoutALevel",
                   {"export-entry", "user.mod", "D1.org", "out.png"},
                   "wrote out.png: \"D1.org\" at position 1 of user.mod, 2 x 2, grey levels\n",
                   "",
                   false},
        ExportCase{"EntryWithAFileThatIsNoTr1Level",
                   {"export-entry", "user.mod", "D1.org", "out.png", "--level", "PAGES.PHD"},
                   "wrote out.png: \"D1.org\" at position 1 of user.mod, 2 x 2, grey levels\n",
                   kPagesOnlyWarning,
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

// With the level, index 0 is transparent (tRNS) where the entry's block lands in a see-through texture or a
// sprite; without it, it is not. The indices are the entry's bytes either way.
TEST(ExportEntryTransparency, IndexZeroIsTransparentWhereTheBlockLandsInASeeThroughTextureOrASprite) {
  TempDir dir;
  writeFiles(dir);
  struct Export {
    std::vector<std::string> words;
    bool transparent;
  };
  const std::vector<Export> exports = {
      {{"export-entry", "user.mod", "D1.org", "d1.png", "--level", "LEVEL.PHD"}, true},
      {{"export-entry", "user.mod", "D1.org", "grey.png"}, false},
  };
  for (const Export& e : exports) {
    SCOPED_TRACE(e.words[3]);
    const ProcessResult result = runLib(dir, e.words);
    ASSERT_EQ(exitOf(result), 0) << result.standardError;
    const ByteString png = dir.readFile(e.words[3]);
    const auto chunk = transparencyChunk(png);
    EXPECT_EQ(chunk.has_value(), e.transparent);
    if (chunk) {
      EXPECT_EQ(*chunk, ByteString(1, '\0'));
    }
    EXPECT_EQ(result.standardOutput.find("index 0 is transparent") != std::string::npos, e.transparent)
        << result.standardOutput;
    const auto image = readPalettePng(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->indices, orgRows());
  }
  const ProcessResult entry = runLib(dir, {"export-entry", "user.mod", "D1.org", "again.png", "--level", "LEVEL.PHD"});
  EXPECT_NE(entry.standardOutput.find("index 0 is transparent: object texture 1 is see-through and sprite texture 0 "
                                      "is see-through, as every sprite is (where D1.org stands in LEVEL.PHD, page 0 "
                                      "x 0 y 0)"),
            std::string::npos)
      << entry.standardOutput;
}

TEST(ExportTransparency, AnExportedImageComesBackAsTheSameBytes) {
  TempDir dir;
  writeFiles(dir);
  ASSERT_EQ(exitOf(runLib(dir, {"export-entry", "user.mod", "D1.org", "d1.png", "--level", "LEVEL.PHD"})), 0);
  const ProcessResult back =
      runLib(dir, {"add-texture", "user.mod", "D1.mod", "--image", "d1.png", "--level", "LEVEL.PHD"});
  ASSERT_EQ(exitOf(back), 0) << back.standardError;
  EXPECT_EQ(modRows(dir), orgRows());
  EXPECT_EQ(back.standardError, "");
}

}  // namespace
}  // namespace greltix::test
