// SPDX-License-Identifier: MIT
// The test-built game holds what its tests count on: each texture's rows
// exactly at its places and nowhere else (found by a plain search of the
// level's bytes), the shared one in several levels at different places, the
// own one in the last level alone; every level a TR1 level whose object
// textures name those rectangles and whose room shows them.

#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "level/Tr1Level.h"

namespace greltix::test {
namespace {

// The 0-based offsets where the texture's rows stand one under the other.
std::vector<std::size_t> placesOf(const ByteString& level, const GameTexture& texture) {
  std::vector<std::size_t> found;
  for (std::size_t at = level.find(texture.row(0)); at != ByteString::npos; at = level.find(texture.row(0), at + 1)) {
    bool whole = true;
    for (int k = 1; k < texture.height && whole; ++k) {
      whole = level.compare(at + static_cast<std::size_t>(256 * k), texture.row(k).size(), texture.row(k)) == 0;
    }
    if (whole) found.push_back(at);
  }
  return found;
}

TEST(TestGameTest, EachTextureStandsExactlyAtItsPlaces) {
  for (const auto& [levels, sharing] : {std::pair<std::size_t, std::size_t>{4, 3}, {6, 6}, {1, 1}}) {
    SCOPED_TRACE(std::to_string(levels) + " levels, " + std::to_string(sharing) + " sharing");
    const TestGame game = makeTestGame(levels, sharing);
    ASSERT_EQ(game.levels.size(), levels);
    EXPECT_EQ(game.names.front(), "LEVEL1.PHD");
    EXPECT_EQ(game.shared.places.size(), sharing);
    std::set<std::tuple<int, int, int>> distinct;
    for (const TexturePlace& place : game.shared.places) distinct.insert({place.page, place.x, place.y});
    EXPECT_EQ(distinct.size(), sharing) << "the shared texture stands at another place in each level";
    for (std::size_t i = 0; i < levels; ++i) {
      SCOPED_TRACE(game.names[i]);
      for (const GameTexture* texture : {&game.shared, &game.own}) {
        std::vector<std::size_t> expected;
        for (const TexturePlace& place : texture->places) {
          if (place.level == i) expected.push_back(TestGame::offsetOf(place, 0, 0));
        }
        EXPECT_EQ(placesOf(game.levels[i], *texture), expected);
      }
      const Tr1Level read = readTr1Level(game.levels[i]);
      ASSERT_TRUE(read.tr1) << read.reason;
      std::vector<std::tuple<std::int64_t, int, int>> named;
      for (const auto& texture : read.texturing.objectTextures) {
        named.emplace_back(texture.page(), texture.corners[0].edgeX(), texture.corners[0].edgeY());
      }
      std::vector<std::tuple<std::int64_t, int, int>> placed;
      for (const GameTexture* texture : {&game.shared, &game.own}) {
        for (const TexturePlace& place : texture->places) {
          if (place.level == i) placed.emplace_back(place.page, place.x, place.y);
        }
      }
      EXPECT_EQ(named, placed);
      ASSERT_EQ(read.texturing.rooms.size(), 1u);
      EXPECT_EQ(read.texturing.rooms[0].faces.size(), placed.size());
    }
    EXPECT_EQ(game.own.places.size(), 1u);
    EXPECT_EQ(game.own.places[0].level, levels - 1);
  }
}

TEST(TestGameTest, APaintedLevelChangesTheTextureAtThatPlaceAlone) {
  const TestGame game = makeTestGame();
  const ByteString painted = game.paintedLevel(game.shared, 1, game.shared.repainted());
  const ByteString& original = game.levels[1];
  ASSERT_EQ(painted.size(), original.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < painted.size(); ++i) changed += painted[i] != original[i] ? 1 : 0;
  EXPECT_EQ(changed, game.shared.pixels.size());
  EXPECT_TRUE(placesOf(painted, game.shared).empty());
}

}  // namespace
}  // namespace greltix::test
