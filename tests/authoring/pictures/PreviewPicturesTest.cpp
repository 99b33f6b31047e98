// SPDX-License-Identifier: MIT
// The pictures' files, in a directory of a test's own, through the tool's
// own file handling on the running system: every image drawn and claimed
// before anything is written, then written, index.html last; a file of
// another kind in the way, or an image that cannot be made, refuses the
// lot and writes nothing. On POSIX hosts: the test's directory is made
// with the POSIX helpers (the Windows host's own file handling has its own
// tests).

#include "authoring/pictures/PreviewPictures.h"

#ifndef _WIN32

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "platform/posix/PosixWholeFiles.h"
#include "support/TempDir.h"

namespace greltix::authoring {
namespace {

// Two images: a palette grid and a block of 2 x 1 texels; a page without pages.
ReviewPictures smallReview() {
  ReviewPictures review;
  review.page.title = "preview of TEST.PHD";
  review.page.palette = true;
  std::vector<Rgb> colours(256, Rgb{1, 2, 3});
  review.pictures.push_back({"palette-before", PalettePicture{colours, std::vector<bool>(256, false)}});
  review.pictures.push_back(
      {"item-01-before", BlockPictureOrder{{{ByteString("\x01\x02", 2)}, colours, {{}}}, kSmallestBlockScale}});
  return review;
}

struct Directory {
  test::TempDir dir;
  PosixWholeFiles host;
  std::ostringstream out;
  std::string pictures() const { return dir.pathOf("pics").string(); }
};

TEST(PreviewPicturesTest, EveryImageIsWrittenAndThePageLast) {
  Directory d;
  ToolFiles files(d.host, d.out);
  PreviewPictures pictures(files, d.pictures());
  EXPECT_TRUE(d.dir.contains("pics")) << "made when the pictures are asked for";
  const PreviewPictures::Drawing drawing = pictures.draw(smallReview());
  ASSERT_EQ(drawing.pictures.size(), 2u);
  EXPECT_FALSE(d.dir.contains("pics/palette-before.png")) << "nothing is written while drawing";
  const PreviewPictures::Written written = pictures.write(drawing);
  EXPECT_TRUE(written.madeDirectory);
  EXPECT_EQ(written.images, 2u);
  EXPECT_EQ(written.pages, 0u);
  EXPECT_TRUE(written.palette);
  EXPECT_EQ(written.page, d.pictures() + "/index.html");
  EXPECT_EQ(d.dir.listing(), (std::vector<std::string>{"pics/", "pics/index.html", "pics/item-01-before.png",
                                                       "pics/palette-before.png"}));
  const auto block = decodePng(d.dir.readFile("pics/item-01-before.png"), 100, 100);
  ASSERT_TRUE(std::holds_alternative<DecodedImage>(block)) << std::get<std::string>(block);
  EXPECT_EQ(std::get<DecodedImage>(block).width, 2 * kSmallestBlockScale);
  EXPECT_EQ(std::get<DecodedImage>(block).height, kSmallestBlockScale);
  const auto grid = decodePng(d.dir.readFile("pics/palette-before.png"), 1000, 1000);
  ASSERT_TRUE(std::holds_alternative<DecodedImage>(grid));
  EXPECT_EQ(std::get<DecodedImage>(grid).width, kPalettePictureWidth);
  EXPECT_EQ(d.dir.readFile("pics/index.html").rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(d.dir.readFile("pics/index.html").find("preview of TEST.PHD"), std::string::npos);
}

TEST(PreviewPicturesTest, AFileOfAnotherKindOrAnImageThatCannotBeMadeWritesNothing) {
  {
    Directory d;
    d.dir.writeFile("pics/item-01-before.png", "my notes");
    ToolFiles files(d.host, d.out);
    PreviewPictures pictures(files, d.pictures());
    EXPECT_THROW(pictures.draw(smallReview()), Refusal);
    EXPECT_EQ(d.dir.readFile("pics/item-01-before.png"), "my notes");
    EXPECT_FALSE(d.dir.contains("pics/index.html"));
  }
  {
    Directory d;
    ReviewPictures empty = smallReview();
    empty.pictures.push_back({"item-02-before", BlockPictureOrder{{{}, {}, {}}, kSmallestBlockScale}});
    ToolFiles files(d.host, d.out);
    PreviewPictures pictures(files, d.pictures());
    try {
      pictures.draw(empty);
      ADD_FAILURE() << "an image without pixels was drawn";
    } catch (const ToolError& error) {
      EXPECT_EQ(std::string(error.what()), d.pictures() + "/item-02-before.png: the image has no pixels");
    }
    EXPECT_EQ(d.dir.listing(), (std::vector<std::string>{"pics/"}));
  }
}

}  // namespace
}  // namespace greltix::authoring

#endif  // _WIN32
