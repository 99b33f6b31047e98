// SPDX-License-Identifier: MIT
// The glTF asset of a scene built from a level written in the test, read
// back by the tests' own glTF reader (support/GltfReader.h) and held
// against the level: a node a room where the room stands, static meshes as
// turned children, every face's vertices, the faces of each object texture
// found again by their texture coordinates, bounds that hold the data, the
// materials' kinds, and each page's image the page's own pixels in the
// level's palette, index 0 transparent where the page has see-through
// textures.

#include "authoring/rooms/GltfDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "authoring/rooms/PageImages.h"
#include "authoring/rooms/RoomScene.h"
#include "support/GltfReader.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

using test::GltfAsset;
using test::JsonValue;

/// Object textures 0 (page 0), 1 (page 1, see-through), 2 (a triangle on
/// page 0) and 3 (page 2, named by no face). Room 0: two rectangles of
/// texture 0 and a triangle of texture 2; room 1, 2048 units east: one
/// rectangle of texture 1, and a static mesh placed a quarter turn round
/// with a rectangle of texture 0 and a coloured triangle.
test::LevelCounts assetLevel() {
  test::LevelCounts counts;
  counts.texturePages = 3;
  counts.objectTextureRecords = {
      test::rectangleTexture(0, 16, 32, 64, 8), test::rectangleTexture(1, 0, 200, 256, 56, 1),
      test::triangleTexture(0, {{{10, 10}, {40, 10}, {10, 30}}}), test::rectangleTexture(2, 0, 0, 8, 8)};
  test::RoomCounts first;
  first.vertexRecords = {{0, 0, 1024, 0}, {1024, 0, 1024, 0}, {1024, 0, 0, 0}, {0, 0, 0, 0}, {512, -1024, 512, 0}};
  first.rectangles = 2;
  first.rectangleTextures = {0, 0};
  first.triangles = 1;
  first.triangleTextures = {2};
  first.faceVertices = {{0, 1, 2, 3}, {0, 1, 4, 3}, {4, 1, 2}};
  test::RoomCounts second;
  second.info = {2048, 0, 0, -1024};
  second.vertexRecords = {{0, 0, 1024, 100}, {1024, 0, 1024, 0}, {1024, 0, 0, 0}, {0, 0, 0, 0}};
  second.rectangles = 1;
  second.rectangleTextures = {1};
  second.faceVertices = {{0, 1, 2, 3}};
  second.staticMeshRecords = {{.x = 2560, .y = 0, .z = 512, .rotation = 16384, .id = 3}};
  counts.rooms = {first, second};
  counts.meshes = {{.texturedRectangles = {0},
                    .colouredTriangles = {9},
                    .vertexRecords = {{0, 0, 256}, {256, 0, 256}, {256, -256, 0}, {0, -256, 0}},
                    .faceVertices = {{0, 1, 2, 3}, {0, 1, 2}}}};
  counts.staticMeshRecords = {{.id = 3, .mesh = 0}};
  return counts;
}

struct Exported {
  test::BuiltLevel built;
  Tr1Level level;
  ByteString document;
  GltfAsset asset;
};

Exported exportOf(const test::LevelCounts& counts, const std::vector<std::int32_t>& rooms) {
  Exported out{test::buildTr1Level(counts), {}, {}, {}};
  out.level = readTr1Level(out.built.bytes);
  EXPECT_TRUE(out.level.tr1) << out.level.reason;
  const RoomScene scene = buildRoomScene(out.level, out.level.palette, rooms);
  out.document = gltfDocument(scene, pageImages(out.level, out.built.bytes, out.level.palette, scene.pages), "test");
  const auto asset = test::readGltf(out.document);
  if (asset) out.asset = *asset;
  return out;
}

/// The builder's textures with their corners' coordinates as the layout
/// sheet gives them: the pixel, and 1 more on its far edge.
std::vector<test::TextureCorners> cornersOf(const test::LevelCounts& counts) {
  std::vector<test::TextureCorners> textures;
  for (const test::ObjectTextureRecord& record : counts.objectTextureRecords) {
    test::TextureCorners& texture = textures.emplace_back();
    texture.page = record.page;
    for (const auto& c : record.corners) {
      texture.corners.emplace_back(static_cast<float>(c[1] + (c[0] == 255 ? 1 : 0)) / 256,
                                   static_cast<float>(c[3] + (c[2] == 255 ? 1 : 0)) / 256);
    }
  }
  return textures;
}

