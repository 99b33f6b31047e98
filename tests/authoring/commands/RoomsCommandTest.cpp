// SPDX-License-Identifier: MIT
// greltix-lib rooms as a user runs it, on the sample and on a level built in
// the test: the assets pass the Khronos glTF validator with no error and no
// warning, and read back (support/GltfReader.h) they hold every face of the
// rooms asked for, by texture, and each page's image is the page; with
// --library the images are those of the level the run leaves and nothing
// else changes; the report in both forms; the asset on standard output;
// the refusals of words, rooms and textures the level lacks, and of outputs
// that would replace what is no earlier asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "level/Tr1Level.h"
#include "support/GltfReader.h"
#include "support/JsonValue.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

// The validator script and its node_modules sit together here. The path starts at the source tree
// because validates() runs Node.js inside a temporary directory, where a path relative to the
// tests would lead nowhere.
const std::filesystem::path kBrowserTests = std::filesystem::path(GRELTIX_SOURCE_DIR) / "tests" / "browser";

/// The Khronos glTF validator on the assets, in the test's directory: it
/// must find no error and no warning in any of them.
testing::AssertionResult validates(const TempDir& dir, const std::vector<std::string>& assets) {
  // An absent Node.js or validator package is a failure and not a skip, so a machine without them
  // cannot pass these tests unnoticed. The message names what to install.
  if (std::string(GRELTIX_NODE).empty())
    return testing::AssertionFailure() << "Node.js was not found at configure time";
  if (!std::filesystem::exists(kBrowserTests / "node_modules" / "gltf-validator")) {
    return testing::AssertionFailure() << "the validator is not installed: run npm ci in " << kBrowserTests;
  }
  ProcessRequest request;
  request.program = GRELTIX_NODE;
  request.arguments = {(kBrowserTests / "validate-gltf.js").string()};
  // The asset names go on as they are, relative to the test's directory, which is why the working
  // directory below has to be dir. One Node.js process checks the whole list, within 60 seconds.
  request.arguments.insert(request.arguments.end(), assets.begin(), assets.end());
  request.workingDirectory = dir.path();
  request.timeout = std::chrono::milliseconds(60000);
  const ProcessResult result = runProcess(request);
  if (result.exitStatus != 0) {
    // Both streams go into the message, so the validator's findings show up in the test log
    // whichever of the two the script prints them on.
    return testing::AssertionFailure() << "the validator says:\n" << result.standardOutput << result.standardError;
  }
  return testing::AssertionSuccess() << result.standardOutput;
}

/// The reader's object textures with their corners' coordinates as the
/// layout sheet gives them: the pixel, and 1 more on its far edge.
std::vector<TextureCorners> cornersOf(const Tr1Level& level) {
  std::vector<TextureCorners> textures;
  for (const Tr1ObjectTexture& record : level.texturing.objectTextures) {
    TextureCorners& texture = textures.emplace_back();
    texture.page = record.page();
    for (const Tr1Corner& c : record.corners) {
      // A fraction of 255 marks a corner on the far edge of its last pixel. x = 63 with fraction
      // 255 gives 64 / 256 = 0.25, while x = 16 with another fraction gives 16 / 256 = 0.0625.
      // Dividing by 256 is exact in float, so the step adds no rounding of its own to the
      // coordinates.
      texture.corners.emplace_back(static_cast<float>(c.x + (c.xFraction == 255 ? 1 : 0)) / 256,
                                   static_cast<float>(c.y + (c.yFraction == 255 ? 1 : 0)) / 256);
    }
  }
  return textures;
}

/// What the rooms' faces make: two triangles a rectangle, one a triangle, by texture; and their corners.
struct Expected {
  // Keyed by object texture. A texture that no face uses has no entry, so comparing whole maps
  // also catches an asset that shows a texture it should not.
  std::map<std::int64_t, int> triangles;
  std::int64_t vertices = 0;
};

