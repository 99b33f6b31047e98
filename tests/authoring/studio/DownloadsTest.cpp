// SPDX-License-Identifier: MIT
// The studio's downloads through real HTTP: a page, an object texture's
// rectangle and an entry, each the PNG export and export-entry write, as an
// attachment under a plain name; what the commands refuse is refused, and
// nothing is written into the folder.

#include "authoring/studio/Downloads.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>

#include "authoring/images/PngImage.h"
#include "authoring/studio/StudioFixture.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

// Sets up a folder with one level and one library, asks the studio for pictures of them over HTTP
// and compares the decoded PNGs with the bytes that went in. The fixture keeps the built level in
// memory, so expected pixels are cut from the same bytes that were written to the folder. The png
// helper checks the status and headers of an answer before decoding it, and the tests then look at
// size, indices and palette. A separate test covers the making of download names without a server.
class DownloadsTest : public StudioFixture {
 protected:
  void SetUp() override {
    StudioFixture::SetUp();
    // Page 1: noise; object texture 0 (see-through) and 1 (opaque), 4 x 4 at (8, 0) and (16, 0).
    LevelCounts counts;
    counts.objectTextureRecords = {rectangleTexture(1, 8, 0, 4, 4, 1), rectangleTexture(1, 16, 0, 4, 4)};
    level_ = buildTr1Level(counts);
    // The fixed seed gives the same noise in every run, so a failure can be repeated. Noise makes
    // a wrong offset or a swapped row show up, which a page of one colour would hide.
    std::mt19937 random(3);
    ByteString noise(65536, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    // A page is 256 x 256 bytes, so offset 65536 is where page 1 starts.
    level_.put("Textiles", 65536, noise);
    folder_.writeFile("EDIT.PHD", level_.bytes);
    // D1.org is a picture of two rows of three pixels. COLOR1.ORG is a colour and has no picture,
    // which the refusal test relies on.
    folder_.writeFile("MINE.MOD", textureEntry("D1.org", {"abc", "def"}) + colourEntry("COLOR1.ORG", "xyz"));
  }

  /// The answer, a PNG attachment, decoded.
  authoring::DecodedImage png(const std::string& target, const std::string& fileName) {
    const auto result = get(target);
    EXPECT_TRUE(result);
    // The helper returns a value, so the fatal ASSERT macros cannot be used in it; it returns an
    // empty image instead of dereferencing a missing answer.
    if (!result) return {};
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(result->get_header_value("Content-Disposition"), "attachment; filename=\"" + fileName + "\"");
    auto decoded = authoring::decodePng(result->body, 256, 256);
    EXPECT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded)) << target;
    // std::get would throw on the other alternative, so a failed decode yields an empty image and
    // the caller's own checks fail too.
    return std::holds_alternative<authoring::DecodedImage>(decoded) ? std::get<authoring::DecodedImage>(decoded)
                                                                    : authoring::DecodedImage{};
  }

  // Cuts a rectangle out of page 1, starting at its top row. For x = 8 and width 4, row 3 starts
  // at 65536 + 256 * 3 + 8 = 66312 within the texture pages.
  ByteString pageRows(std::size_t x, std::size_t width, std::size_t height) const {
    ByteString rows;
    for (std::size_t y = 0; y < height; ++y)
      rows += level_.bytes.substr(level_.at("Textiles") + 65536 + 256 * y + x, width);
    return rows;
  }

  BuiltLevel level_;
};

