// SPDX-License-Identifier: MIT
// Which rooms show an object texture, on a level written in the test: a
// room whose own face names it, a room whose face names another texture of
// an animated range that holds it, a room with a static mesh placed in it
// whose face names it; not a mesh no room places, nor a coloured face,
// whose word is a palette index.

#include "authoring/rooms/RoomSelection.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

/// Textures 0 to 5. Room 0 names 0 and 1; room 1 names 2; room 2 names 0
/// and places the mesh that names 3; mesh 1, placed nowhere, names 4 and
/// has a coloured face of colour 5. Textures 1 and 5 are one animated range.
Tr1Level selectionLevel() {
  test::LevelCounts counts;
  for (int t = 0; t < 6; ++t) counts.objectTextureRecords.push_back(test::rectangleTexture(0, 8 * t, 0, 8, 8));
  test::RoomCounts room;
  room.rectangles = 2;
  room.rectangleTextures = {0, 1};
  counts.rooms = {room, room, room};
  counts.rooms[1].rectangles = 1;
  counts.rooms[1].rectangleTextures = {2};
  counts.rooms[2].rectangles = 1;
  counts.rooms[2].rectangleTextures = {0};
  counts.rooms[2].staticMeshRecords = {{.id = 9}};
  counts.meshes = {{.vertices = 1, .texturedTriangles = {3}},
                   {.vertices = 1, .texturedRectangles = {4}, .colouredTriangles = {5}}};
  counts.staticMeshRecords = {{.id = 9, .mesh = 0}, {.id = 10, .mesh = 1}};
  counts.animatedRanges = {{5, 1}};
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return level;
}

TEST(RoomSelection, TheRoomsThatShowATextureDirectlyThroughARangeOrAMesh) {
  const Tr1Level level = selectionLevel();
  const std::vector<std::pair<std::int64_t, std::vector<std::int32_t>>> cases = {
      {0, {0, 2}},  // named by two rooms
      {2, {1}},     // by one
      {5, {0}},     // by no face, but in a range with texture 1, which room 0 names
      {3, {2}},     // by the mesh room 2 places
      {4, {}},      // by a mesh that stands in no room
  };
  for (const auto& [texture, rooms] : cases) EXPECT_EQ(roomsShowing(level, texture), rooms) << texture;
}

TEST(RoomSelection, ATextureIsShownByEveryFaceOfItsRanges) {
  const Tr1Level level = selectionLevel();
  EXPECT_EQ(texturesShowing(level.texturing, 1), (std::set<std::int64_t>{1, 5}));
  EXPECT_EQ(texturesShowing(level.texturing, 2), (std::set<std::int64_t>{2}));
}

}  // namespace
}  // namespace greltix::authoring
