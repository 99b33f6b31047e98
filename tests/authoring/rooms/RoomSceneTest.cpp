// SPDX-License-Identifier: MIT
// The scene of a level's rooms, built from levels written in the test
// (support/Tr1LevelBuilder.h) and held against the conventions of the
// level's space as a person would check them: rooms placed in metres with
// Y up, faces that show their visible side (a floor seen from above faces
// up), texture coordinates on the edges of the texture's pixels, light as
// grey, coloured faces in their palette colour, static meshes placed,
// turned and shared, and what is left out counted.

#include "authoring/rooms/RoomScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using test::LevelCounts;
using test::RoomCounts;

Tr1Level readLevel(const LevelCounts& counts) {
  const Tr1Level level = readTr1Level(test::buildTr1Level(counts).bytes);
  EXPECT_TRUE(level.tr1) << level.reason;
  return level;
}

/// sRGB to linear, written out here from the sRGB standard.
double linear(double srgb) { return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4); }

using Point = std::array<double, 3>;

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Point pointOf(const SceneVertex& vertex) { return {vertex.position[0], vertex.position[1], vertex.position[2]}; }

/// The unit normal of each triangle of the primitive, by the right-hand rule.
std::vector<Point> normals(const ScenePrimitive& primitive) {
  std::vector<Point> out;
  for (std::size_t i = 0; i + 2 < primitive.indices.size(); i += 3) {
    const Point a = pointOf(primitive.vertices[primitive.indices[i]]);
    const Point n = cross(minus(pointOf(primitive.vertices[primitive.indices[i + 1]]), a),
                          minus(pointOf(primitive.vertices[primitive.indices[i + 2]]), a));
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    out.push_back({n[0] / length, n[1] / length, n[2] / length});
  }
  return out;
}

/// A room at x 3072, z -2048 with four floor corners at y 256, 1024 units
/// apart, clockwise seen from above (north-west, north-east, south-east,
/// south-west: the floor is seen from inside the room), lit 0, 4096, 8192
/// and 2048; one rectangle over them textured with texture 0, a triangle
/// with the see-through texture 1 on page 1.
LevelCounts floorRoom() {
  LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 16, 32, 64, 8),
                                 test::triangleTexture(1, {{{10, 10}, {40, 10}, {10, 30}}}, 1)};
  RoomCounts room;
  room.info = {3072, -2048, 256, -768};
  room.vertexRecords = {{0, 256, 1024, 0}, {1024, 256, 1024, 4096}, {1024, 256, 0, 8192}, {0, 256, 0, 2048}};
  room.rectangles = 1;
  room.rectangleTextures = {0};
  room.triangles = 1;
  room.triangleTextures = {1};
  room.faceVertices = {{0, 1, 2, 3}, {0, 1, 2}};
  counts.rooms = {room};
  return counts;
}

const ScenePrimitive* primitiveOf(const RoomScene& scene, std::size_t mesh, SceneMaterial material) {
  for (const ScenePrimitive& primitive : scene.meshes.at(mesh).primitives) {
    if (primitive.material == material) return &primitive;
  }
  return nullptr;
}

TEST(RoomScene, PlacesARoomInMetresWithYUpAndItsFloorFacingUp) {
  const Tr1Level level = readLevel(floorRoom());
  const RoomScene scene = buildRoomScene(level, level.palette, {0});
  ASSERT_EQ(scene.nodes.size(), 1u);
  const SceneNode& node = scene.nodes[0];
  EXPECT_EQ(node.name, "room 0");
  EXPECT_EQ(node.room, 0);
  // x stays, z turns round: 3072 and -2048 units are 3 and 2 metres.
  EXPECT_EQ(node.translation, (std::array<double, 3>{3, 0, 2}));
  ASSERT_TRUE(node.mesh.has_value());
  EXPECT_EQ(scene.pages, (std::vector<std::int64_t>{0, 1}));
  ASSERT_EQ(scene.rooms.size(), 1u);
  EXPECT_EQ(scene.rooms[0].rectangles, 1);
  EXPECT_EQ(scene.rooms[0].triangles, 1);

  const ScenePrimitive* floor = primitiveOf(scene, *node.mesh, {SurfaceKind::Opaque, 0});
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->vertices.size(), 4u);
  ASSERT_EQ(floor->indices.size(), 6u);
  // y 256 (down) is 0.25 metres below; the corners in the level's order.
  const std::vector<std::array<float, 3>> corners = {{0, -0.25F, -1}, {1, -0.25F, -1}, {1, -0.25F, 0}, {0, -0.25F, 0}};
  for (std::size_t k = 0; k < corners.size(); ++k) EXPECT_EQ(floor->vertices[k].position, corners[k]) << k;
  for (const Point& n : normals(*floor)) EXPECT_EQ(n, (Point{0, 1, 0}));
  // Each face with its corners and the texture it names, for a view to tell them apart.
  EXPECT_EQ(floor->faces, (std::vector<SceneFace>{{4, 0}}));

  const ScenePrimitive* triangle = primitiveOf(scene, *node.mesh, {SurfaceKind::SeeThrough, 1});
  ASSERT_NE(triangle, nullptr);
  ASSERT_EQ(triangle->indices.size(), 3u);
  EXPECT_EQ(normals(*triangle), (std::vector<Point>{{0, 1, 0}}));
  EXPECT_EQ(triangle->faces, (std::vector<SceneFace>{{3, 1}}));
}

