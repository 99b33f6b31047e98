// SPDX-License-Identifier: MIT
// What the level reader finds of a level's rooms for a view of them, on
// levels written in the tests (support/Tr1LevelBuilder.h): every room's
// place, its vertices with their light and the faces over them, the static
// meshes placed in it, the static-mesh table and a mesh's vertices, read
// back where the builder wrote them; indices that name what the level lacks
// are warnings, and a file that is no level has no geometry.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

std::int64_t positionOf(const BuiltLevel& level, const std::string& name, std::size_t delta = 0) {
  return static_cast<std::int64_t>(level.at(name) + delta) + 1;
}

std::string at(const BuiltLevel& level, const std::string& name, std::size_t delta = 0) {
  return std::to_string(positionOf(level, name, delta));
}

/// A level whose palette colour 0 is black, so that a clean one has no warnings.
BuiltLevel built(const LevelCounts& counts) {
  BuiltLevel level = buildTr1Level(counts);
  level.put("Palette", 0, ByteString(3, '\0'));
  return level;
}

/// Two rooms: the first a floor of one rectangle, a triangle and a sprite
/// over five vertices, with two static meshes placed; the second with
/// vertices at the ends of the 16-bit range. A static-mesh table of two
/// entries, a mesh with vertices and both kinds of face.
LevelCounts twoRooms() {
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, 0, 0, 16, 16), triangleTexture(1, {{{0, 0}, {8, 0}, {0, 8}}})};
  counts.spriteTextures = 1;
  RoomCounts first;
  first.info = {3072, -2048, 256, -768};
  first.vertexRecords = {
      {0, 256, 0, 0}, {1024, 256, 0, 4096}, {1024, 256, 1024, 8191}, {0, 256, 1024, 100}, {512, -768, 512, -1}};
  first.rectangles = 1;
  first.triangles = 1;
  first.rectangleTextures = {0};
  first.triangleTextures = {1};
  first.faceVertices = {{0, 1, 2, 3}, {4, 1, 0}};
  first.sprites = 1;
  first.spriteVertices = {4};
  first.staticMeshRecords = {{.x = 3584, .y = 256, .z = -1536, .rotation = 16384, .intensity = 0x1000, .id = 40},
                             {.x = -70000, .y = -1, .z = 70000, .rotation = 0xC000, .intensity = 0, .id = 41}};
  RoomCounts second;
  second.info = {-4096, 8192, 1024, 0};
  second.vertexRecords = {{0, 1024, 0, 0}, {-32768, 32767, 5, 1}};
  second.rectangles = 0;
  second.portals = 0;
  counts.rooms = {first, second};
  counts.meshes = {{.vertices = 0,
                    .normals = -3,
                    .texturedRectangles = {0},
                    .colouredTriangles = {17},
                    .vertexRecords = {{-100, 0, 50}, {100, -200, 50}, {0, 7, -50}},
                    .faceVertices = {{0, 1, 2, 0}, {2, 1, 0}}}};
  counts.meshPointerValues = {0, 0};
  counts.staticMeshRecords = {{.id = 41, .mesh = 1, .flags = 1}, {.id = 40, .mesh = 0}};
  return counts;
}

