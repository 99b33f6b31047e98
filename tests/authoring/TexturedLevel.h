// SPDX-License-Identifier: MIT
#pragma once
/// A Tomb Raider 1 level built in the test with one of each kind of texture
/// use, for the tests of what the tool says of textures (textures, export
/// --textures, add-texture --object-texture, and the units behind them):
/// object textures 0 (opaque), 1 (see-through, animated), 2 (a triangle),
/// 3 (attribute 2, named by nothing); two rooms and two meshes that name
/// them; a sprite; coloured faces in colours 7 and 200; palette colour 0
/// black. What the tool must find in it is written out here by hand.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

inline LevelCounts texturedLevelCounts() {
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, 16, 32, 64, 8), rectangleTexture(1, 0, 200, 256, 56, 1),
                                 triangleTexture(1, {{{10, 10}, {40, 10}, {10, 30}}}),
                                 rectangleTexture(0, 100, 100, 4, 4, 2)};
  counts.spriteTextureRecords = {{.page = 1, .x = 100, .y = 20, .width = 40, .height = 24}};
  RoomCounts first, second;
  first.rectangles = 3;
  first.rectangleTextures = {0, 0, 1};
  first.triangles = 1;
  first.triangleTextures = {2};
  second.rectangles = 1;
  second.rectangleTextures = {0};
  counts.rooms = {first, second};
  const MeshContent shared{.vertices = 3,
                           .normals = 3,
                           .texturedRectangles = {1},
                           .texturedTriangles = {2, 2},
                           .colouredRectangles = {200},
                           .colouredTriangles = {7}};
  counts.meshes = {shared, {.vertices = 1, .normals = -1, .colouredTriangles = {7, 7}}};
  // The first mesh twice: its faces count once.
  counts.meshPointerValues = {0, 0, static_cast<std::uint32_t>(meshBytes(shared).size())};
  counts.animatedRanges = {{1, 0}};
  return counts;
}

inline ByteString texturedLevelBytes() {
  BuiltLevel level = buildTr1Level(texturedLevelCounts());
  level.put("Palette", 0, ByteString(3, '\0'));
  return level.bytes;
}

struct ExpectedTexture {
  std::int64_t page;
  int x, y, width, height;
  bool triangle;
  std::string attribute;  ///< empty: the number 2
  std::int64_t roomFaces, meshFaces;
  bool animated;
};

/// The object textures of the textured level, by index.
inline const std::vector<ExpectedTexture> kTexturedLevelTextures = {
    {0, 16, 32, 64, 8, false, "opaque", 3, 0, true},
    {1, 0, 200, 256, 56, false, "see-through", 1, 1, true},
    {1, 10, 10, 31, 21, true, "opaque", 1, 2, false},
    {0, 100, 100, 4, 4, false, "", 0, 0, false},
};

}  // namespace greltix::test
