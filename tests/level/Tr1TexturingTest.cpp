// SPDX-License-Identifier: MIT
// What the level reader finds of a level's texturing, on levels written in
// the tests (support/Tr1LevelBuilder.h): every table read back field by
// field at the positions the builder wrote it, meshes with normals and with
// light values, shared and stray mesh pointers, damaged meshes that are
// warned about and never read past, faces and ranges that name textures the
// level lacks, and the triangle and sprite size rules.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/Tr1Level.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

using namespace std::string_literals;

// The reader's positions count from 1 while the builder's offsets count from 0, hence the added 1.
// `delta` is a byte offset within the named table, so record 1 of a table of 20-byte records is
// asked for with delta 20.
std::int64_t positionOf(const BuiltLevel& level, const std::string& name, std::size_t delta = 0) {
  return static_cast<std::int64_t>(level.at(name) + delta) + 1;
}

/// A level whose palette colour 0 is black, so that a clean one has no warnings.
BuiltLevel built(const LevelCounts& counts) {
  BuiltLevel level = buildTr1Level(counts);
  // Overwrites bytes of the finished level, so it has to come after the build. The tests compare
  // the whole warning list, and a palette warning would otherwise sit in each of them.
  level.put("Palette", 0, ByteString(3, '\0'));
  return level;
}

/// Three object textures (an opaque rectangle, a see-through one, a
/// triangle), a sprite texture and a sequence of it, a room whose faces and
/// sprite name them, a mesh with normals and one with light values, and an
/// animated range.
LevelCounts everyTable() {
  LevelCounts counts;
  // The arguments are page, x, y, width and height, with an optional attribute where 1 means
  // see-through. The indices given here, 0 to 2, are what the faces, meshes and animated range
  // below refer to, so adding or reordering records changes what those names mean.
  counts.objectTextureRecords = {rectangleTexture(0, 16, 32, 64, 8), rectangleTexture(1, 0, 200, 256, 56, 1),
                                 triangleTexture(1, {{{10, 10}, {40, 10}, {10, 30}}})};
  counts.spriteTextureRecords = {{.page = 1, .x = 100, .y = 20, .width = 40, .height = 24}};
  counts.spriteSequenceRecords = {{.object = 170, .count = 1, .first = 0}};
  RoomCounts room;
  room.rectangles = 2;
  room.triangles = 1;
  room.sprites = 1;
  room.rectangleTextures = {1, 0x8000 | 1};  // the top bit is no part of the index
  room.triangleTextures = {2};
  room.spriteTextures = {0};
  counts.rooms = {room};
  // A positive normal count is followed by normals of 6 bytes, a negative one by that many light
  // values of 2 bytes. The two meshes cover both signs, and between them all four face lists:
  // textured and coloured, rectangles and triangles.
  counts.meshes = {{.vertices = 3, .normals = 3, .texturedRectangles = {0}, .texturedTriangles = {2, 2}},
                   {.vertices = 2,
                    .normals = -2,
                    .texturedRectangles = {},
                    .texturedTriangles = {},
                    .colouredRectangles = {0x1234},  // palette index: the low 8 bits
                    .colouredTriangles = {7}}};
  counts.animatedRanges = {{0, 2}};
  return counts;
}