TEST(Tr1Geometry, ReadsEveryRoomsPlaceVerticesFacesAndStaticMeshes) {
  const BuiltLevel level = built(twoRooms());
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  const Tr1Geometry& g = read.geometry;

  ASSERT_EQ(g.rooms.size(), 2u);
  EXPECT_EQ(g.rooms[0].room, 0);
  EXPECT_EQ(g.rooms[0].info, (Tr1RoomInfo{positionOf(level, "room0.Info"), 3072, -2048, 256, -768}));
  EXPECT_EQ(g.rooms[1].room, 1);
  EXPECT_EQ(g.rooms[1].info, (Tr1RoomInfo{positionOf(level, "room1.Info"), -4096, 8192, 1024, 0}));

  ASSERT_EQ(g.rooms[0].staticMeshes.size(), 2u);
  EXPECT_EQ(g.rooms[0].staticMeshes[0],
            (Tr1RoomStaticMesh{positionOf(level, "room0.StaticMeshes"), 3584, 256, -1536, 16384, 0x1000, 40}));
  EXPECT_EQ(g.rooms[0].staticMeshes[1],
            (Tr1RoomStaticMesh{positionOf(level, "room0.StaticMeshes", 18), -70000, -1, 70000, 0xC000, 0, 41}));
  EXPECT_TRUE(g.rooms[1].staticMeshes.empty());

  ASSERT_EQ(g.staticMeshes.size(), 2u);
  EXPECT_EQ(g.staticMeshes[0], (Tr1StaticMesh{positionOf(level, "StaticMeshes"), 41, 1, 1}));
  EXPECT_EQ(g.staticMeshes[1], (Tr1StaticMesh{positionOf(level, "StaticMeshes", 32), 40, 0, 0}));
  EXPECT_EQ(g.staticMesh(40), &g.staticMeshes[1]);
  EXPECT_EQ(g.staticMesh(7), nullptr);

  const Tr1Texturing& t = read.texturing;
  ASSERT_EQ(t.rooms.size(), 2u);
  const std::vector<Tr1RoomVertex> firstVertices = {{{0, 256, 0}, 0},
                                                    {{1024, 256, 0}, 4096},
                                                    {{1024, 256, 1024}, 8191},
                                                    {{0, 256, 1024}, 100},
                                                    {{512, -768, 512}, -1}};
  EXPECT_EQ(t.rooms[0].vertices, firstVertices);
  EXPECT_EQ(t.rooms[1].vertices, (std::vector<Tr1RoomVertex>{{{0, 1024, 0}, 0}, {{-32768, 32767, 5}, 1}}));
  ASSERT_EQ(t.rooms[0].faces.size(), 2u);
  EXPECT_EQ(t.rooms[0].faces[0].vertices, (std::array<std::uint16_t, 4>{0, 1, 2, 3}));
  EXPECT_EQ(t.rooms[0].faces[1].vertices, (std::array<std::uint16_t, 4>{4, 1, 0, 0}));
  EXPECT_EQ(t.rooms[0].faces[1].position, positionOf(level, "room0.Triangles"));
  ASSERT_EQ(t.rooms[0].sprites.size(), 1u);
  EXPECT_EQ(t.rooms[0].sprites[0].vertex, 4);

  ASSERT_EQ(t.meshes.size(), 1u);
  const Tr1Mesh& mesh = t.meshes[0];
  EXPECT_EQ(mesh.vertices, (std::vector<Tr1Vertex>{{-100, 0, 50}, {100, -200, 50}, {0, 7, -50}}));
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.faces[0].vertices, (std::array<std::uint16_t, 4>{0, 1, 2, 0}));
  EXPECT_TRUE(mesh.faces[1].coloured);
  EXPECT_EQ(mesh.faces[1].vertices, (std::array<std::uint16_t, 4>{2, 1, 0, 0}));
  // 12 bytes of centre, radius and count, 3 vertices, the light count and
  // 3 light values, then the textured rectangle's count and its vertices.
  EXPECT_EQ(mesh.faces[0].position, positionOf(level, "mesh0", 12 + 18 + 2 + 6 + 2));
}

struct IndexCase {
  const char* name;
  std::function<void(LevelCounts&)> change;
  std::function<std::vector<std::string>(const BuiltLevel&)> warnings;
};

void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

