// SPDX-License-Identifier: MIT
// Where two levels differ, by what greltix can change there: the pages, the
// palette's runs, and the other sections, each changed byte counted once,
// wherever it falls among the stretches passed over whole.

#include "authoring/derive/LevelDifferences.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

TEST(LevelDifferences, SortsEachChangedByteByWhereItFalls) {
  const test::BuiltLevel built = test::buildTr1Level({.texturePages = 2});
  const Tr1Level read = readTr1Level(built.bytes);
  ASSERT_TRUE(read.tr1);
  ByteString changed = built.bytes;
  const auto flip = [&](std::size_t offset) { changed[offset] = static_cast<char>(changed[offset] ^ 0x01); };
  // On the pages: the first byte, the last of a 4096-byte stretch, the first
  // after a stretch alike, the last.
  for (const std::size_t offset :
       {std::size_t{8}, std::size_t{4095}, std::size_t{2 * 4096}, std::size_t{8 + 2 * 65536 - 1}}) {
    flip(offset);
  }
  // In the palette: two bytes side by side, and one apart.
  const std::size_t palette = built.at("Palette");
  for (const std::size_t offset : {palette, palette + 1, palette + 767}) flip(offset);
  // In a room, and the level's last byte.
  flip(built.at("room0.Data") + 4);
  flip(built.at("room0.Data") + 6);
  flip(changed.size() - 1);

  const LevelDifferences differences = levelDifferences(built.bytes, changed, read);
  EXPECT_EQ(differences.changedBytes, 10);
  EXPECT_EQ(differences.pageBytes, 4);
  const auto at = [](std::size_t offset) { return static_cast<std::int64_t>(offset) + 1; };
  EXPECT_EQ(differences.palette, (std::vector<ByteRun>{{at(palette), 2}, {at(palette + 767), 1}}));
  ASSERT_EQ(differences.foreign.size(), 2u);
  EXPECT_EQ(differences.foreign[0].first, at(built.at("room0.Data") + 4));
  EXPECT_EQ(differences.foreign[0].last, at(built.at("room0.Data") + 6));
  EXPECT_EQ(differences.foreign[0].bytes, 2);
  EXPECT_EQ(differences.foreign[1].first, at(changed.size() - 1));
  EXPECT_EQ(differences.foreign[1].bytes, 1);
}

TEST(LevelDifferences, LevelsAlikeDifferNowhere) {
  const test::BuiltLevel built = test::buildTr1Level({.texturePages = 3});
  const LevelDifferences differences = levelDifferences(built.bytes, built.bytes, readTr1Level(built.bytes));
  EXPECT_EQ(differences.changedBytes, 0);
  EXPECT_TRUE(differences.palette.empty());
  EXPECT_TRUE(differences.foreign.empty());
}

}  // namespace
}  // namespace greltix::authoring