/// A number of the JSON as a double, whether written as an integer or not.
double numberOf(const JsonValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value.value)) return static_cast<double>(*integer);
  return std::get<double>(value.value);
}

TEST(GltfDocument, HoldsEveryFaceOfTheRoomsAndTheirStaticMeshesByTexture) {
  const test::LevelCounts counts = assetLevel();
  const Exported exported = exportOf(counts, {0, 1});
  const GltfAsset& asset = exported.asset;
  ASSERT_TRUE(asset.json.isObject());
  EXPECT_EQ(asset.json["asset"]["version"].string(), "2.0");

  // Two rectangles of texture 0 in room 0 and one in the mesh, its triangle
  // of texture 2, room 1's see-through rectangle, the mesh's coloured triangle.
  EXPECT_EQ(test::trianglesByTexture(asset, cornersOf(counts)),
            (std::map<std::int64_t, int>{{0, 6}, {1, 2}, {2, 1}, {test::kColouredTriangles, 1}}));
  // Each face has its own corners: 3 rectangles and a triangle in the
  // rooms, a rectangle and a triangle in the mesh.
  std::int64_t vertices = 0;
  for (const JsonValue& mesh : asset.json["meshes"].array()) {
    for (const JsonValue& primitive : mesh["primitives"].array()) {
      const JsonValue& position =
          asset.json["accessors"][static_cast<std::size_t>(primitive["attributes"]["POSITION"].integer())];
      vertices += position["count"].integer();
      // The bounds are those of the data.
      const std::vector<float> values = asset.floats(primitive["attributes"]["POSITION"].integer());
      for (std::size_t c = 0; c < 3; ++c) {
        float low = values[c], high = values[c];
        for (std::size_t i = c; i < values.size(); i += 3)
          low = std::min(low, values[i]), high = std::max(high, values[i]);
        EXPECT_EQ(numberOf(position["min"][c]), low);
        EXPECT_EQ(numberOf(position["max"][c]), high);
      }
    }
  }
  EXPECT_EQ(vertices, 3 * 4 + 3 + 4 + 3);
}