// Counts room faces as the reader lists them and leaves static meshes out, so it suits the sample
// levels; the furnished level's numbers are written out by hand in its test. A room index past the
// end throws from at().
Expected expectedOf(const Tr1Level& level, const std::vector<std::size_t>& rooms) {
  Expected expected;
  for (const std::size_t room : rooms) {
    for (const Tr1Face& face : level.texturing.rooms.at(room).faces) {
      expected.triangles[face.objectTexture()] += face.shape == Tr1FaceShape::Rectangle ? 2 : 1;
      // Corners are added face by face, since the asset shares no vertex between faces. The 22
      // rectangles and 1 triangle of sample room 0 make 22 * 4 + 3 = 91 vertices and 22 * 2 + 1 =
      // 45 triangles.
      expected.vertices += face.vertexCount();
    }
  }
  return expected;
}

// Follows each primitive's POSITION attribute to its accessor and sums the counts. It walks meshes
// and not nodes, so a mesh placed by several nodes counts once.
std::int64_t vertexCount(const GltfAsset& asset) {
  std::int64_t vertices = 0;
  for (const JsonValue& mesh : asset.json["meshes"].array()) {
    for (const JsonValue& primitive : mesh["primitives"].array()) {
      vertices +=
          asset.json["accessors"][static_cast<std::size_t>(primitive["attributes"]["POSITION"].integer())]["count"]
              .integer();
    }
  }
  return vertices;
}

/// Each image is the page its name gives, the page's bytes as its indices.
void expectPagesOf(const GltfAsset& asset, const ByteString& level) {
  // Without this an asset with no images would pass, as the loop would have nothing to check. A
  // failed ASSERT here leaves this helper alone; the calling test goes on.
  ASSERT_FALSE(asset.images.empty());
  for (std::size_t i = 0; i < asset.images.size(); ++i) {
    const std::string name = asset.json["images"][i]["name"].string();
    ASSERT_EQ(name.rfind("texture page ", 0), 0u) << name;
    // The prefix checked above is 13 characters long, so "texture page 2" leaves "2". Taking the
    // page from the name, not from i, lets an asset hold some of the level's pages and still be
    // compared with the right ones.
    const std::size_t page = std::stoul(name.substr(13));
    const auto image = readPalettePng(asset.images[i]);
    ASSERT_TRUE(image.has_value()) << name;
    EXPECT_EQ(image->indices, rectangleOf(level, page, 0, 0, 256, 256)) << name;
  }
}

