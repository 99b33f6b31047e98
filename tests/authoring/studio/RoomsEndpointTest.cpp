// SPDX-License-Identifier: MIT
// GET /api/rooms through real HTTP on the sample: its answer against its
// schema, its scene held against the glTF asset the rooms export writes for
// the same texture (read back by the tests' own glTF reader), each face's
// texture against the level's textures, a set's run that changes the pages
// and nothing of the rooms, and the requests it refuses.

#include "authoring/studio/RoomsEndpoint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <variant>

#include "authoring/images/PngImage.h"
#include "authoring/rooms/RoomsExport.h"
#include "authoring/studio/StudioFixture.h"
#include "run/ModificationSetId.h"
#include "support/GltfReader.h"

namespace greltix::test {
namespace {

/// A base-64 array of the answer, as bytes.
ByteString bytesOf(const JsonValue& text) {
  const auto bytes = dataUriBytes("data:application/octet-stream;base64," + text.string());
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(ByteString());
}

/// Its little-endian 32-bit values, read byte by byte.
std::vector<std::uint32_t> wordsOf(const JsonValue& text) {
  const ByteString bytes = bytesOf(text);
  EXPECT_EQ(bytes.size() % 4, 0u);
  std::vector<std::uint32_t> words(bytes.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (int b = 0; b < 4; ++b) words[i] |= std::uint32_t{static_cast<unsigned char>(bytes[i * 4 + b])} << (8 * b);
  }
  return words;
}

std::vector<float> floatsOf(const JsonValue& text) {
  std::vector<float> floats;
  for (const std::uint32_t word : wordsOf(text)) {
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    floats.push_back(value);
  }
  return floats;
}

double numberOf(const JsonValue& value) {
  return std::holds_alternative<std::int64_t>(value.value) ? static_cast<double>(value.integer())
                                                           : std::get<double>(value.value);
}

/// The sample's own asset for object texture 3, by the export's work in-process.
GltfAsset exportedAsset(std::optional<authoring::RoomsRequest::Run> run) {
  const ByteString level = readSample("LEVEL1.PHD");
  const authoring::RoomsExport exported = authoring::exportRooms({"LEVEL1.PHD", level, {}, 3, run});
  auto asset = readGltf(exported.document);
  EXPECT_TRUE(asset.has_value());
  return asset.value_or(GltfAsset{});
}

class RoomsEndpointTest : public StudioFixture {};

TEST_F(RoomsEndpointTest, ATexturesRoomsAreTheSceneTheExportWrites) {
  const JsonValue rooms = valid(get("/api/rooms?level=LEVEL1.PHD&texture=3"), 200, "studio-rooms");
  const JsonValue level = json(get("/api/level?name=LEVEL1.PHD"));
  const GltfAsset asset = exportedAsset(std::nullopt);
  EXPECT_EQ(rooms["level"].string(), "LEVEL1.PHD");
  EXPECT_TRUE(rooms["run"].isNull());
  ASSERT_EQ(rooms["showing"].array().size(), 1u);
  EXPECT_EQ(rooms["showing"][0].integer(), 3);
  // The sample's room 0 alone shows texture 3.
  ASSERT_EQ(rooms["rooms"].array().size(), 1u);
  EXPECT_EQ(rooms["rooms"][0]["room"].integer(), 0);
  EXPECT_EQ(rooms["rooms"][0]["rectangles"].integer(), 22);
  EXPECT_EQ(rooms["rooms"][0]["triangles"].integer(), 1);

  // The nodes stand where the asset's do.
  ASSERT_EQ(rooms["nodes"].array().size(), asset.json["nodes"].array().size());
  for (std::size_t n = 0; n < rooms["nodes"].array().size(); ++n) {
    const JsonValue& node = rooms["nodes"][n];
    EXPECT_EQ(node["name"].string(), asset.json["nodes"][n]["name"].string());
    for (std::size_t c = 0; c < 3; ++c) {
      const double expected =
          asset.json["nodes"][n].has("translation") ? numberOf(asset.json["nodes"][n]["translation"][c]) : 0;
      EXPECT_EQ(numberOf(node["translation"][c]), expected) << n << " " << c;
    }
  }
  // Every primitive holds the asset's vertices and triangles, in its order.
  std::map<std::int64_t, int> facesByTexture;
  ASSERT_EQ(rooms["meshes"].array().size(), asset.json["meshes"].array().size());
  for (std::size_t m = 0; m < rooms["meshes"].array().size(); ++m) {
    const auto& primitives = rooms["meshes"][m]["primitives"].array();
    const auto& theirs = asset.json["meshes"][m]["primitives"].array();
    ASSERT_EQ(primitives.size(), theirs.size()) << m;
    for (std::size_t p = 0; p < primitives.size(); ++p) {
      const JsonValue& primitive = primitives[p];
      const JsonValue& attributes = theirs[p]["attributes"];
      EXPECT_EQ(floatsOf(primitive["positions"]), asset.floats(attributes["POSITION"].integer())) << m << " " << p;
      EXPECT_EQ(floatsOf(primitive["colours"]), asset.floats(attributes["COLOR_0"].integer())) << m << " " << p;
      EXPECT_EQ(wordsOf(primitive["indices"]), asset.indices(theirs[p]["indices"].integer())) << m << " " << p;
      const bool coloured = primitive["kind"].string() == "coloured";
      EXPECT_EQ(primitive["uvs"].isNull(), coloured);
      if (!coloured) {
        EXPECT_EQ(floatsOf(primitive["uvs"]), asset.floats(attributes["TEXCOORD_0"].integer())) << m << " " << p;
      }
      // The faces cover the vertices and the triangles, each on a texture of
      // the primitive's page and kind, its corners inside that texture's rectangle.
      const std::vector<float> uvs = coloured ? std::vector<float>{} : floatsOf(primitive["uvs"]);
      const ByteString corners = bytesOf(primitive["faceCorners"]);
      const std::vector<std::uint32_t> textures = wordsOf(primitive["faceTextures"]);
      ASSERT_EQ(corners.size(), static_cast<std::size_t>(primitive["faces"].integer()));
      ASSERT_EQ(textures.size(), corners.size());
      std::int64_t vertices = 0, triangles = 0;
      for (std::size_t f = 0; f < corners.size(); ++f) {
        const std::int64_t first = vertices;
        vertices += corners[f];
        triangles += corners[f] - 2;
        const auto texture = static_cast<std::int32_t>(textures[f]);
        if (coloured) {
          EXPECT_EQ(texture, -1);
          continue;
        }
        ASSERT_GE(texture, 0);
        const JsonValue& known = level["objectTextures"][static_cast<std::size_t>(texture)];
        EXPECT_EQ(known["page"].integer(), primitive["page"].integer()) << texture;
        EXPECT_EQ(known["seeThrough"].boolean(), primitive["kind"].string() == "seeThrough") << texture;
        for (std::int64_t v = first; v < vertices; ++v) {
          const double u = uvs.at(static_cast<std::size_t>(v) * 2) * 256.0;
          const double w = uvs.at(static_cast<std::size_t>(v) * 2 + 1) * 256.0;
          EXPECT_TRUE(u >= known["x"].integer() && u <= known["x"].integer() + known["width"].integer() &&
                      w >= known["y"].integer() && w <= known["y"].integer() + known["height"].integer())
              << "face " << f << " of texture " << texture << " has a corner at " << u << ", " << w;
        }
        ++facesByTexture[texture];
      }
      EXPECT_EQ(vertices, primitive["vertices"].integer());
      EXPECT_EQ(triangles * 3, static_cast<std::int64_t>(wordsOf(primitive["indices"]).size()));
    }
  }
  // As many faces of texture 3 as its card counts.
  EXPECT_EQ(facesByTexture[3], json(get("/api/texture?level=LEVEL1.PHD&kind=object&index=3"))["roomFaces"].integer());
  // The pages are the asset's images, byte for byte.
  ASSERT_EQ(rooms["pages"].array().size(), asset.images.size());
  for (std::size_t i = 0; i < asset.images.size(); ++i) EXPECT_EQ(bytesOf(rooms["pages"][i]["png"]), asset.images[i]);
}

TEST_F(RoomsEndpointTest, ARunChangesThePagesAndNothingOfTheRooms) {
  const JsonValue before = valid(get("/api/rooms?level=LEVEL1.PHD&texture=3"), 200, "studio-rooms");
  const JsonValue after =
      valid(get("/api/rooms?level=LEVEL1.PHD&texture=3&set=/p&library=USER.MOD"), 200, "studio-rooms");
  const JsonValue& run = after["run"];
  EXPECT_EQ(run["set"].string(), "/P");
  EXPECT_EQ(run["name"].string(), "Parziale");
  EXPECT_EQ(run["library"].string(), "user.mod");
  EXPECT_EQ(run["itemsReplaced"].integer(), 10);
  EXPECT_TRUE(run["end"].isNull());
  // The same rooms, vertices and faces.
  ASSERT_EQ(after["meshes"].array().size(), before["meshes"].array().size());
  for (std::size_t m = 0; m < before["meshes"].array().size(); ++m) {
    const auto& mine = after["meshes"][m]["primitives"].array();
    const auto& theirs = before["meshes"][m]["primitives"].array();
    ASSERT_EQ(mine.size(), theirs.size());
    for (std::size_t p = 0; p < mine.size(); ++p) {
      for (const char* key : {"positions", "indices", "faceCorners", "faceTextures"}) {
        EXPECT_EQ(mine[p][key].string(), theirs[p][key].string()) << m << " " << p << " " << key;
      }
    }
  }
  // The pages are those the export writes with the run: D9 repaints texture
  // 3, 64 x 32 pixels at (8, 8) of page 1.
  const GltfAsset asset =
      exportedAsset(authoring::RoomsRequest::Run{ModificationSetId::Parziale, "user.mod", readSample("user.mod")});
  ASSERT_EQ(after["pages"].array().size(), asset.images.size());
  std::optional<std::size_t> page1;
  for (std::size_t i = 0; i < asset.images.size(); ++i) {
    EXPECT_EQ(bytesOf(after["pages"][i]["png"]), asset.images[i]) << i;
    if (after["pages"][i]["page"].integer() == 1) page1 = i;
  }
  ASSERT_TRUE(page1.has_value());
  const auto decode = [](const JsonValue& page) {
    const auto decoded = authoring::decodePng(bytesOf(page["png"]), 256, 256);
    EXPECT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded));
    return std::holds_alternative<authoring::DecodedImage>(decoded)
               ? authoring::pixelColours(std::get<authoring::DecodedImage>(decoded))
               : std::vector<authoring::Rgba>{};
  };
  const auto old = decode(before["pages"][*page1]);
  const auto painted = decode(after["pages"][*page1]);
  ASSERT_EQ(old.size(), 65536u);
  ASSERT_EQ(painted.size(), 65536u);
  int changed = 0;
  for (int y = 8; y < 40; ++y) {
    for (int x = 8; x < 72; ++x) changed += old[y * 256 + x] != painted[y * 256 + x] ? 1 : 0;
  }
  EXPECT_GT(changed, 64 * 32 / 2);
}