TEST(GltfDocument, PlacesANodeARoomAndItsStaticMeshesAsTurnedChildren) {
  const Exported exported = exportOf(assetLevel(), {1, 0});
  const JsonValue& json = exported.asset.json;
  ASSERT_TRUE(json.isObject());
  const JsonValue::Array& roots = json["scenes"][json["scene"].integer()]["nodes"].array();
  ASSERT_EQ(roots.size(), 2u);
  const JsonValue& second = json["nodes"][static_cast<std::size_t>(roots[0].integer())];
  const JsonValue& first = json["nodes"][static_cast<std::size_t>(roots[1].integer())];
  EXPECT_EQ(second["name"].string(), "room 1");
  EXPECT_EQ(second["extras"]["room"].integer(), 1);
  EXPECT_EQ(first["name"].string(), "room 0");
  EXPECT_FALSE(first.has("translation"));
  EXPECT_FALSE(first.has("children"));
  // 2048 units east.
  ASSERT_EQ(second["translation"].array().size(), 3u);
  EXPECT_EQ(numberOf(second["translation"][0]), 2);
  EXPECT_EQ(numberOf(second["translation"][1]), 0);
  EXPECT_EQ(numberOf(second["translation"][2]), 0);
  ASSERT_EQ(second["children"].array().size(), 1u);
  const JsonValue& placed = json["nodes"][static_cast<std::size_t>(second["children"][0].integer())];
  EXPECT_EQ(placed["extras"]["staticMesh"].integer(), 3);
  // From the room's corner: 512 east, 512 north (-Z).
  EXPECT_EQ(numberOf(placed["translation"][0]), 0.5);
  EXPECT_EQ(numberOf(placed["translation"][2]), -0.5);
  // A quarter turn clockwise seen from above: -90 degrees about Y.
  const JsonValue::Array& rotation = placed["rotation"].array();
  ASSERT_EQ(rotation.size(), 4u);
  EXPECT_NEAR(numberOf(rotation[0]), 0, 1e-12);
  EXPECT_NEAR(numberOf(rotation[1]), -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(numberOf(rotation[2]), 0, 1e-12);
  EXPECT_NEAR(numberOf(rotation[3]), std::sqrt(0.5), 1e-12);
  const JsonValue& mesh = json["meshes"][static_cast<std::size_t>(placed["mesh"].integer())];
  EXPECT_EQ(mesh["name"].string(), "static mesh 3");
}

TEST(GltfDocument, HasAMaterialForEachPageAndKindOfFaceAllUnlit) {
  const Exported exported = exportOf(assetLevel(), {0, 1});
  const GltfAsset& asset = exported.asset;
  ASSERT_TRUE(asset.json.isObject());
  EXPECT_EQ(asset.json["extensionsUsed"].array().size(), 1u);
  std::map<std::string, std::string> modes;
  for (const JsonValue& material : asset.json["materials"].array()) {
    EXPECT_TRUE(material["extensions"].has("KHR_materials_unlit"));
    EXPECT_TRUE(material["doubleSided"].boolean());
    modes[material["name"].string()] = material.has("alphaMode") ? material["alphaMode"].string() : "OPAQUE";
  }
  EXPECT_EQ(modes,
            (std::map<std::string, std::string>{
                {"texture page 0", "OPAQUE"}, {"texture page 1, see-through", "MASK"}, {"coloured faces", "OPAQUE"}}));
  // The pixels as the game draws them: no smoothing, no wrapping past the page.
  const JsonValue& sampler = asset.json["samplers"][0];
  EXPECT_EQ(sampler["magFilter"].integer(), 9728);
  EXPECT_EQ(sampler["minFilter"].integer(), 9728);
  EXPECT_EQ(sampler["wrapS"].integer(), 33071);
  EXPECT_EQ(sampler["wrapT"].integer(), 33071);
}

/// Whether a PNG file has a tRNS chunk that makes its index 0 (alone) transparent.
bool zeroTransparent(const ByteString& png) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(png[at])) << 24 |
                               static_cast<std::size_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
                               static_cast<std::size_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
                               static_cast<unsigned char>(png[at + 3]);
    if (png.substr(at + 4, 4) == "tRNS") return length == 1 && png[at + 8] == '\0';
    at += 12 + length;
  }
  return false;
}

TEST(GltfDocument, EachPageIsAnImageOfItsOwnPixelsInTheLevelsPalette) {
  const test::LevelCounts counts = assetLevel();
  const Exported exported = exportOf(counts, {0, 1});
  const GltfAsset& asset = exported.asset;
  ASSERT_EQ(asset.images.size(), 2u);  // page 2's texture is on no face
  for (std::size_t i = 0; i < asset.images.size(); ++i) {
    const std::string name = asset.json["images"][i]["name"].string();
    const std::size_t page = name == "texture page 0" ? 0 : 1;
    EXPECT_EQ(name, "texture page " + std::to_string(page));
    EXPECT_EQ(asset.imageTypes[i], "image/png");
    const auto image = test::readPalettePng(asset.images[i]);
    ASSERT_TRUE(image.has_value()) << name;
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 256);
    EXPECT_EQ(image->indices, test::rectangleOf(exported.built.bytes, page, 0, 0, 256, 256)) << name;
    ASSERT_EQ(image->colours.size(), 256u);
    // The builder's palette byte i is i mod 64: colour 21 is 6-bit (63, 0, 1).
    const auto eightBit = [](int six) { return static_cast<png_byte>((six * 255 + 31) / 63); };
    EXPECT_EQ(image->colours[21].red, eightBit(63));
    EXPECT_EQ(image->colours[21].green, eightBit(0));
    EXPECT_EQ(image->colours[21].blue, eightBit(1));
    // Page 1 holds the see-through texture.
    EXPECT_EQ(zeroTransparent(asset.images[i]), page == 1) << name;
  }
}

}  // namespace
}  // namespace greltix::authoring
