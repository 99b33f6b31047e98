// SPDX-License-Identifier: MIT
// Where a texture entry lands in a level: the pages' rectangles of a block
// whose rows may run on into the next page; the place of an entry (a .mod
// where its .org first stands); the holes there, stitched page by page, and
// what the .mod's rows do to them; an object texture's rectangle, and the
// errors for one the level lacks.

#include "authoring/levels/BlockPlace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "authoring/TexturedLevel.h"
#include "authoring/commandline/CommandErrors.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

/// The 1-based file position of pixel (x, y) of page p.
std::int64_t pixelAt(std::int64_t page, std::int64_t x, std::int64_t y) { return 9 + 65536 * page + 256 * y + x; }

ToolFile fileOf(FileRole role, const std::string& name, ByteView bytes) {
  ToolFile file;
  file.role = role;
  file.shown = name;
  file.path = name;
  file.bytes = ByteString(bytes);
  return file;
}

TEST(BlockPlaceTest, ABlocksRowsRunOnIntoTheNextPage) {
  const struct {
    const char* name;
    std::int64_t position;
    int width, height;
    std::int64_t pages;
    std::vector<Tr1PageArea> areas;
  } cases[] = {
      {"in one page", pixelAt(0, 5, 7), 2, 2, 2, {{0, 5, 7, 2, 2}}},
      {"a whole page", pixelAt(1, 0, 0), 256, 256, 2, {{1, 0, 0, 256, 256}}},
      {"over a page's end", pixelAt(0, 10, 250), 4, 10, 2, {{0, 10, 250, 4, 6}, {1, 10, 0, 4, 4}}},
      {"over three pages", pixelAt(0, 0, 200), 8, 400, 3, {{0, 0, 200, 8, 56}, {1, 0, 0, 8, 256}, {2, 0, 0, 8, 88}}},
      {"past the last page", pixelAt(1, 0, 250), 8, 10, 2, {{1, 0, 250, 8, 6}}},
      {"beyond the pages", pixelAt(2, 0, 0), 8, 1, 2, {}},
      {"before the pages", 8, 4, 1, 2, {}},
      {"no width", pixelAt(0, 0, 0), 0, 4, 2, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(blockAreas(c.position, c.width, c.height, c.pages), c.areas) << c.name;
}

TEST(BlockPlaceTest, AModEntryLandsWhereItsOrgFirstStands) {
  ByteString level = ByteString(9, '\0') + ByteString(2 * 65536, '\x11');
  level.replace(static_cast<std::size_t>(pixelAt(0, 5, 7) - 1), 2, "ab");
  level.replace(static_cast<std::size_t>(pixelAt(0, 5, 8) - 1), 2, "cd");
  const ToolFile library =
      fileOf(FileRole::Library, "user.mod",
             test::textureEntry("D1.org", {"ab", "cd"}) + test::textureEntry("D1.mod", {"xy", "zw"}) +
                 test::textureEntry("X1.org", {"qq"}) + test::colourEntry("color1.org", "abc"));
  for (const ByteString name : {"D1.mod", "D1.org"}) {
    SCOPED_TRACE(name);
    const std::optional<BlockPlace> place = entryPlace(library, name, level, 2);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->org, "D1.org");
    EXPECT_EQ(place->position, pixelAt(0, 5, 7));
    EXPECT_EQ(place->width, 2);
    EXPECT_EQ(place->height, 2);
    EXPECT_EQ(place->orgRows, "abcd");
    EXPECT_EQ(place->areas, (std::vector<Tr1PageArea>{{0, 5, 7, 2, 2}}));
  }
  // No block to go by, or none in the level: no place.
  for (const ByteString name : {"D2.mod", "X1.org", "color1.org", "X1.mod"}) {
    EXPECT_EQ(entryPlace(library, name, level, 2), std::nullopt) << name;
  }
}

// Page 0 ends in a see-through texture (rows 250 to 255, x 0 to 7) and page
// 1 starts with a sprite (x 8 to 15, rows 0 to 7); D1.org stands 8 x 4 at
// page 0 x 4 y 254, its lower rows on page 1.
class ModLandingTest : public testing::Test {
 protected:
  void SetUp() override {
    test::LevelCounts counts;
    counts.objectTextureRecords = {test::rectangleTexture(0, 0, 250, 8, 6, 1)};
    counts.spriteTextureRecords = {{.page = 1, .x = 8, .y = 0, .width = 8, .height = 8}};
    test::BuiltLevel built = test::buildTr1Level(counts);
    std::vector<ByteString> rows;
    for (int y = 0; y < 4; ++y) {
      ByteString row;
      for (int x = 0; x < 8; ++x) row += static_cast<char>(0xC0 + 8 * y + x);
      rows.push_back(row);
    }
    rows[3][7] = '\0';
    for (int y = 0; y < 4; ++y) {
      built.put("Textiles", static_cast<std::size_t>(pixelAt(0, 4, 254 + y) - 9), rows[static_cast<std::size_t>(y)]);
    }
    level = fileOf(FileRole::Level, "LEVEL.PHD", built.bytes);
    org = rows;
    library = fileOf(FileRole::Library, "user.mod", test::textureEntry("D1.org", rows));
  }

  ToolFile level, library;
  std::vector<ByteString> org;
};

TEST_F(ModLandingTest, TheHolesAtThePlaceAreStitchedPageByPage) {
  const std::optional<ModLanding> landing = modLanding(library, "D1.mod", level);
  ASSERT_TRUE(landing.has_value());
  EXPECT_EQ(landing->level, "LEVEL.PHD");
  EXPECT_EQ(landing->place.areas, (std::vector<Tr1PageArea>{{0, 4, 254, 8, 2}, {1, 4, 0, 8, 2}}));
  std::vector<bool> expected;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) expected.push_back(y < 2 ? x < 4 : x >= 4);
  }
  EXPECT_EQ(landing->holes.pixels, expected);
  ASSERT_EQ(landing->holes.by.size(), 2u);
  EXPECT_EQ(textureName(landing->holes.by[0]), "object texture 0");
  EXPECT_EQ(textureName(landing->holes.by[1]), "sprite texture 0");
  EXPECT_EQ(transparentZeroText(landing->holes),
            "index 0 is transparent: object texture 0 is see-through and sprite texture 0 is see-through, as every "
            "sprite is");
  EXPECT_EQ(holesAt(landing->atlas, landing->place).pixels, expected);

  // Zeros at (0, 0), in the texture, and (6, 3), in the sprite, make holes;
  // (5, 0) is in neither; (7, 3) held 0 and is filled.
  ByteString mod;
  for (const ByteString& row : org) mod += row;
  mod[0] = '\0';
  mod[5] = '\0';
  mod[8 * 3 + 6] = '\0';
  mod[8 * 3 + 7] = '\x01';
  const HoleChanges changes = holeChangesAt(*landing, mod);
  EXPECT_EQ(changes.made, 2);
  EXPECT_EQ(changes.filled, 1);
}