TEST(Tr1Texturing, ReadsEveryTableWhereTheLevelHoldsIt) {
  const BuiltLevel level = built(everyTable());
  const Tr1Level read = readTr1Level(level.bytes);
  // Stops the test with the reader's own reason, since the tables of a level that was not
  // recognised are empty and the indexing below would run out of range.
  ASSERT_TRUE(read.tr1) << read.reason;
  // The fixture has to be free of warnings here, because the naming cases further down change one
  // thing in it and expect no warnings but those of that change.
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  const Tr1Texturing& t = read.texturing;

  ASSERT_EQ(t.objectTextures.size(), 3u);
  EXPECT_EQ(t.objectTextures[0].position, positionOf(level, "ObjectTextures"));
  EXPECT_EQ(t.objectTextures[0].area(), (Tr1PageArea{0, 16, 32, 64, 8}));
  EXPECT_FALSE(t.objectTextures[0].triangle());
  EXPECT_FALSE(t.objectTextures[0].seeThrough());
  // Corner 2 is the far corner: x 16 and width 64 make the last pixel 16 + 64 - 1 = 79, y 32 and
  // height 8 make it 39. The 255 before each pixel is its fraction byte and marks the far edge.
  EXPECT_EQ(t.objectTextures[0].corners[2], (Tr1Corner{255, 79, 255, 39}));
  // An object texture record takes 20 bytes, so the second starts 20 bytes into the table.
  EXPECT_EQ(t.objectTextures[1].position, positionOf(level, "ObjectTextures", 20));
  EXPECT_EQ(t.objectTextures[1].area(), (Tr1PageArea{1, 0, 200, 256, 56}));
  EXPECT_TRUE(t.objectTextures[1].seeThrough());
  EXPECT_TRUE(t.objectTextures[2].triangle());
  // Corner pixels are counted inclusively: x runs from 10 to 40, which is 31 pixels, and y from 10
  // to 30, which is 21.
  EXPECT_EQ(t.objectTextures[2].area(), (Tr1PageArea{1, 10, 10, 31, 21}));

  ASSERT_EQ(t.spriteTextures.size(), 1u);
  EXPECT_EQ(t.spriteTextures[0].position, positionOf(level, "SpriteTextures"));
  // The size is stored as 256ths of a pixel with 255 added, here 10495. Dividing by 256 and
  // rounding down gives back the 40 that `area()` reports.
  EXPECT_EQ(t.spriteTextures[0].widthValue, 40 * 256 + 255);
  EXPECT_EQ(t.spriteTextures[0].area(), (Tr1PageArea{1, 100, 20, 40, 24}));
  ASSERT_EQ(t.spriteSequences.size(), 1u);
  EXPECT_EQ(t.spriteSequences[0].object, 170);
  EXPECT_EQ(t.spriteSequences[0].count(), 1);
  EXPECT_EQ(t.spriteSequences[0].first, 0);

  ASSERT_EQ(t.rooms.size(), 1u);
  const Tr1RoomSurfaces& room = t.rooms[0];
  ASSERT_EQ(room.faces.size(), 3u);
  EXPECT_EQ(room.faces[0].position, positionOf(level, "room0.Rectangles"));
  EXPECT_EQ(room.faces[0].shape, Tr1FaceShape::Rectangle);
  EXPECT_EQ(room.faces[0].objectTexture(), 1);
  // A rectangle is four vertex indices and a texture word, 10 bytes in all, so the second one
  // begins 10 bytes after the first.
  EXPECT_EQ(room.faces[1].position, positionOf(level, "room0.Rectangles", 10));
  // `texture` keeps the word as the file holds it, while `objectTexture()` leaves out the top bit:
  // 0x8001 gives index 1.
  EXPECT_EQ(room.faces[1].texture, 0x8001);
  EXPECT_EQ(room.faces[1].objectTexture(), 1);
  EXPECT_EQ(room.faces[2].position, positionOf(level, "room0.Triangles"));
  EXPECT_EQ(room.faces[2].shape, Tr1FaceShape::Triangle);
  EXPECT_EQ(room.faces[2].objectTexture(), 2);
  ASSERT_EQ(room.sprites.size(), 1u);
  EXPECT_EQ(room.sprites[0].position, positionOf(level, "room0.Sprites"));
  EXPECT_EQ(room.sprites[0].texture, 0);

  ASSERT_EQ(t.meshes.size(), 2u);
  const Tr1Mesh& normals = t.meshes[0];
  EXPECT_EQ(normals.position, positionOf(level, "mesh0"));
  EXPECT_EQ(normals.offset, 0);
  EXPECT_FALSE(normals.damaged());
  EXPECT_FALSE(normals.hasLights());
  // In file order: 12 bytes of head, 3 vertices of 6 bytes, the normal count, 3 normals of 6
  // bytes, then four face lists, each a 2-byte count and its faces. One textured rectangle takes
  // 10 bytes, two textured triangles take 8 each, and both coloured lists are empty, for 84 bytes
  // in total.
  EXPECT_EQ(normals.length, 12 + 18 + 2 + 18 + 2 + 10 + 2 + 16 + 2 + 2);
  ASSERT_EQ(normals.faces.size(), 3u);
  // The first face lies past the head, the vertices, the normals and two counts: 12 + 18 + 2 + 18
  // + 2 = 52 bytes into the mesh.
  EXPECT_EQ(normals.faces[0].position, positionOf(level, "mesh0", 12 + 18 + 2 + 18 + 2));
  EXPECT_EQ(normals.faces[0].objectTexture(), 0);
  EXPECT_EQ(normals.faces[1].shape, Tr1FaceShape::Triangle);
  EXPECT_EQ(normals.faces[2].objectTexture(), 2);
  const Tr1Mesh& lights = t.meshes[1];
  EXPECT_EQ(lights.position, positionOf(level, "mesh1"));
  // The builder lays meshes end to end, so the second one's offset in the mesh data equals the
  // first one's length. `offset` counts from 0 at the start of the mesh data, unlike `position`,
  // which counts from 1 in the file.
  EXPECT_EQ(lights.offset, normals.length);
  EXPECT_TRUE(lights.hasLights());
  // The sign is kept as stored, since it is what tells light values from normals; the number of
  // light values is its magnitude.
  EXPECT_EQ(lights.normalCount, -2);
  ASSERT_EQ(lights.faces.size(), 2u);
  EXPECT_TRUE(lights.faces[0].coloured);
  EXPECT_EQ(lights.faces[0].shape, Tr1FaceShape::Rectangle);
  // For a coloured face the same word is a palette index, of which the low 8 bits count: 0x1234
  // gives 0x34.
  EXPECT_EQ(lights.faces[0].paletteIndex(), 0x34);
  // 2 vertices take 12 bytes and 2 light values 4. After them come the counts of the two empty
  // textured lists and of the coloured rectangles, which puts the first face 36 bytes into the
  // mesh.
  EXPECT_EQ(lights.faces[0].position, positionOf(level, "mesh1", 12 + 12 + 2 + 4 + 2 + 2 + 2));
  EXPECT_EQ(lights.faces[1].paletteIndex(), 7);
  EXPECT_EQ(lights.faces[1].shape, Tr1FaceShape::Triangle);

  ASSERT_EQ(t.animatedRanges.size(), 1u);
  // The table opens with a 2-byte number of ranges, so the first range, which starts with its own
  // count word, is 2 bytes in.
  EXPECT_EQ(t.animatedRanges[0].position, positionOf(level, "AnimatedTextures", 2));
  EXPECT_EQ(t.animatedRanges[0].textures, (std::vector<std::uint16_t>{0, 2}));
}

