// SPDX-License-Identifier: MIT
// add-texture's work: a block cut from a level's page or read from an
// image (a file, or bytes that came with the request), what the result says
// of it, an objection that stops the write unless forced, and a dry run
// that says it all and writes nothing.

#include "authoring/tasks/AddTextureTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/PngImage.h"
#include "platform/ToolProcess.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

using authoring::AddTextureRequest;
using authoring::AddTextureResult;

class AddTextureTaskTest : public testing::Test {
 protected:
  AddTextureTaskTest() {
    built = buildTr1Level();
    built.put("Palette", 0, ByteString(3, '\0'));
    // Page 1 of bytes that repeat nowhere, so that a block stands only where it is cut.
    std::mt19937 random(5);
    ByteString noise(65536, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    built.put("Textiles", 65536, noise);
    dir.writeFile("LEVEL.PHD", built.bytes);
  }

  AddTextureRequest fromLevel(const std::string& name, std::int64_t x, std::int64_t y) {
    AddTextureRequest request;
    request.library = "my.mod";
    request.name = name;
    request.from = "level.phd";
    request.area = authoring::Rectangle{1, x, y, 4, 2};
    return request;
  }
  AddTextureResult added(const AddTextureRequest& request) { return authoring::addTexture(request, *host, warnings); }
  /// The rows of page 1 at (x, y), 4 x 2.
  std::vector<ByteString> rows(std::size_t x, std::size_t y) const {
    const std::size_t at = built.at("Textiles") + 65536 + 256 * y + x;
    return {built.bytes.substr(at, 4), built.bytes.substr(at + 256, 4)};
  }

  WorkingDirectory dir;
  BuiltLevel built;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
  authoring::Warnings warnings;
};

TEST_F(AddTextureTaskTest, CutsTheRectangleFromTheLevelIntoANewLibrary) {
  const AddTextureResult result = added(fromLevel("X1.org", 20, 3));
  EXPECT_TRUE(result.addition.written);
  EXPECT_TRUE(result.addition.newFile);
  EXPECT_FALSE(result.addition.replaced);
  EXPECT_EQ(result.addition.library, "my.mod");
  EXPECT_EQ(result.addition.position, 1);
  EXPECT_EQ(result.width, 4);
  EXPECT_EQ(result.height, 2);
  EXPECT_EQ(result.dataBytes, 12);
  EXPECT_EQ(result.source, "LEVEL.PHD page 1 x 20 y 3");
  EXPECT_EQ(result.level, "LEVEL.PHD");
  ASSERT_TRUE(result.area);
  EXPECT_EQ(result.area->x, 20);
  EXPECT_FALSE(result.image);
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("X1.org", rows(20, 3)));
  // No set looks up X1.org: said, kept, and no objection.
  EXPECT_EQ(result.addition.warnings, std::vector<std::string>{"no built-in set looks up \"X1.org\""});
}

// A .mod of another shape than its item's .org would be skipped by greltix:
// the objection stops the write, and --force writes it.
TEST_F(AddTextureTaskTest, AnObjectionStopsTheWriteUnlessForced) {
  dir.writeFile("my.mod", textureEntry("D1.mod", {"abcdef", "ghijkl"}));
  const ByteString before = dir.readFile("my.mod");
  const AddTextureResult stopped = added(fromLevel("D1.org", 20, 3));
  EXPECT_FALSE(stopped.addition.written);
  EXPECT_EQ(dir.readFile("my.mod"), before);
  ASSERT_EQ(stopped.addition.notes.size(), 1u);
  EXPECT_EQ(stopped.addition.notes[0].rfind("nothing was written: ", 0), 0u) << stopped.addition.notes[0];

  AddTextureRequest forced = fromLevel("D1.org", 20, 3);
  forced.force = true;
  authoring::Warnings again;
  const AddTextureResult written = authoring::addTexture(forced, *host, again);
  EXPECT_TRUE(written.addition.written);
  EXPECT_EQ(written.addition.position, static_cast<std::int64_t>(before.size()) + 1);
  EXPECT_EQ(dir.readFile("my.mod"), before + textureEntry("D1.org", rows(20, 3)));
}

