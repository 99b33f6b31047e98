// SPDX-License-Identifier: MIT
// Which items' blocks cover an object texture: greltix's run of the set on
// a copy, each item whose rows land on the texture's rectangle, how much of
// it they write, and where the run stops, on a level and a library built by
// the tests' own builders.

#include "authoring/studio/TextureCoverage.h"

#include <gtest/gtest.h>

#include <random>

#include "authoring/studio/StudioRefusal.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using authoring::TextureCoverage;

class TextureCoverageTest : public testing::Test {
 protected:
  TextureCoverageTest() {
    // Page 1 of noise; object textures 0 and 1, 4 x 4 at (0, 0) and (8, 0).
    LevelCounts counts;
    counts.objectTextureRecords = {rectangleTexture(1, 0, 0, 4, 4), rectangleTexture(1, 8, 0, 4, 4)};
    level = buildTr1Level(counts);
    std::mt19937 random(7);
    ByteString noise(65536, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    level.put("Textiles", 65536, noise);
    overview = authoring::levelOverview({"BUILT.PHD", level.bytes});
  }

  std::vector<ByteString> rows(std::size_t x, std::size_t y, std::size_t width, std::size_t height) const {
    std::vector<ByteString> rows;
    for (std::size_t k = 0; k < height; ++k) {
      rows.push_back(level.bytes.substr(level.at("Textiles") + 65536 + 256 * (y + k) + x, width));
    }
    return rows;
  }

  TextureCoverage coverage(const ByteString& library, std::int64_t index) const {
    return authoring::textureCoverage(overview, level.bytes, "MINE.MOD", library, ModificationSetId::Totale, index);
  }

  BuiltLevel level;
  authoring::LevelOverview overview;
};

TEST_F(TextureCoverageTest, NamesEachItemThatWritesOverTheTextureAndWhereTheRunStops) {
  // /T runs D1, D2, then D3, which the library lacks: the run stops there.
  // D1's block is texture 0 whole; D2's 2 x 2 block at (3, 3) takes one of
  // its pixels, as D1 left it, since each patch sees the writes before it.
  std::vector<ByteString> corner = rows(3, 3, 2, 2);
  corner[0][0] = '\x11';
  const ByteString library = textureEntry("D1.org", rows(0, 0, 4, 4)) +
                             textureEntry("D1.mod", std::vector<ByteString>(4, "\x11\x11\x11\x11")) +
                             textureEntry("D2.org", corner) +
                             textureEntry("D2.mod", std::vector<ByteString>(2, "\x22\x22"));
  const TextureCoverage covered = coverage(library, 0);
  EXPECT_EQ(covered.level, "BUILT.PHD");
  EXPECT_EQ(covered.area, (Tr1PageArea{1, 0, 0, 4, 4}));
  ASSERT_EQ(covered.items.size(), 2u);
  EXPECT_EQ(covered.items[0].item, "D1");
  EXPECT_EQ(covered.items[0].result, "replaced");
  EXPECT_EQ(covered.items[0].pixels, 16);
  EXPECT_EQ(covered.items[0].span, (Tr1PageArea{1, 0, 0, 4, 4}));
  EXPECT_EQ(covered.items[1].item, "D2");
  EXPECT_EQ(covered.items[1].pixels, 1);
  EXPECT_EQ(covered.items[1].span, (Tr1PageArea{1, 3, 3, 1, 1}));
  ASSERT_TRUE(covered.endedAt);
  EXPECT_EQ(covered.endedAt->item, "D3");
  EXPECT_EQ(covered.endedAt->result, "stopped");

  // No item writes over texture 1.
  EXPECT_TRUE(coverage(library, 1).items.empty());
  // D2's block as the level stood before D1 is no longer there once D1 has written: D2 covers nothing.
  const ByteString before = textureEntry("D1.org", rows(0, 0, 4, 4)) +
                            textureEntry("D1.mod", std::vector<ByteString>(4, "\x11\x11\x11\x11")) +
                            textureEntry("D2.org", rows(3, 3, 2, 2)) +
                            textureEntry("D2.mod", std::vector<ByteString>(2, "\x22\x22"));
  const TextureCoverage after = coverage(before, 0);
  ASSERT_EQ(after.items.size(), 1u);
  EXPECT_EQ(after.items[0].item, "D1");
  EXPECT_THROW(coverage(library, 2), authoring::StudioRefusal);
}

}  // namespace
}  // namespace greltix::test