TEST(Tr1Texturing, AMeshSharedByPointersIsReadOnceAndAStrayPointerReachesNone) {
  LevelCounts counts = everyTable();
  // The first mesh's size is the offset at which the second begins, because the meshes follow each
  // other without a gap.
  const std::uint32_t second = static_cast<std::uint32_t>(meshBytes(counts.meshes[0]).size());
  // Replaces the pointers the builder would write itself. Pointers 0 and 2 reach the second mesh,
  // pointer 1 the first, and 4000 lies beyond all mesh data.
  counts.meshPointerValues = {second, 0, second, 4000};
  const BuiltLevel level = built(counts);
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  const auto& meshes = read.texturing.meshes;
  ASSERT_EQ(meshes.size(), 2u);
  // Meshes are listed in the order in which pointers first reach them, not by their place in the
  // data, so the one at the higher offset comes first.
  EXPECT_EQ(meshes[0].offset, second);
  // Each mesh records the indices of the pointers that lead to it. Code that relates pointers to
  // meshes has to go through this list, as the two tables differ in length here: four pointers,
  // two meshes.
  EXPECT_EQ(meshes[0].pointers, (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(meshes[1].offset, 0);
  EXPECT_EQ(meshes[1].pointers, (std::vector<std::int64_t>{1}));
  // Each pointer takes 4 bytes, so pointer 3 is found at delta 12. The stray pointer gives this
  // one warning and no mesh, and the level still counts as readable.
  EXPECT_EQ(read.warnings, std::vector<std::string>{
                               "mesh pointer 3 at position " + std::to_string(positionOf(level, "MeshPointers", 12)) +
                               " points at byte 4000, beyond the " +
                               std::to_string(second + meshBytes(counts.meshes[1]).size()) + " bytes of mesh data"});
}

// One way of damaging a mesh. The test serialises `mesh`, drops `cut` bytes from the end, applies
// `change`, and then puts `lead` bytes in front, so offsets used in `change` count from the start
// of the mesh whatever the lead is.
struct MeshDamage {
  const char* name;
  MeshContent mesh;
  /// Bytes of the built mesh to drop from its end, and to overwrite from its start.
  std::size_t cut;
  std::function<void(ByteString&)> change;
  // The exact wording expected, both in the mesh's `damage` and as the tail of its warning.
  std::string why;
  /// Bytes of the mesh data before the mesh, which its pointer passes over.
  std::size_t lead;
};

// GoogleTest finds this by overload and prints the label in failure messages. Without it the
// parameter would be dumped as raw bytes.
void PrintTo(const MeshDamage& c, std::ostream* out) { *out << c.name; }

// Offsets follow from an empty mesh being 22 bytes: a 12-byte head, whose last two bytes are the
// vertex count, and five 2-byte counts. Bytes FD FF at offset 10 therefore read as a vertex count
// of -3. The 400 vertices need 2400 bytes but get 60. Three coloured triangles need 24 bytes, and
// cutting 10 leaves 14. A cut of 22 - 15 keeps the head, the normal count and one byte of the next
// count.
const std::vector<MeshDamage> kMeshDamage = {
    {"ANegativeVertexCount",
     {.vertices = 1},
     0,
     [](ByteString& m) { m.replace(10, 2, "\xFD\xFF"s); },
     "its vertex count is -3",
     0},
    {"VerticesPastTheEnd",
     {.vertices = 400},
     0,
     [](ByteString& m) { m.resize(12 + 6 * 10); },
     "its 400 vertices run past the end of the mesh data",
     0},
    {"LightValuesPastTheEnd",
     {.vertices = 0, .normals = -2000},
     0,
     [](ByteString& m) { m.resize(40); },
     "its 2000 light values run past the end of the mesh data",
     0},
    {"ANegativeFaceCount",
     {.texturedTriangles = {1}},
     0,
     [](ByteString& m) { m.replace(12 + 2, 2, "\xFF\xFF"s); },
     "its textured rectangle count is -1",
     0},
    {"ColouredTrianglesPastTheEnd",
     {.colouredTriangles = {1, 2, 3}},
     10,
     [](ByteString&) {},
     "its 3 coloured triangles run past the end of the mesh data",
     0},
    {"CutBeforeTheLastCount", {}, 2, [](ByteString&) {}, "the mesh data end before its coloured triangle count", 0},
    {"CutInsideTheCentre", {}, 20, [](ByteString&) {}, "the mesh data end inside its first 12 bytes", 0},
    // The data end one byte into the count: the byte after them (the mesh
    // pointer count's) is no part of it.
    {"CutInsideACount", {}, 22 - 15, [](ByteString&) {}, "the mesh data end before its textured rectangle count", 1},
    // 8 of the face's 10 bytes: its texture word is missing.
    {"AFaceCutBeforeItsTextureWord",
     {.texturedRectangles = {1}},
     2 + 2 + 2 + 2,
     [](ByteString&) {},
     "its 1 textured rectangle runs past the end of the mesh data",
     0},
};

class Tr1DamagedMesh : public testing::TestWithParam<MeshDamage> {};

// The mesh is the whole of the mesh data, so a count that overruns it would
// read the mesh pointers next: it must not, and the mesh gives no faces.
TEST_P(Tr1DamagedMesh, IsAWarningAndGivesNoFaces) {
  const std::size_t lead = GetParam().lead;
  ByteString mesh = meshBytes(GetParam().mesh);
  // A row's `cut` must not exceed the size of its built mesh, as the subtraction is unsigned and
  // would wrap round to a huge length.
  mesh.resize(mesh.size() - GetParam().cut);
  GetParam().change(mesh);
  mesh.insert(0, lead, '\0');
  // The level counts mesh data in 16-bit words, so an odd length gets a filler byte, which the
  // reader then sees as data. A row that ends inside a word has to avoid that filler: the 15 bytes
  // of `CutInsideACount` and its lead of 1 make 16, and the file's next table follows directly.
  if (mesh.size() % 2 != 0) mesh += '\0';
  LevelCounts counts;
  // Gives the texture indices named in the damage table something to refer to, so that a warning
  // about a missing texture cannot mix with the one under test.
  counts.objectTextures = 4;
  counts.meshData = static_cast<std::uint32_t>(mesh.size() / 2);
  counts.meshPointerValues = {static_cast<std::uint32_t>(lead)};
  BuiltLevel level = built(counts);
  // The build only set the size of the mesh data; the damaged bytes go in afterwards. Both sizes
  // have to agree, or the write would miss the intended end of the data.
  level.put("MeshData", 0, mesh);
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  ASSERT_EQ(read.texturing.meshes.size(), 1u);
  const Tr1Mesh& damaged = read.texturing.meshes[0];
  EXPECT_EQ(damaged.damage, GetParam().why);
  EXPECT_TRUE(damaged.faces.empty());
  // With positions counted from 1, the right side is the position just after the last byte of mesh
  // data. The reported extent may reach up to it but not past it, so that nobody using `position`
  // and `length` touches the mesh pointers.
  EXPECT_LE(damaged.position + damaged.length, positionOf(level, "MeshData") + static_cast<std::int64_t>(mesh.size()));
  const std::string pointer = "mesh pointer 0 at position " + std::to_string(positionOf(level, "MeshPointers"));
  std::vector<std::string> warnings;
  // An odd pointer is reported but still followed, so a lead of 1 gives two warnings. Their order
  // matters, as the lists are compared element by element.
  if (lead % 2 != 0) warnings.push_back(pointer + " is odd (" + std::to_string(lead) + ")");
  warnings.push_back(pointer + " points at a mesh (position " + std::to_string(positionOf(level, "MeshData", lead)) +
                     ") that cannot be read: " + GetParam().why);
  EXPECT_EQ(read.warnings, warnings);
}

// The label becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Meshes, Tr1DamagedMesh, testing::ValuesIn(kMeshDamage),
                         [](const auto& test) { return std::string(test.param.name); });

struct NamingCase {
  const char* name;
  std::function<void(LevelCounts&)> change;
  // A function and not a list, because the texts quote file positions that are known only once the
  // changed level has been built.
  std::function<std::vector<std::string>(const BuiltLevel&)> warnings;
};

void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.name; }