TEST_F(DownloadsTest, APageATextureAndAnEntryComeAsTheCommandsWriteThem) {
  // The request spells the level in lower case, while the attachment's name must follow the file
  // as it is spelled in the folder.
  const authoring::DecodedImage page = png("/api/download/page.png?level=edit.phd&page=1", "EDIT-page-1.png");
  EXPECT_EQ(page.width, 256);
  EXPECT_EQ(page.indices, level_.bytes.substr(level_.at("Textiles") + 65536, 65536));
  ASSERT_EQ(page.paletteAlpha.size(), 256u);
  EXPECT_EQ(page.paletteAlpha[0], 0) << "index 0 is a hole in texture 0, so transparent";

  // Both textures lie on the same page, so the alpha of index 0 has to follow the texture asked
  // for: a hole in texture 0, opaque in texture 1.
  const struct {
    int index;
    std::size_t x;
    bool transparent;
  } textures[] = {{0, 8, true}, {1, 16, false}};
  for (const auto& t : textures) {
    SCOPED_TRACE(t.index);
    const authoring::DecodedImage texture =
        png("/api/download/texture.png?level=EDIT.PHD&index=" + std::to_string(t.index),
            "EDIT-texture-" + std::to_string(t.index) + ".png");
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 4);
    EXPECT_EQ(texture.indices, pageRows(t.x, 4, 4));
    // The alpha table must be there even for the opaque texture, as its first element is read
    // next.
    ASSERT_FALSE(texture.paletteAlpha.empty());
    EXPECT_EQ(texture.paletteAlpha[0] == 0, t.transparent);
  }

  const authoring::DecodedImage entry = png("/api/download/entry.png?library=MINE.MOD&name=D1.org", "MINE-D1.org.png");
  EXPECT_EQ(entry.width, 3);
  // The two rows joined, which with a width of 3 makes the height 2.
  EXPECT_EQ(entry.indices, "abcdef");
  // In grey levels without a level, in the level's palette with one.
  EXPECT_EQ(entry.palette[static_cast<unsigned char>('a')], (authoring::Rgb{'a', 'a', 'a'}));
  // The level changes the palette and not the attachment's name.
  const authoring::DecodedImage coloured =
      png("/api/download/entry.png?library=MINE.MOD&name=D1.org&level=EDIT.PHD", "MINE-D1.org.png");
  EXPECT_NE(coloured.palette[static_cast<unsigned char>('a')], (authoring::Rgb{'a', 'a', 'a'}));
}

TEST_F(DownloadsTest, WhatTheCommandsRefuseIsRefusedAndNothingIsWritten) {
  // Taken before the requests, so that a file left behind by a refused one shows in the comparison
  // at the end.
  const std::vector<std::string> before = folder_.listing();
  // The level has textures 0 and 1, so index 2 is the first one past the end. The %2F is decoded
  // to a slash on the way in, so the level name arrives as "../EDIT.PHD".
  for (const char* target :
       {"/api/download/page.png?level=EDIT.PHD&page=2", "/api/download/page.png?level=..%2FEDIT.PHD&page=0",
        "/api/download/page.png?level=MINE.MOD&page=0", "/api/download/texture.png?level=EDIT.PHD&index=2",
        "/api/download/texture.png?level=GYM.PHD&index=99999",
        "/api/download/entry.png?library=MINE.MOD&name=COLOR1.ORG",
        "/api/download/entry.png?library=MINE.MOD&name=D9.org",
        "/api/download/entry.png?library=MINE.MOD&name=D1.org&level=NONE.PHD"}) {
    valid(get(target), 400, "studio-error");
  }
  EXPECT_EQ(folder_.listing(), before);
}

// The last extension is dropped from the file's name, while the second part keeps its dots, as in
// "user-D1.mod.png". Replacement goes byte by byte: two Cyrillic letters of two bytes each become
// four underscores. A quote has to go because it would close the quoted file name in the
// Content-Disposition header.
TEST(DownloadName, IsTheFilesStemAndWhatItHoldsInPlainLetters) {
  const struct {
    const char* file;
    const char* what;
    const char* name;
  } cases[] = {
      {"LEVEL1.PHD", "page-1", "LEVEL1-page-1.png"}, {"my level.phd", "texture-3", "my_level-texture-3.png"},
      {"user.mod", "D1.mod", "user-D1.mod.png"},     {"a\"b;c.mod", "x", "a_b_c-x.png"},
      {"NOEND", "page-0", "NOEND-page-0.png"},       {"\xD0\x98\xD0\xB3.PHD", "page-0", "____-page-0.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(authoring::downloadName(c.file, c.what), c.name) << c.file;
}

}  // namespace
}  // namespace greltix::test