const std::vector<IndexCase> kIndexCases = {
    // Index 5 of five vertices: the first one past them.
    {"ARoomRectangleNamingTheVertexCount",
     [](LevelCounts& c) {
       c.rooms[0].faceVertices[0] = {0, 1, 2, 5};
     },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"the room 0 rectangle at position " + at(l, "room0.Rectangles") +
                                       " names vertex 5, but the room has 5 vertices"};
     }},
    // A triangle's three indices alone are its vertices.
    {"ARoomTriangleNamingAMissingVertex",
     [](LevelCounts& c) {
       c.rooms[0].faceVertices[1] = {0, 900, 1, 0};
     },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"the room 0 triangle at position " + at(l, "room0.Triangles") +
                                       " names vertex 900, but the room has 5 vertices"};
     }},
    {"ARoomSpriteOnAMissingVertex", [](LevelCounts& c) { c.rooms[0].spriteVertices = {0xFFFF}; },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"the room 0 sprite at position " + at(l, "room0.Sprites") +
                                       " stands on vertex -1, but the room has 5 vertices"};
     }},
    {"AColouredMeshFaceNamingAMissingVertex",
     [](LevelCounts& c) {
       c.meshes[0].faceVertices[1] = {2, 3, 0, 0};
     },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"the coloured triangle of the mesh at position " + at(l, "mesh0") +
                                       " at position " + at(l, "mesh0", 12 + 18 + 2 + 6 + 2 + 10 + 2 + 2 + 2) +
                                       " names vertex 3, but the mesh has 3 vertices"};
     }},
    {"APlacedStaticMeshTheTableLacks", [](LevelCounts& c) { c.rooms[0].staticMeshRecords[1].id = 42; },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"room 0 static mesh 1 at position " + at(l, "room0.StaticMeshes", 18) +
                                       " is static mesh 42, which the static-mesh table does not hold"};
     }},
    // The table's ids are 32-bit: 0x10028 is no static mesh 40.
    {"AStaticMeshIdBeyondSixteenBits", [](LevelCounts& c) { c.staticMeshRecords[1].id = 0x10028; },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"room 0 static mesh 0 at position " + at(l, "room0.StaticMeshes") +
                                       " is static mesh 40, which the static-mesh table does not hold"};
     }},
    // Index 2 of two mesh pointers: the first one past them.
    {"AStaticMeshNamingTheMeshPointerCount", [](LevelCounts& c) { c.staticMeshRecords[1].mesh = 2; },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"static mesh 1 (id 40) at position " + at(l, "StaticMeshes", 32) +
                                       " names mesh pointer 2, but the level has 2 mesh pointers"};
     }},
};

class Tr1GeometryIndices : public testing::TestWithParam<IndexCase> {};

TEST_P(Tr1GeometryIndices, AnIndexOfSomethingTheLevelLacksIsAWarning) {
  LevelCounts counts = twoRooms();
  GetParam().change(counts);
  const BuiltLevel level = built(counts);
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  EXPECT_EQ(read.warnings, GetParam().warnings(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, Tr1GeometryIndices, testing::ValuesIn(kIndexCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A mesh whose faces run past the mesh data is damaged: it keeps neither
// its faces nor the vertices read before them.
TEST(Tr1Geometry, ADamagedMeshKeepsNoVertices) {
  ByteString mesh = meshBytes({.colouredTriangles = {1, 2}, .vertexRecords = {{1, 2, 3}, {4, 5, 6}}});
  mesh.resize(mesh.size() - 8);
  LevelCounts counts;
  counts.meshData = static_cast<std::uint32_t>(mesh.size() / 2);
  counts.meshPointers = 1;
  BuiltLevel level = built(counts);
  level.put("MeshData", 0, mesh);
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  ASSERT_EQ(read.texturing.meshes.size(), 1u);
  EXPECT_EQ(read.texturing.meshes[0].damage, "its 2 coloured triangles run past the end of the mesh data");
  EXPECT_TRUE(read.texturing.meshes[0].vertices.empty());
}

TEST(Tr1Geometry, AFileThatIsNoTr1LevelHasNone) {
  BuiltLevel level = built(twoRooms());
  level.bytes.resize(level.bytes.size() - 1);
  const Tr1Level read = readTr1Level(level.bytes);
  EXPECT_FALSE(read.tr1);
  EXPECT_TRUE(read.geometry.rooms.empty());
  EXPECT_TRUE(read.geometry.staticMeshes.empty());
}

}  // namespace
}  // namespace greltix::test