std::string at(const BuiltLevel& level, const std::string& name, std::size_t delta = 0) {
  return std::to_string(positionOf(level, name, delta));
}

const std::vector<NamingCase> kNamingCases = {
    {"RoomFacesNamingMissingTextures",
     [](LevelCounts& c) {
       c.rooms[0].rectangleTextures = {1, 3};
       c.rooms[0].triangleTextures = {9};
     },
     [](const BuiltLevel& l) {
       // Textures 0 to 2 exist, so the second rectangle, 10 bytes in, is the first offender. It is
       // written out in full, and the triangle naming texture 9 is only counted in "1 more like
       // it": one line per room, whatever the shape of the faces.
       return std::vector<std::string>{"the room 0 rectangle at position " + at(l, "room0.Rectangles", 10) +
                                       " names object texture 3, but the level has 3 object textures (and 1 more "
                                       "like it)"};
     }},
    {"AMeshFaceNamingAMissingTexture",
     [](LevelCounts& c) {
       // 0x7FFF is the largest index a face can name, the top bit being left out of it.
       c.meshes[0].texturedTriangles = {2, 0x7FFF};
     },
     [](const BuiltLevel& l) {
       // Adds the first triangle's 8 bytes to the start of the triangle list, 64 bytes into the
       // mesh, so the position quoted is that of the second triangle, 72 bytes in.
       return std::vector<std::string>{"the textured triangle of the mesh at position " + at(l, "mesh0") +
                                       " at position " + at(l, "mesh0", 12 + 18 + 2 + 18 + 2 + 10 + 2 + 8) +
                                       " names object texture 32767, but the level has 3 object textures"};
     }},
    // A coloured face names a palette index, which every value is.
    {"ColouredFacesNameNoTexture", [](LevelCounts& c) { c.meshes[1].colouredRectangles = {0xFFFF}; },
     [](const BuiltLevel&) { return std::vector<std::string>{}; }},
    {"AnAttributeNeitherOpaqueNorSeeThrough", [](LevelCounts& c) { c.objectTextureRecords[2].attribute = 2; },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"object texture 2 at position " + at(l, "ObjectTextures", 40) +
                                       " has attribute 2, neither 0 (opaque) nor 1 (see-through)"};
     }},
    {"ARoomSpriteNamingAMissingSpriteTexture", [](LevelCounts& c) { c.rooms[0].spriteTextures = {1}; },
     [](const BuiltLevel& l) {
       return std::vector<std::string>{"the room 0 sprite at position " + at(l, "room0.Sprites") +
                                       " names sprite texture 1, but the level has 1 sprite texture"};
     }},
    {"ASequenceRunningPastTheSpriteTextures", [](LevelCounts& c) { c.spriteSequenceRecords[0].count = 3; },
     [](const BuiltLevel& l) {
       // The last texture named is first + count - 1, here 0 + 3 - 1 = 2, while index 0 is the
       // only one present.
       return std::vector<std::string>{"sprite sequence 0 at position " + at(l, "SpriteSequences") +
                                       " names sprite textures 0 to 2, but the level has 1 sprite texture"};
     }},
    // The first index past the last texture.
    {"AnAnimatedRangeNamingTheTextureCount",
     [](LevelCounts& c) {
       c.animatedRanges = {{0, 3}};
     },
     [](const BuiltLevel& l) {
       // The position quoted is that of the range, at its count word, not that of the offending
       // index inside it.
       return std::vector<std::string>{"animated texture range 0 at position " + at(l, "AnimatedTextures", 2) +
                                       " names object texture 3, but the level has 3 object textures"};
     }},
    {"AnAnimatedRangeNamingAMissingTexture",
     [](LevelCounts& c) {
       c.animatedRanges = {{0, 1}, {2, 5}};
     },
     [](const BuiltLevel& l) {
       // Range 0 starts at 2 and takes 6 bytes, a count word and two indices, so range 1 starts at
       // 8. Its index 2 is valid and only 5 is reported.
       return std::vector<std::string>{"animated texture range 1 at position " + at(l, "AnimatedTextures", 8) +
                                       " names object texture 5, but the level has 3 object textures"};
     }},
};