TEST_F(ModLandingTest, OnlyAModOfATr1LevelWithItsOrgInItLands) {
  EXPECT_EQ(modLanding(library, "D1.org", level), std::nullopt);
  EXPECT_EQ(modLanding(library, "D2.mod", level), std::nullopt);
  const ToolFile cut = fileOf(FileRole::Level, "CUT.PHD", ByteView(level.bytes).substr(0, level.bytes.size() - 2));
  EXPECT_EQ(modLanding(library, "D1.mod", cut), std::nullopt);
}

std::string errorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ToolError& error) {
    return error.what();
  }
  return "";
}

TEST(BlockPlaceTest, AnObjectTexturesRectangleIsItsBox) {
  const ToolFile textured = fileOf(FileRole::Level, "TEX.PHD", test::texturedLevelBytes());
  for (const std::int64_t index : {0, 2}) {
    const Rectangle r = objectTextureRectangle(textured, index);
    const test::ExpectedTexture& e = test::kTexturedLevelTextures[static_cast<std::size_t>(index)];
    EXPECT_EQ((std::vector<std::int64_t>{r.page, r.x, r.y, r.width, r.height}),
              (std::vector<std::int64_t>{e.page, e.x, e.y, e.width, e.height}))
        << index;
  }
  EXPECT_EQ(errorOf([&] { objectTextureRectangle(textured, 4); }),
            "TEX.PHD: object texture 4 does not exist: the level has 4, 0 to 3");
  const ToolFile none = fileOf(FileRole::Level, "NONE.PHD", test::buildTr1Level().bytes);
  EXPECT_EQ(errorOf([&] { objectTextureRectangle(none, 0); }),
            "NONE.PHD: object texture 0 does not exist: the level has none");
  test::LevelCounts offPage;
  offPage.texturePages = 1;
  offPage.objectTextureRecords = {test::rectangleTexture(3, 0, 0, 8, 8)};
  EXPECT_EQ(errorOf([&] {
              objectTextureRectangle(fileOf(FileRole::Level, "OFF.PHD", test::buildTr1Level(offPage).bytes), 0);
            }),
            "OFF.PHD: object texture 0 lies on texture page 3, which the level does not have");
  const ToolFile cut = fileOf(FileRole::Level, "CUT.PHD", textured.bytes.substr(0, 100));
  EXPECT_EQ(errorOf([&] { objectTextureRectangle(cut, 0); }).rfind("CUT.PHD: damaged: ", 0), 0u);
  EXPECT_TRUE(errorOf([&] { objectTextureRectangle(cut, 0); }).ends_with(", so its object textures are not known"));
}

}  // namespace
}  // namespace greltix::authoring
