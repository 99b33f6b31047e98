// SPDX-License-Identifier: MIT
#pragma once
/// A level built in the test with object textures of every kind (opaque,
/// see-through and animated, a triangle, a numbered attribute named by
/// nothing), rooms and meshes that name them, a sprite and coloured faces,
/// and what each texture is expected to be; for the process tests of
/// textures, export --textures and add-texture --object-texture.

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {

struct ExpectedTexture {
  std::int64_t page;
  int x, y, width, height;
  bool triangle;
  std::string attribute;
  std::int64_t roomFaces, meshFaces;
  bool animated;
};

/// Textures 0 (opaque), 1 (see-through, animated), 2 (a triangle), 3 (attribute 2, named by nothing); two
/// rooms and two meshes that name them; a sprite; coloured faces in colours 7 and 200.
inline LevelCounts texturedLevel() {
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

inline const std::vector<ExpectedTexture> kExpected = {
    {0, 16, 32, 64, 8, false, "opaque", 3, 0, true},
    {1, 0, 200, 256, 56, false, "see-through", 1, 1, true},
    {1, 10, 10, 31, 21, true, "opaque", 1, 2, false},
    {0, 100, 100, 4, 4, false, "", 0, 0, false},  // attribute 2: the number
};

inline void writeLevel(const TempDir& dir) {
  BuiltLevel level = buildTr1Level(texturedLevel());
  level.put("Palette", 0, ByteString(3, '\0'));
  dir.writeFile("TEXTURED.PHD", level.bytes);
}

}  // namespace greltix::test