TEST_F(RoomsEndpointTest, RefusesWhatItCannotShow) {
  const std::pair<const char*, int> refused[] = {
      {"/api/rooms?level=LEVEL1.PHD&texture=3&set=/P", 400},                      // a set without a library
      {"/api/rooms?level=LEVEL1.PHD&texture=3&library=user.mod", 400},            // a library without a set
      {"/api/rooms?level=LEVEL1.PHD&texture=3&set=/X&library=user.mod", 400},     // no such set
      {"/api/rooms?level=LEVEL1.PHD&texture=3&set=/P&library=NONE.MOD", 404},     // no such library
      {"/api/rooms?level=LEVEL1.PHD&texture=3&set=/P&library=../user.mod", 400},  // outside the folder
      {"/api/rooms?level=LEVEL1.PHD&texture=99", 400},                            // no such texture
      {"/api/rooms?level=LEVEL1.PHD&texture=12", 400},                            // only a mesh no room places names it
      {"/api/rooms?level=LEVEL1.PHD&texture=three", 400},
      {"/api/rooms?level=LEVEL1.PHD", 400},
      {"/api/rooms?level=NONE.PHD&texture=3", 404},
  };
  for (const auto& [target, status] : refused) {
    const JsonValue error = valid(get(target), status, "studio-error");
    EXPECT_FALSE(error["error"].string().empty()) << target;
  }
  // The export's own sentence for a texture no room shows.
  EXPECT_NE(
      json(get("/api/rooms?level=LEVEL1.PHD&texture=12"))["error"].string().find("no room shows object texture 12"),
      std::string::npos);
}

}  // namespace
}  // namespace greltix::test