TEST_F(AddTextureTaskTest, ReadsAnImageAgainstGreyLevelsAndSaysHowItsColoursWereMatched) {
  // An RGB image of greys 1 to 8: each pixel is the index of its grey.
  authoring::IndexedImage grey;
  grey.width = 4;
  grey.height = 2;
  grey.pixels = "\x01\x02\x03\x04\x05\x06\x07\x08";
  for (int i = 0; i < 256; ++i)
    grey.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
  dir.writeFile("grey.png", authoring::encodePng(grey).bytes);
  AddTextureRequest request;
  request.library = "my.mod";
  request.name = "Q1.mod";
  request.image = "grey.png";
  const AddTextureResult result = added(request);
  EXPECT_TRUE(result.addition.written);
  EXPECT_EQ(result.image, "grey.png");
  EXPECT_FALSE(result.paletteLevel);
  EXPECT_FALSE(result.level);
  // An indexed image in the very palette keeps its indices: nothing was matched.
  EXPECT_EQ(result.matching, "");
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("Q1.mod", {"\x01\x02\x03\x04", "\x05\x06\x07\x08"}));
}

TEST_F(AddTextureTaskTest, ANameAlreadyThereIsRefusedUnlessReplaced) {
  dir.writeFile("my.mod", textureEntry("X1.org", {"abcd", "efgh"}));
  EXPECT_THROW(added(fromLevel("x1.ORG", 20, 3)), authoring::ToolError);
  AddTextureRequest replace = fromLevel("X1.org", 20, 3);
  replace.replace = true;
  const AddTextureResult result = added(replace);
  EXPECT_TRUE(result.addition.replaced);
  EXPECT_FALSE(result.addition.newFile);
  EXPECT_EQ(result.addition.position, 1);
}

// A dry run meets every check the write would, says whether the write
// would go ahead, and writes nothing, not even a new library.
TEST_F(AddTextureTaskTest, ADryRunSaysWhetherTheWriteWouldGoAheadAndWritesNothing) {
  const struct {
    const char* what;
    bool objected;  ///< a D1.mod of another shape is there
    bool force;
    bool wouldWrite;
    const char* note;
  } cases[] = {
      {"nothing objected", false, false, true, "--dry-run: nothing was written; without it, it would be"},
      {"an objection", true, false, false,
       "--dry-run: nothing was written; without it, the warning above would stop the write (--force writes it all "
       "the same)"},
      {"an objection, forced", true, true, true,
       "--dry-run: nothing was written; without it, --force would write it despite the warning above"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ByteString library = c.objected ? textureEntry("D1.mod", {"abcdef", "ghijkl"}) : ByteString();
    std::filesystem::remove(dir.path() / "my.mod");
    if (c.objected) dir.writeFile("my.mod", library);
    AddTextureRequest request = fromLevel("D1.org", 20, 3);
    request.force = c.force;
    request.dryRun = true;
    authoring::Warnings said;
    const AddTextureResult result = authoring::addTexture(request, *host, said);
    EXPECT_TRUE(result.dryRun);
    EXPECT_FALSE(result.addition.written);
    EXPECT_EQ(result.wouldWrite, c.wouldWrite);
    EXPECT_EQ(result.objections, c.objected ? 1 : 0);
    EXPECT_EQ(result.addition.newFile, !c.objected);
    EXPECT_EQ(result.addition.position, static_cast<std::int64_t>(library.size()) + 1);
    ASSERT_FALSE(result.addition.notes.empty());
    EXPECT_EQ(result.addition.notes.back(), c.note);
    EXPECT_EQ(dir.contains("my.mod"), c.objected);
    if (c.objected) {
      EXPECT_EQ(dir.readFile("my.mod"), library);
    }
  }
}

// An image that comes with the request (an upload) gives the block its file
// would give, under the name given; a damaged one is refused as a file is.
TEST_F(AddTextureTaskTest, AnImageThatComesWithTheRequestIsReadAsItsFileWouldBe) {
  authoring::IndexedImage grey;
  grey.width = 2;
  grey.height = 1;
  grey.pixels = "\x07\x09";
  for (int i = 0; i < 256; ++i)
    grey.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
  AddTextureRequest request;
  request.library = "my.mod";
  request.name = "Q1.mod";
  request.image = "painted.png";
  request.imageBytes = authoring::encodePng(grey).bytes;
  const AddTextureResult result = added(request);
  EXPECT_TRUE(result.addition.written);
  EXPECT_EQ(result.image, "painted.png");
  EXPECT_FALSE(dir.contains("painted.png"));
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("Q1.mod", {"\x07\x09"}));

  request.name = "Q2.mod";
  request.imageBytes = request.imageBytes->substr(0, request.imageBytes->size() / 2);
  try {
    added(request);
    ADD_FAILURE() << "a damaged image was taken";
  } catch (const authoring::ToolError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("painted.png: ", 0), 0u) << error.what();
  }
  EXPECT_EQ(dir.readFile("my.mod"), textureEntry("Q1.mod", {"\x07\x09"}));
}

}  // namespace
}  // namespace greltix::test
