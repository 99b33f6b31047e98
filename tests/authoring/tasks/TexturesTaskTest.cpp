// SPDX-License-Identifier: MIT
// What textures reads of a level built in the test: the textures of a page,
// the object textures nothing draws, a sprite's page, and the refusals.

#include "authoring/tasks/TexturesTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "support/Tr1LevelBuilder.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

using authoring::listTextures;
using authoring::TexturesResult;

/// Object textures 0 (named by a face), 1 (in an animated range, named by
/// none), 2 (named by nothing, on page 1); a sprite whose page word has its
/// top bit; a coloured face.
LevelCounts level() {
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, 0, 0, 8, 8), rectangleTexture(0x8000, 8, 0, 8, 8),
                                 rectangleTexture(1, 16, 0, 8, 8)};
  counts.spriteTextureRecords = {{.page = 0x8001, .x = 24, .y = 0, .width = 8, .height = 8}};
  counts.rooms[0].rectangleTextures = {0};
  counts.meshes = {{.vertices = 1, .normals = -1, .colouredTriangles = {9}}};
  counts.animatedRanges = {{1, 1}};
  return counts;
}

class TexturesTaskTest : public testing::Test {
 protected:
  TexturesTaskTest() {
    BuiltLevel built = buildTr1Level(level());
    built.put("Palette", 0, ByteString(3, '\0'));  // black, as the game shows colour 0
    dir.writeFile("LEVEL.PHD", built.bytes);
  }
  TexturesResult listed(std::optional<std::int64_t> page = std::nullopt) {
    return listTextures({"level.phd", page}, *host);
  }
  WorkingDirectory dir;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
};

std::vector<std::int64_t> indicesOf(const TexturesResult& result) {
  std::vector<std::int64_t> indices;
  for (const auto& texture : result.objectTextures) indices.push_back(texture.index);
  return indices;
}

TEST_F(TexturesTaskTest, ListsEveryTextureAndNamesThoseNothingDraws) {
  const TexturesResult result = listed();
  EXPECT_EQ(result.name, "LEVEL.PHD");
  EXPECT_EQ(result.objectTextureCount, 3);
  EXPECT_EQ(result.spriteTextureCount, 1);
  EXPECT_EQ(indicesOf(result), (std::vector<std::int64_t>{0, 1, 2}));
  // Texture 1 is named by no face, but its animated range draws it in turn.
  EXPECT_TRUE(result.objectTextures[1].animated);
  EXPECT_EQ(result.unused, std::vector<std::int64_t>{2});
  ASSERT_EQ(result.colouredFaces.size(), 1u);
  EXPECT_EQ(result.colouredFaces[0].paletteIndex, 9);
}

// An object texture's page is the low 15 bits of its word; a sprite's is the whole word.
TEST_F(TexturesTaskTest, ASpritesPageIsItsWholeWord) {
  const TexturesResult result = listed();
  EXPECT_EQ(result.objectTextures[1].area.page, 0);
  ASSERT_EQ(result.spriteTextures.size(), 1u);
  EXPECT_EQ(result.spriteTextures[0].area.page, 0x8001);
  // So it lies on no page the level has, and is never on page 1.
  EXPECT_TRUE(listed(1).spriteTextures.empty());
  // The reader warns of the page the level lacks.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("lies on texture page 32769, but the level has 2 texture pages"), std::string::npos)
      << result.warnings[0];
}

TEST_F(TexturesTaskTest, APageListsOnlyItsTexturesAndAllColouredFaces) {
  const TexturesResult result = listed(1);
  EXPECT_EQ(result.page, 1);
  EXPECT_EQ(indicesOf(result), std::vector<std::int64_t>{2});
  EXPECT_EQ(result.unused, std::vector<std::int64_t>{2});
  EXPECT_EQ(result.objectTextureCount, 3);
  EXPECT_EQ(result.colouredFaces.size(), 1u);
}

TEST_F(TexturesTaskTest, RefusesAFileThatIsNoLevelAndAPageItLacks) {
  dir.writeFile("NOTHING.PHD", "not a level");
  EXPECT_THROW(listTextures({"nothing.phd", std::nullopt}, *host), authoring::ToolError);
  try {
    listed(2);
    ADD_FAILURE() << "page 2 was listed";
  } catch (const authoring::ToolError& error) {
    EXPECT_STREQ(error.what(), "LEVEL.PHD: texture page 2 does not exist: the level has 2, 0 to 1");
  }
}

}  // namespace
}  // namespace greltix::test