TEST(RoomsCommand, TheSampleRoomsThatShowTexture3ValidateAndHoldTheirFaces) {
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  const ProcessResult result = runLib(dir, {"rooms", "LEVEL1.PHD", "--gltf", "rooms.gltf", "--texture", "3"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_EQ(result.standardError, "");
  EXPECT_TRUE(holdsLinesInOrder(result.standardOutput,
                                {"wrote rooms.gltf: 1 room of LEVEL1.PHD, the one that shows object texture 3: 0",
                                 "  room 0: 22 rectangles, 1 triangle, 0 static meshes"}));
  EXPECT_TRUE(validates(dir, {"rooms.gltf"}));

  const Tr1Level read = readTr1Level(level);
  ASSERT_TRUE(read.tr1);
  const auto asset = readGltf(dir.readFile("rooms.gltf"));
  ASSERT_TRUE(asset.has_value());
  const Expected expected = expectedOf(read, {0});
  // A number fixed by hand, 4 rectangles * 2 triangles, to anchor the expectation. The rest of it
  // is computed from what the reader finds, so a reader that lost these faces would otherwise
  // lower both sides of the check unseen.
  EXPECT_EQ(expected.triangles.at(3), 8);  // the 4 floor rectangles of texture 3
  EXPECT_EQ(trianglesByTexture(*asset, cornersOf(read)), expected.triangles);
  EXPECT_EQ(vertexCount(*asset), expected.vertices);
  expectPagesOf(*asset, level);
}

TEST(RoomsCommand, EveryRoomOfBothSampleLevelsValidates) {
  TempDir dir;
  for (const char* name : {"LEVEL1.PHD", "GYM.PHD"}) dir.writeFile(name, readSample(name));
  dir.writeFile("user.mod", readSample("user.mod"));
  // Neither run names a room or a texture, which asks for the whole level; the expectation is
  // therefore built from each index from 0 up to the reader's room count.
  for (const auto& [level, asset] : {std::pair("LEVEL1.PHD", "level1.gltf"), std::pair("GYM.PHD", "gym.gltf")}) {
    const ProcessResult result = runLib(dir, {"rooms", level, "--gltf", asset});
    ASSERT_EQ(exitOf(result), 0) << result.standardError;
    const Tr1Level read = readTr1Level(dir.readFile(level));
    ASSERT_TRUE(read.tr1);
    const auto parsed = readGltf(dir.readFile(asset));
    ASSERT_TRUE(parsed.has_value());
    std::vector<std::size_t> every(read.texturing.rooms.size());
    for (std::size_t r = 0; r < every.size(); ++r) every[r] = r;
    const Expected expected = expectedOf(read, every);
    EXPECT_EQ(trianglesByTexture(*parsed, cornersOf(read)), expected.triangles) << level;
    EXPECT_EQ(vertexCount(*parsed), expected.vertices) << level;
    // The scene lists one node a room, so a room dropped or added shows here even where the face
    // counts would not tell.
    EXPECT_EQ(parsed->json["scenes"][0]["nodes"].array().size(), read.texturing.rooms.size()) << level;
  }
  // The third asset comes from a run with a library. It is checked for validity alone, together
  // with the other two, to start the validator once.
  ASSERT_EQ(exitOf(runLib(dir, {"rooms", "GYM.PHD", "--gltf", "gym-run.gltf", "--library", "user.mod", "/G"})), 0);
  EXPECT_TRUE(validates(dir, {"level1.gltf", "gym.gltf", "gym-run.gltf"}));
}

/// A level with what the sample lacks: static meshes placed, turned and
/// lit, coloured faces, a see-through texture, a face the level cannot
/// draw, on two pages.
LevelCounts furnishedLevel() {
  LevelCounts counts;
  // Textures 0 and 2 lie on page 0 and texture 1 on page 1, which is what makes the report list
  // two pages. The faces below name these records by their position in this list.
  counts.objectTextureRecords = {rectangleTexture(0, 16, 32, 64, 8), rectangleTexture(1, 0, 200, 256, 56, 1),
                                 triangleTexture(0, {{{10, 10}, {40, 10}, {10, 30}}})};
  RoomCounts room;
  room.info = {1024, 2048, 0, -2048};
  room.vertexRecords = {{0, 0, 1024, 0}, {1024, 0, 1024, 1000}, {1024, 0, 0, 8000},
                        {0, 0, 0, 4000}, {0, -2048, 1024, 0},   {1024, -2048, 1024, 0}};
  room.rectangles = 3;
  room.rectangleTextures = {0, 1, 0};
  room.triangles = 1;
  room.triangleTextures = {2};
  // Corners are listed for the rectangles first and then for the triangles, in step with
  // rectangleTextures and triangleTextures. The room has vertices 0 to 5, so the face naming
  // vertex 9 cannot be drawn, and its texture 0 is left with one rectangle.
  room.faceVertices = {{0, 1, 2, 3}, {4, 5, 1, 0}, {0, 1, 2, 9}, {3, 2, 4}};  // the third names a missing vertex
  // The two placements differ in position and rotation but keep the same intensity. The test
  // counts a single shared mesh for them, so changing one intensity would upset its mesh and
  // vertex numbers.
  room.staticMeshRecords = {{.x = 1536, .y = 0, .z = 2560, .rotation = 16384, .intensity = 2000, .id = 5},
                            {.x = 1800, .y = 0, .z = 2800, .rotation = 0xC000, .intensity = 2000, .id = 5}};
  // A room with no faces still has to appear in the report, with zeros, and must leave the asset
  // valid.
  RoomCounts empty;
  empty.info = {8192, 0, 0, -1024};
  empty.vertices = 0;
  empty.rectangles = 0;
  counts.rooms = {room, empty};
  // One rectangle with object texture 2, then two triangles with palette colours 40 and 41. The
  // corner lists follow that same order.
  counts.meshes = {{.normals = -4,
                    .texturedRectangles = {2},
                    .colouredTriangles = {40, 41},
                    .vertexRecords = {{-128, 0, -128}, {128, 0, -128}, {128, -256, 128}, {-128, -256, 128}},
                    .faceVertices = {{0, 1, 2, 3}, {0, 1, 2}, {2, 3, 0}}}};
  // Id 5 ties the room's two placements to mesh 0.
  counts.staticMeshRecords = {{.id = 5, .mesh = 0}};
  return counts;
}

TEST(RoomsCommand, ABuiltLevelWithStaticMeshesAndColouredFacesValidates) {
  TempDir dir;
  BuiltLevel level = buildTr1Level(furnishedLevel());
  // Zeroes the first three bytes of the palette. This comes before the file is written, so that
  // the command and the reads of level.bytes further down see the same level.
  level.put("Palette", 0, ByteString(3, '\0'));
  dir.writeFile("FURNISH.PHD", level.bytes);
  const ProcessResult result = runLib(dir, {"rooms", "FURNISH.PHD", "--gltf", "furnished.gltf", "--json"});
  ASSERT_EQ(exitOf(result), 0) << result.standardError;
  EXPECT_TRUE(validates(dir, {"furnished.gltf"}));
  // The reader warns about the missing vertex, and the report counts the face out.
  EXPECT_NE(result.standardError.find("names vertex 9, but the room has 6 vertices"), std::string::npos)
      << result.standardError;
  const JsonParse json = parseJson(result.standardOutput);
  ASSERT_TRUE(json.value) << json.error;
  const JsonValue& report = *json.value;
  EXPECT_EQ(report["output"].string(), "furnished.gltf");
  EXPECT_EQ(report["level"].string(), "FURNISH.PHD");
  ASSERT_EQ(report["rooms"].array().size(), 2u);
  // Three rectangles were built; the one with the missing vertex is counted under leftOut instead.
  EXPECT_EQ(report["rooms"][0]["rectangles"].integer(), 2);
  EXPECT_EQ(report["rooms"][0]["triangles"].integer(), 1);
  EXPECT_EQ(report["rooms"][0]["staticMeshes"].integer(), 2);
  EXPECT_EQ(report["rooms"][1]["rectangles"].integer(), 0);
  EXPECT_EQ(report["leftOut"]["roomFaces"].integer(), 1);
  EXPECT_EQ(report["texturePages"].array().size(), 2u);
  // The room's mesh and the static mesh's, shared by its two placements of one intensity.
  EXPECT_EQ(report["meshes"].integer(), 2);
  // The room gives two rectangles and a triangle, 4 + 4 + 3, and the static mesh a rectangle and
  // two triangles, 4 + 3 + 3: 21 in all. The second placement adds nothing, as it reuses the mesh.
  EXPECT_EQ(report["vertices"].integer(), 4 + 4 + 3 + 4 + 3 + 3);
  EXPECT_TRUE(report["run"].isNull());

  const auto asset = readGltf(dir.readFile("furnished.gltf"));
  ASSERT_TRUE(asset.has_value());
  const Tr1Level read = readTr1Level(level.bytes);
  // Texture 2 has 1 triangle from the room and 2 from the static mesh's rectangle. The coloured
  // triangles carry no texture and are gathered under a key of their own.
  EXPECT_EQ(trianglesByTexture(*asset, cornersOf(read)),
            (std::map<std::int64_t, int>{{0, 2}, {1, 2}, {2, 1 + 2}, {kColouredTriangles, 2}}));
  expectPagesOf(*asset, level.bytes);
}

/// The glTF text without its images: what else the asset holds.
std::string withoutImages(const ByteString& asset) {
  // Cuts from the images key to the first closing bracket after it, which works as long as no
  // image entry holds a bracket itself. The key is sought without white space, as the command
  // writes it.
  const std::size_t start = asset.find("\"images\":[");
  const std::size_t end = asset.find(']', start);
  EXPECT_NE(start, std::string::npos);
  return start == std::string::npos ? asset : asset.substr(0, start) + asset.substr(end + 1);
}

TEST(RoomsCommand, WithALibraryTheImagesAreThoseTheRunLeavesAndNothingElseChanges) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  ASSERT_EQ(exitOf(runLib(dir, {"rooms", "LEVEL1.PHD", "--gltf", "before.gltf"})), 0);
  // Lunghi writes texture blocks alone; Totale its colours as well.
  for (const char* set : {"/L", "/T"}) {
    SCOPED_TRACE(set);
    // The second set writes over the first one's after.gltf, which the command allows because the
    // file there is a glTF asset.
    const ProcessResult after =
        runLib(dir, {"rooms", "LEVEL1.PHD", "--gltf", "after.gltf", "--library", "user.mod", set});
    ASSERT_EQ(exitOf(after), 0) << after.standardError;
    // A second route to the same result: preview saves the level as the set leaves it, and its
    // pages serve as the reference for the images.
    const ProcessResult saved =
        runLib(dir, {"preview", "LEVEL1.PHD", set, "--library", "user.mod", "--save", "SAVED.PHD"});
    ASSERT_EQ(exitOf(saved), 0) << saved.standardError;
    const ByteString beforeAsset = dir.readFile("before.gltf"), afterAsset = dir.readFile("after.gltf");
    EXPECT_EQ(withoutImages(beforeAsset), withoutImages(afterAsset));
    const auto before = readGltf(beforeAsset), changed = readGltf(afterAsset);
    ASSERT_TRUE(before && changed);
    ASSERT_EQ(before->images.size(), changed->images.size());
    // Shows that the set changes at least one page in the asset. If it changed none, the other
    // comparisons would hold without proving that the library was used.
    EXPECT_NE(before->images, changed->images);
    expectPagesOf(*changed, dir.readFile("SAVED.PHD"));
    EXPECT_TRUE(validates(dir, {"after.gltf"}));
  }
}

TEST(RoomsCommand, TheAssetGoesToStandardOutputAndTheReportToStandardError) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // The two runs spell and order their options differently, --room=1 here and --room 1 below, yet
  // must give the same bytes.
  const ProcessResult file = runLib(dir, {"rooms", "LEVEL1.PHD", "--gltf", "rooms.gltf", "--room", "2", "--room=1"});
  ASSERT_EQ(exitOf(file), 0) << file.standardError;
  const ProcessResult piped = runLib(dir, {"rooms", "LEVEL1.PHD", "--room", "2", "--room", "1", "--gltf", "-"});
  ASSERT_EQ(exitOf(piped), 0) << piped.standardError;
  EXPECT_EQ(piped.standardOutput, dir.readFile("rooms.gltf"));
  EXPECT_TRUE(holdsLinesInOrder(piped.standardError, {"wrote standard output: 2 rooms of LEVEL1.PHD: 2 and 1"}));
  const auto asset = readGltf(piped.standardOutput);
  ASSERT_TRUE(asset.has_value());
  // Rooms keep the order of the command line: 2 was asked for before 1, so it is the first node.
  EXPECT_EQ(asset->json["nodes"][0]["name"].string(), "room 2");
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores; message need only occur somewhere in standard error.
struct Refusal {
  const char* name;
  std::vector<std::string> words;
  int status;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

// Status 2 goes with words that do not fit together and outputs that may not be replaced, status 1
// with what the level turns out not to hold. Several cases sit on an edge: 0x1 repeats room 1 in
// another spelling, 3 is the first room past 0 to 2, and texture 24 is the last that exists but is
// shown nowhere. The name level1.phd differs from the level's in case alone and is still refused.
const std::vector<Refusal> kRefusals = {
    {"NoAsset", {"rooms", "LEVEL1.PHD"}, 2, "--gltf is needed"},
    {"ALibraryWithoutASet",
     {"rooms", "LEVEL1.PHD", "--gltf", "a.gltf", "--library", "user.mod"},
     2,
     "--library needs a set (/T, /P, /S, /L or /G) to run"},
    {"ASetWithoutALibrary",
     {"rooms", "LEVEL1.PHD", "/L", "--gltf", "a.gltf"},
     2,
     "a set is run only with --library LIB"},
    {"RoomsAndATexture",
     {"rooms", "LEVEL1.PHD", "--gltf", "a.gltf", "--room", "1", "--texture", "3"},
     2,
     "give --room or --texture, not both"},
    {"ARoomTwice",
     {"rooms", "LEVEL1.PHD", "--gltf", "a.gltf", "--room", "1", "--room", "0x1"},
     2,
     "--room 0x1 is given twice"},
    {"JsonAndTheAssetOnStandardOutput",
     {"rooms", "LEVEL1.PHD", "--gltf", "-", "--json"},
     2,
     "--json and --gltf - would both write to standard output"},
    {"ARoomTheLevelLacks",
     {"rooms", "LEVEL1.PHD", "--gltf", "a.gltf", "--room", "3"},
     1,
     "LEVEL1.PHD: room 3 does not exist: the level has 3, 0 to 2"},
    {"ATextureTheLevelLacks",
     {"rooms", "LEVEL1.PHD", "--gltf", "a.gltf", "--texture", "25"},
     1,
     "LEVEL1.PHD: object texture 25 does not exist: the level has 25, 0 to 24"},
    {"ATextureNoRoomShows",
     {"rooms", "LEVEL1.PHD", "--gltf", "a.gltf", "--texture", "24"},
     1,
     "LEVEL1.PHD: no room shows object texture 24"},
    {"AFileThatIsNoLevel", {"rooms", "user.mod", "--gltf", "a.gltf"}, 1, "user.mod: not a Tomb Raider 1 level"},
    {"TheLevelItself",
     {"rooms", "LEVEL1.PHD", "--gltf", "level1.phd"},
     2,
     "refusing to write the glTF asset to level1.phd"},
    {"AFileThatIsNoAsset",
     {"rooms", "LEVEL1.PHD", "--gltf", "notes.txt"},
     2,
     "refusing to write the glTF asset to notes.txt: the file there is no glTF asset, so it is no earlier glTF "
     "asset to replace; nothing was written"},
};

class RoomsCommandRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(RoomsCommandRefusal, SaysWhyAndWritesNothing) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("user.mod", readSample("user.mod"));
  dir.writeFile("notes.txt", "my notes\n");
  // Taken once the inputs are in place, so a partial or temporary file left behind by the command
  // would show as a difference.
  const std::vector<std::string> before = dir.listing();
  const ProcessResult result = runLib(dir, GetParam().words);
  EXPECT_EQ(exitOf(result), GetParam().status) << result.standardError;
  EXPECT_NE(result.standardError.find(GetParam().message), std::string::npos) << result.standardError;
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(dir.listing(), before);
  // The listing holds names, not contents, so the file that --gltf pointed at is read back as
  // well.
  EXPECT_EQ(dir.readFile("notes.txt"), "my notes\n");
}

INSTANTIATE_TEST_SUITE_P(Words, RoomsCommandRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RoomsCommand, AnEarlierAssetIsReplaced) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // The smallest thing that passes for an earlier asset, with leading spaces to show that white
  // space before the brace does not matter. It has no nodes, so the one node found at the end must
  // come from the new asset.
  dir.writeFile("rooms.gltf", "  {\"asset\":{\"version\":\"2.0\"}}");
  ASSERT_EQ(exitOf(runLib(dir, {"rooms", "LEVEL1.PHD", "--gltf", "rooms.gltf", "--room", "1"})), 0);
  const auto asset = readGltf(dir.readFile("rooms.gltf"));
  ASSERT_TRUE(asset.has_value());
  EXPECT_EQ(asset->json["nodes"].array().size(), 1u);
}

}  // namespace
}  // namespace greltix::test