TEST(RoomScene, TakesTextureCoordinatesFromTheCornersAndLightAsGrey) {
  const Tr1Level level = readLevel(floorRoom());
  const RoomScene scene = buildRoomScene(level, level.palette, {0});
  const ScenePrimitive* floor = primitiveOf(scene, 0, {SurfaceKind::Opaque, 0});
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->vertices.size(), 4u);
  // Corner k of the texture with vertex k of the face: the rectangle from
  // (16, 32), 64 x 8 pixels, from the near edge of its first pixel to the
  // far edge of its last.
  const std::vector<std::array<float, 2>> uvs = {
      {16 / 256.0F, 32 / 256.0F}, {80 / 256.0F, 32 / 256.0F}, {80 / 256.0F, 40 / 256.0F}, {16 / 256.0F, 40 / 256.0F}};
  const std::vector<double> lights = {0, 4096, 8192, 2048};
  for (std::size_t k = 0; k < uvs.size(); ++k) {
    EXPECT_EQ(floor->vertices[k].uv, uvs[k]) << k;
    const double grey = linear(1 - lights[k] / 8192);
    for (const float c : floor->vertices[k].colour) EXPECT_NEAR(c, grey, 1e-6) << k;
  }
  const ScenePrimitive* triangle = primitiveOf(scene, 0, {SurfaceKind::SeeThrough, 1});
  ASSERT_NE(triangle, nullptr);
  EXPECT_EQ(triangle->vertices[2].uv, (std::array<float, 2>{10 / 256.0F, 30 / 256.0F}));
}

/// The floor room, and a static mesh of four vertices with a textured
/// rectangle and a coloured triangle, placed twice with one intensity and
/// once with another.
LevelCounts furnishedRoom() {
  LevelCounts counts = floorRoom();
  counts.meshes = {{.texturedRectangles = {0},
                    .colouredTriangles = {17},
                    .vertexRecords = {{0, 0, 512}, {100, -1024, 0}, {0, 0, 0}, {50, 0, 0}},
                    .faceVertices = {{0, 1, 2, 3}, {2, 1, 0}}}};
  counts.staticMeshRecords = {{.id = 40, .mesh = 0}};
  counts.rooms[0].staticMeshRecords = {{.x = 3584, .y = 256, .z = -1536, .rotation = 16384, .intensity = 0, .id = 40},
                                       {.x = 3072, .y = 0, .z = -2048, .rotation = 0, .intensity = 0, .id = 40},
                                       {.x = 3072, .y = 0, .z = -2048, .rotation = 0, .intensity = 6144, .id = 40}};
  return counts;
}

/// Where a point of a child node lands in its parent: turned about Y, then moved.
Point inParent(const SceneNode& node, const SceneVertex& vertex) {
  const double c = std::cos(node.turn), s = std::sin(node.turn);
  const Point p = pointOf(vertex);
  // Counter-clockwise seen from above (+Y), as for any right-handed turn about Y.
  return {c * p[0] + s * p[2] + node.translation[0], p[1] + node.translation[1],
          -s * p[0] + c * p[2] + node.translation[2]};
}