class Tr1TexturingNames : public testing::TestWithParam<NamingCase> {};

TEST_P(Tr1TexturingNames, ANameOfSomethingTheLevelLacksIsAWarning) {
  LevelCounts counts = everyTable();
  // The change is made to the description before the build, so table sizes and positions stay
  // consistent and the bad name is the one thing wrong with the level.
  GetParam().change(counts);
  const BuiltLevel level = built(counts);
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  // Compares the complete list, which also shows that one bad name does not set off warnings about
  // other tables.
  EXPECT_EQ(read.warnings, GetParam().warnings(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, Tr1TexturingNames, testing::ValuesIn(kNamingCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Tr1Texturing, OnlyAnAllZeroFourthCornerMakesATriangle) {
  ObjectTextureRecord cornerAtTheOrigin = rectangleTexture(0, 0, 0, 8, 8);
  // Corners 0 and 2 already span the 8 by 8 pixels, so moving the fourth corner leaves the area as
  // it was. What is tested is that all four bytes have to be 0, not just the two pixel bytes.
  cornerAtTheOrigin.corners[3] = {1, 0, 255, 0};  // pixel (0, 0), but its fraction bytes are not 0
  ObjectTextureRecord triangle = triangleTexture(0, {{{200, 5}, {250, 90}, {220, 40}}});
  LevelCounts counts;
  counts.objectTextureRecords = {cornerAtTheOrigin, triangle};
  counts.rooms[0].rectangleTextures = {0};
  const Tr1Level read = readTr1Level(built(counts).bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  ASSERT_EQ(read.texturing.objectTextures.size(), 2u);
  EXPECT_FALSE(read.texturing.objectTextures[0].triangle());
  EXPECT_EQ(read.texturing.objectTextures[0].area(), (Tr1PageArea{0, 0, 0, 8, 8}));
  EXPECT_TRUE(read.texturing.objectTextures[1].triangle());
  // The fourth corner, at (0, 0), is no part of the triangle's rectangle.
  EXPECT_EQ(read.texturing.objectTextures[1].area(), (Tr1PageArea{0, 200, 5, 51, 86}));
}

// As texture coordinates the corners cover the texture's rectangle
// exactly: the near edge of the first pixel to the far edge of the last.
TEST(Tr1Texturing, ACornerIsTheEdgeOfItsPixelThatItsFractionByteNames) {
  LevelCounts counts;
  counts.objectTextureRecords = {rectangleTexture(0, 16, 32, 64, 8), rectangleTexture(1, 0, 0, 256, 256)};
  const Tr1Level read = readTr1Level(built(counts).bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  ASSERT_EQ(read.texturing.objectTextures.size(), 2u);
  const auto& corners = read.texturing.objectTextures[0].corners;
  EXPECT_EQ(corners[0].u(), 16.0 / 256);
  EXPECT_EQ(corners[0].v(), 32.0 / 256);
  // The last pixel is 79 and its fraction byte names the far edge, 79 + 1 = 80. Multiples of 1/256
  // are exact in binary floating point, which is why plain equality works here.
  EXPECT_EQ(corners[2].u(), 80.0 / 256);
  EXPECT_EQ(corners[2].v(), 40.0 / 256);
  const auto& whole = read.texturing.objectTextures[1].corners;
  EXPECT_EQ(whole[0].u(), 0.0);
  // A pixel byte goes no higher than 255, so the far edge is what lets a texture as wide as the
  // page reach exactly 1.
  EXPECT_EQ(whole[2].u(), 1.0);
  EXPECT_EQ(whole[2].v(), 1.0);

  // Shipped levels hold 1 and 255; any other byte is the nearer of the two.
  const std::pair<std::uint8_t, int> fractions[] = {{1, 0}, {0, 0}, {127, 0}, {128, 1}, {255, 1}};
  for (const auto& [fraction, edge] : fractions) {
    const Tr1Corner corner{fraction, 10, fraction, 20};
    // The fraction is printed as an int, since a `uint8_t` would come out as a character.
    EXPECT_EQ(corner.edgeX(), 10 + edge) << int{fraction};
    EXPECT_EQ(corner.edgeY(), 20 + edge) << int{fraction};
  }
}

TEST(Tr1Texturing, ASpriteSizeIsItsValueOver256RoundedDown) {
  LevelCounts counts;
  counts.spriteTextures = 1;
  BuiltLevel level = built(counts);
  // Written as raw bytes because the record helper can only produce whole pixels plus 255. Width
  // and height are little-endian words 4 bytes into the record. The `s` suffix matters: it keeps
  // the zero bytes inside the literal.
  level.put("SpriteTextures", 4, "\xFF\x00\x00\x02"s);  // 255: no whole pixel; 512: 2 pixels
  const Tr1Level read = readTr1Level(level.bytes);
  ASSERT_TRUE(read.tr1) << read.reason;
  ASSERT_EQ(read.texturing.spriteTextures.size(), 1u);
  // 255 / 256 rounds down to 0, and a size of 0 is reported as it is, not raised to 1.
  EXPECT_EQ(read.texturing.spriteTextures[0].width(), 0);
  EXPECT_EQ(read.texturing.spriteTextures[0].height(), 2);
}

TEST(Tr1Texturing, AFileThatIsNoTr1LevelHasNone) {
  BuiltLevel level = built(everyTable());
  // The same level reads without a warning when whole, so the missing last byte is the only reason
  // for the refusal.
  level.bytes.resize(level.bytes.size() - 1);
  const Tr1Level read = readTr1Level(level.bytes);
  EXPECT_FALSE(read.tr1);
  // Tables that lie well before the cut are complete in the file, yet nothing of them is handed
  // out: a refused level leaves the texturing empty.
  EXPECT_TRUE(read.texturing.objectTextures.empty());
  EXPECT_TRUE(read.texturing.meshes.empty());
  EXPECT_TRUE(read.texturing.rooms.empty());
}

}  // namespace
}  // namespace greltix::test