TEST(RoomScene, PlacesTurnsAndSharesStaticMeshes) {
  const Tr1Level level = readLevel(furnishedRoom());
  const RoomScene scene = buildRoomScene(level, level.palette, {0});
  ASSERT_EQ(scene.nodes.size(), 1u);
  const SceneNode& room = scene.nodes[0];
  ASSERT_EQ(room.children.size(), 3u);
  EXPECT_EQ(scene.rooms[0].staticMeshes, 3);
  const SceneNode& turned = room.children[0];
  EXPECT_EQ(turned.staticMesh, 40);
  EXPECT_EQ(turned.name, "room 0 static mesh 0 (id 40)");
  // From the room's corner: 512 east, 256 down, 512 north.
  EXPECT_EQ(turned.translation, (std::array<double, 3>{0.5, -0.25, -0.5}));
  // The same mesh and intensity once more share the mesh; another intensity has its own.
  ASSERT_TRUE(turned.mesh && room.children[1].mesh && room.children[2].mesh);
  EXPECT_EQ(*turned.mesh, *room.children[1].mesh);
  EXPECT_NE(*turned.mesh, *room.children[2].mesh);
  EXPECT_EQ(scene.meshes.size(), 3u);

  // A quarter turn takes the mesh's north (+z in the level) to east (+x):
  // its vertex 512 units north of its place stands 512 units east of it.
  const ScenePrimitive* rectangle = primitiveOf(scene, *turned.mesh, {SurfaceKind::Opaque, 0});
  ASSERT_NE(rectangle, nullptr);
  const Point north = inParent(turned, rectangle->vertices[0]);
  EXPECT_NEAR(north[0], 0.5 + 0.5, 1e-9);
  EXPECT_NEAR(north[1], -0.25, 1e-9);
  EXPECT_NEAR(north[2], -0.5, 1e-9);
  // Its vertex 1024 units above and 100 east lies 100 units south of it, a metre higher.
  const Point above = inParent(turned, rectangle->vertices[1]);
  EXPECT_NEAR(above[0], 0.5, 1e-9);
  EXPECT_NEAR(above[1], -0.25 + 1, 1e-9);
  EXPECT_NEAR(above[2], -0.5 + 100 / 1024.0, 1e-9);

  // The coloured triangle is palette colour 17 (the builder's palette byte i
  // is i mod 64: 6-bit 51, 52, 53), full light in one mesh and a quarter in the other.
  const std::array<double, 3> colour17 = {51 * 255 / 63.0, 52 * 255 / 63.0, 53 * 255 / 63.0};
  for (const auto& [node, shade] : {std::pair(&turned, 1.0), std::pair(&room.children[2], 0.25)}) {
    const ScenePrimitive* coloured = primitiveOf(scene, *node->mesh, {SurfaceKind::Coloured, 0});
    ASSERT_NE(coloured, nullptr);
    ASSERT_EQ(coloured->vertices.size(), 3u);
    EXPECT_EQ(coloured->faces, (std::vector<SceneFace>{{3, std::nullopt}}));
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR(coloured->vertices[0].colour[c], linear(std::round(colour17[c]) / 255 * shade), 1e-6) << c;
    }
  }
}

struct LeftOutCase {
  const char* name;
  std::function<void(LevelCounts&)> change;
  std::int64_t roomFaces, meshFaces, staticMeshes;
  /// Of the room's rectangle and triangle (3) and the two meshes' (3 each).
  std::size_t triangles;
};

void PrintTo(const LeftOutCase& c, std::ostream* out) { *out << c.name; }

const std::vector<LeftOutCase> kLeftOut = {
    {"NothingMissing", [](LevelCounts&) {}, 0, 0, 0, 9},
    {"ARoomFaceNamingAMissingTexture", [](LevelCounts& c) { c.rooms[0].triangleTextures = {7}; }, 1, 0, 0, 8},
    {"ARoomFaceNamingAMissingVertex",
     [](LevelCounts& c) {
       c.rooms[0].faceVertices[0] = {0, 1, 2, 4};
     },
     1, 0, 0, 7},
    {"ATextureOnAMissingPage", [](LevelCounts& c) { c.objectTextureRecords[1].page = 2; }, 1, 0, 0, 8},
    // Once for the mesh, however often it is placed.
    {"AMeshFaceNamingAMissingVertex",
     [](LevelCounts& c) {
       c.meshes[0].faceVertices[1] = {2, 1, 9};
     },
     0, 1, 0, 7},
    {"APlacedStaticMeshTheTableLacks", [](LevelCounts& c) { c.rooms[0].staticMeshRecords[2].id = 41; }, 0, 0, 1, 6},
    {"AStaticMeshOnAMissingPointer", [](LevelCounts& c) { c.staticMeshRecords[0].mesh = 3; }, 0, 0, 3, 3},
};

class RoomSceneLeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(RoomSceneLeftOut, IsCountedAndTheRestIsKept) {
  LevelCounts counts = furnishedRoom();
  GetParam().change(counts);
  const Tr1Level level = readLevel(counts);
  const RoomScene scene = buildRoomScene(level, level.palette, {0});
  EXPECT_EQ(scene.roomFacesLeftOut, GetParam().roomFaces);
  EXPECT_EQ(scene.meshFacesLeftOut, GetParam().meshFaces);
  EXPECT_EQ(scene.staticMeshesLeftOut, GetParam().staticMeshes);
  ASSERT_EQ(scene.rooms.size(), 1u);
  EXPECT_EQ(scene.rooms[0].rectangles + scene.rooms[0].triangles, 2 - GetParam().roomFaces);
  EXPECT_EQ(scene.rooms[0].staticMeshes, 3 - GetParam().staticMeshes);
  std::size_t triangles = 0;
  for (const SceneMesh& mesh : scene.meshes) {
    for (const ScenePrimitive& primitive : mesh.primitives) {
      triangles += primitive.indices.size() / 3;
      for (const std::uint32_t index : primitive.indices) ASSERT_LT(index, primitive.vertices.size());
      // A face left out is no face of the primitive: the faces' corners are its vertices.
      std::size_t corners = 0;
      for (const SceneFace& face : primitive.faces) corners += face.corners;
      EXPECT_EQ(corners, primitive.vertices.size());
    }
  }
  EXPECT_EQ(triangles, GetParam().triangles);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoomSceneLeftOut, testing::ValuesIn(kLeftOut),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::authoring
