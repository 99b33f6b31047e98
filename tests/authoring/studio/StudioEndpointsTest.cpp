// SPDX-License-Identifier: MIT
// Every endpoint of the studio through real HTTP: its answer against the
// schema the table names for it (doc/schema/studio-*.schema.json), and what
// it says against what the test put in the folder: levels built by the
// tests' own level builder, libraries by the tests' own entry builder.

#include "authoring/studio/StudioEndpoints.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

#include "authoring/images/PngImage.h"
#include "authoring/studio/PageImage.h"
#include "authoring/studio/StudioFixture.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::test {
namespace {

// The 8-bit value an image shows for a 6-bit one, spelled again: rounded to the nearest.
int eightBit(int sixBit) { return (sixBit * 255 + 31) / 63; }

// A level whose every texture the test knows: on page 1, a see-through
// rectangle of 16 x 8 at (4, 2) with a smaller opaque one inside it, a
// triangle, a texture no face names but an animated range holds; a sprite
// on page 0; faces of rooms and of a mesh, and coloured faces in colours 7
// and 9. Index 0 at (5, 3) of page 1, inside the see-through one, is a hole;
// index 0 at (200, 200) of page 1, in no texture, is not.
BuiltLevel knownLevel() {
  // The order of the records below fixes the indices that the requests and expected values use, so
  // a texture or sprite added here belongs at the end of its list.
  LevelCounts counts;
  // The numbers are page, x, y, width and height; the last 1 of the first record makes it
  // see-through. Texture 1 covers x 6 to 9 and y 3 to 6, inside texture 0's x 4 to 19 and y 2 to
  // 9. The two textures of page 0 lie apart, so the triangle's card can expect to share with
  // nothing.
  counts.objectTextureRecords = {
      rectangleTexture(1, 4, 2, 16, 8, 1),
      rectangleTexture(1, 6, 3, 4, 4),
      triangleTexture(0, {{{0, 0}, {31, 0}, {0, 31}}}),
      rectangleTexture(0, 64, 64, 32, 32),
  };
  // Clear of both object textures on page 0, which end at 31 and 95 in x and y, while the sprite
  // begins at 100.
  counts.spriteTextureRecords = {{0, 100, 100, 8, 16}};
  RoomCounts room;
  room.rectangles = 3;
  // Two faces name texture 0 and one names texture 1; these are the room face counts the level's
  // answer must give.
  room.rectangleTextures = {0, 0, 1};
  room.triangles = 1;
  room.triangleTextures = {2};
  counts.rooms = {room};
  // Texture 1 is named by a room and by this mesh, which shows that the two counts are kept apart.
  // Colour 9 stands twice so that its count differs from colour 7's.
  counts.meshes = {
      MeshContent{.vertices = 4, .normals = 4, .texturedRectangles = {1}, .colouredRectangles = {7, 9, 9}}};
  // Both ends are 3, so the range holds texture 3 alone and textures 0 to 2 must come back as not
  // animated.
  counts.animatedRanges = {{3, 3}};
  BuiltLevel level = buildTr1Level(counts);
  // Gives a reference into the level's bytes, so an assignment changes the file itself. A page is
  // 256 rows of 256 bytes: (5, 3) of page 1 lies 65536 + 3 * 256 + 5 = 66309 bytes after the start
  // of the textiles.
  const auto pixel = [&](int page, int x, int y) -> char& {
    return level.bytes[level.at("Textiles") + static_cast<std::size_t>(page) * 65536 + y * 256 + x];
  };
  // x 5 is inside texture 0, which begins at 4, but left of texture 1, which begins at 6. The
  // opaque texture therefore has no say in this pixel.
  pixel(1, 5, 3) = '\0';
  pixel(1, 200, 200) = '\0';
  // Just right of texture 1 and still inside texture 0: a pixel of a see-through texture that is
  // not index 0 and must keep its palette colour.
  pixel(1, 10, 4) = '\x2A';
  return level;
}

// Adds BUILT.PHD to the sample folder of the base fixture, so each test can ask for a level whose
// contents it can work out from knownLevel().
class StudioEndpointsTest : public StudioFixture {
 protected:
  // The base runs first because it fills the folder and starts the server. BUILT.PHD is written
  // while the studio already listens, as are the files the tests add, so the tests depend on the
  // studio seeing files that arrive after its start.
  void SetUp() override {
    StudioFixture::SetUp();
    folder_.writeFile("BUILT.PHD", knownLevel().bytes);
  }
};

// Walks the studio's own table rather than the map of requests, which is how an endpoint without a
// request is noticed. Each answer is checked for its status, its content type and, where it is
// JSON, its schema.
TEST_F(StudioEndpointsTest, EveryEndpointOfTheTableAnswersInItsSchema) {
  // One request for each endpoint; an endpoint added to the table without one here fails.
  folder_.writeFile("EDIT.MOD", textureEntry("A1.org", {"abcd"}) + textureEntry("A2.org", {"efgh"}));
  // Painted in palette colour 5 of the builder's palette.
  const authoring::Rgb five{static_cast<std::uint8_t>(eightBit(15)), static_cast<std::uint8_t>(eightBit(16)),
                            static_cast<std::uint8_t>(eightBit(17))};
  // Colour 5 takes bytes 15, 16 and 17 of the palette, which eightBit() turns into 61, 65 and 69.
  // The picture holds no other colour, so each pixel matches the palette of the level that the
  // paint request names.
  const ByteString png = authoring::encodePng(authoring::RgbImage{4, 4, std::vector<authoring::Rgb>(16, five)}).bytes;
  // Maps an endpoint's path to the schema expected of it and to the call that asks it. An empty
  // schema name stands for a PNG answer. The calls are lambdas, so nothing is sent until the loop
  // reaches the endpoint, and they use png by reference, which must outlive them.
  const std::map<std::string, std::pair<std::string, std::function<httplib::Result()>>> requests = {
      {"/api/folder", {"studio-folder", [&] { return get("/api/folder"); }}},
      {"/api/level", {"studio-level", [&] { return get("/api/level?name=BUILT.PHD"); }}},
      {"/api/page.png", {"", [&] { return get("/api/page.png?level=BUILT.PHD&page=1"); }}},
      {"/api/texture", {"studio-texture", [&] { return get("/api/texture?level=BUILT.PHD&kind=object&index=0"); }}},
      {"/api/library", {"studio-library", [&] { return get("/api/library?name=user.mod"); }}},
      {"/api/rooms", {"studio-rooms", [&] { return get("/api/rooms?level=LEVEL1.PHD&texture=3"); }}},
      {"/api/check-upload",
       {"studio-upload-check", [&] { return checkUpload(R"({"kind": "level"})", readSample("GYM.PHD"), "GYM.PHD"); }}},
      {"/api/sets", {"sets", [&] { return get("/api/sets"); }}},
      {"/api/coverage",
       {"studio-coverage", [&] { return get("/api/coverage?level=LEVEL1.PHD&library=user.mod&set=%2FT&index=0"); }}},
      {"/api/places", {"studio-places", [&] { return get("/api/places?level=BUILT.PHD&index=3"); }}},
      {"/api/download/page.png", {"", [&] { return get("/api/download/page.png?level=BUILT.PHD&page=1"); }}},
      {"/api/download/texture.png", {"", [&] { return get("/api/download/texture.png?level=BUILT.PHD&index=0"); }}},
      {"/api/download/entry.png",
       {"", [&] { return get("/api/download/entry.png?library=user.mod&name=D1.org&level=LEVEL1.PHD"); }}},
      {"/api/cut-texture",
       {"add-texture",
        [&] {
          return post("/api/cut-texture",
                      R"({"library": "EDIT.MOD", "name": "X1.org", "level": "BUILT.PHD", "objectTexture": 1})");
        }}},
      {"/api/paint-texture",
       {"add-texture",
        [&] {
          return paint(R"({"library": "EDIT.MOD", "name": "X1.mod", "level": "BUILT.PHD", "dryRun": true})", png,
                       "painted.png");
        }}},
      {"/api/remove-entry",
       {"remove", [&] { return post("/api/remove-entry", R"({"library": "EDIT.MOD", "name": "A1.org"})"); }}},
      {"/api/rename-entry",
       {"rename",
        [&] {
          // Renames A2.org because the removal above takes A1.org away. With an entry each,
          // neither request depends on which of them the table lists first.
          return post("/api/rename-entry", R"({"library": "EDIT.MOD", "oldName": "A2.org", "newName": "B2.org"})");
        }}},
  };
  // The table decides the order of the requests, so the ones that change EDIT.MOD must not rely on
  // the order in which the map spells them.
  for (const authoring::Endpoint& endpoint : authoring::studioEndpoints()) {
    const auto request = requests.find(std::string(endpoint.path));
    // Must stop the test here: the lines below read through the iterator, which at the end of the
    // map points to nothing.
    ASSERT_NE(request, requests.end()) << endpoint.path << " has no request in this test";
    EXPECT_EQ(request->second.first, endpoint.schema) << endpoint.path;
    const httplib::Result result = request->second.second();
    // A picture has no JSON to hold against a schema, so its status and type are checked directly.
    if (endpoint.schema.empty()) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 200) << endpoint.path;
      EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << endpoint.path;
    } else {
      valid(result, 200, std::string(endpoint.schema));
      EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8") << endpoint.path;
    }
  }
}

TEST_F(StudioEndpointsTest, TheFolderTellsEachLevelsVersionAndPagesAndEachLibrarysEntries) {
  // Four bytes of version, 0x2D, and four of the page count, 1, both with the low byte first, then
  // one page of 65536 bytes. The length 8 is given because the text holds NUL bytes, at the first
  // of which a plain literal would end.
  folder_.writeFile("TR2.PHD", ByteString("\x2D\0\0\0\x01\0\0\0", 8) + ByteString(65536, '\x05'));
  // Two bytes are too few for the four of a version, so both version and pages must come back as
  // null while the file is still listed.
  folder_.writeFile("TINY.PHD", "ab");
  // Stands beside LEVEL1.PHD as a second file, which needs a file system that tells upper from
  // lower case; on another one the count of seven levels below would not hold.
  folder_.writeFile("level1.phd", readSample("LEVEL1.PHD"));
  folder_.writeFile("long name.phd", readSample("GYM.PHD"));
  folder_.writeFile("USER.MOD", textureEntry("A.org", {"ab", "cd"}) + colourEntry("B.mod", "xyz"));
  // The eight bytes that open a PNG, under a library's name: the file must be listed among the
  // libraries with a problem, and not among the images.
  folder_.writeFile("PICTURE.MOD", ByteString("\x89PNG\r\n\x1a\n", 8));
  // Five bytes that are no PNG. The file is listed as an image all the same, by its name and with
  // its size.
  folder_.writeFile("shot.png", "12345");
  const JsonValue folder = valid(get("/api/folder"), 200, "studio-folder");
  // The display name the fixture hands to ServedFolder, not the path of the temporary folder.
  EXPECT_EQ(folder["folder"].string(), "the folder");

  // The pointers lead into the parsed answer, so folder has to stay alive and unchanged while the
  // maps are used. Keyed by exact name, two spellings of one name remain two entries.
  std::map<std::string, const JsonValue*> levels, libraries;
  for (const JsonValue& level : folder["levels"].array()) levels[level["name"].string()] = &level;
  for (const JsonValue& library : folder["libraries"].array()) libraries[library["name"].string()] = &library;
  // Two levels of the sample, BUILT.PHD from SetUp() and the four written above.
  ASSERT_EQ(levels.size(), 7u);
  const JsonValue& built = *levels.at("BUILT.PHD");
  EXPECT_EQ(built["version"].integer(), 0x20);
  EXPECT_TRUE(built["tombRaider1"].boolean());
  EXPECT_EQ(built["pages"].integer(), 2);
  // Builds the level a second time for its size, which relies on knownLevel() giving the same
  // bytes at each call.
  EXPECT_EQ(built["bytes"].integer(), static_cast<std::int64_t>(knownLevel().bytes.size()));
  const JsonValue& tr2 = *levels.at("TR2.PHD");
  EXPECT_EQ(tr2["version"].integer(), 0x2D);
  EXPECT_FALSE(tr2["tombRaider1"].boolean());
  EXPECT_EQ(tr2["pages"].integer(), 1);
  EXPECT_TRUE((*levels.at("TINY.PHD"))["version"].isNull());
  EXPECT_TRUE((*levels.at("TINY.PHD"))["pages"].isNull());
  // greltix upper-cases a level's name: of two spellings it finds the upper-case one.
  EXPECT_EQ((*levels.at("level1.phd"))["greltixName"].string(), "LEVEL1.PHD");
  EXPECT_FALSE((*levels.at("level1.phd"))["greltixFindsIt"].boolean());
  EXPECT_TRUE((*levels.at("LEVEL1.PHD"))["greltixFindsIt"].boolean());
  // A name with a blank never reaches greltix whole.
  EXPECT_TRUE((*levels.at("long name.phd"))["greltixName"].isNull());
  EXPECT_FALSE((*levels.at("long name.phd"))["greltixFindsIt"].boolean());

  // The sample's user.mod and the two libraries written above.
  ASSERT_EQ(libraries.size(), 3u);
  // The number of entries in the sample library; it has to follow when the sample changes.
  EXPECT_EQ((*libraries.at("user.mod"))["entries"].integer(), 72);
  EXPECT_TRUE((*libraries.at("user.mod"))["problem"].isNull());
  // greltix opens "user.mod": of two spellings that one is its library.
  EXPECT_TRUE((*libraries.at("user.mod"))["greltixUses"].boolean());
  EXPECT_FALSE((*libraries.at("USER.MOD"))["greltixUses"].boolean());
  EXPECT_EQ((*libraries.at("USER.MOD"))["entries"].integer(), 2);
  EXPECT_NE((*libraries.at("PICTURE.MOD"))["problem"].string().find("is not a patch library"), std::string::npos);
  // PICTURE.MOD starts like a PNG and is still not counted here.
  ASSERT_EQ(folder["images"].array().size(), 1u);
  EXPECT_EQ(folder["images"][0]["name"].string(), "shot.png");
  EXPECT_EQ(folder["images"][0]["bytes"].integer(), 5);
}

TEST_F(StudioEndpointsTest, ALevelGivesItsTexturesFacesAndPaletteAsTheLevelHoldsThem) {
  // Asks in lower case on purpose: the answer must carry the name as the folder spells it.
  const JsonValue level = valid(get("/api/level?name=built.phd"), 200, "studio-level");
  EXPECT_EQ(level["name"].string(), "BUILT.PHD");
  EXPECT_TRUE(level["tr1"].boolean());
  EXPECT_TRUE(level["reason"].isNull());
  EXPECT_EQ(level["pages"].integer(), 2);
  // One row for each object texture of knownLevel(), in the order of its records, since the loop
  // matches rows by index.
  struct Expected {
    std::int64_t page, x, y, width, height;
    bool triangle;
    const char* attribute;
    std::int64_t roomFaces, meshFaces;
    bool animated;
  };
  // The triangle's corners run from 0 to 31 and both ends count, so its rectangle is 31 - 0 + 1 =
  // 32 pixels wide and high. Texture 3 has no face at all and is known by its animated range.
  const Expected expected[] = {
      {1, 4, 2, 16, 8, false, "see-through", 2, 0, false},
      {1, 6, 3, 4, 4, false, "opaque", 1, 1, false},
      {0, 0, 0, 32, 32, true, "opaque", 1, 0, false},
      {0, 64, 64, 32, 32, false, "opaque", 0, 0, true},
  };
  const auto& objects = level["objectTextures"].array();
  // The loop reads expected at the index of each answered texture, so a longer answer has to stop
  // the test before it.
  ASSERT_EQ(objects.size(), std::size(expected));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const JsonValue& t = objects[i];
    const Expected& e = expected[i];
    EXPECT_EQ(t["index"].integer(), static_cast<std::int64_t>(i));
    EXPECT_EQ((std::vector<std::int64_t>{t["page"].integer(), t["x"].integer(), t["y"].integer(), t["width"].integer(),
                                         t["height"].integer()}),
              (std::vector<std::int64_t>{e.page, e.x, e.y, e.width, e.height}))
        << i;
    EXPECT_EQ(t["triangle"].boolean(), e.triangle) << i;
    EXPECT_EQ(t["attribute"].string(), e.attribute) << i;
    EXPECT_EQ(t["seeThrough"].boolean(), std::string(e.attribute) == "see-through") << i;
    EXPECT_EQ(t["roomFaces"].integer(), e.roomFaces) << i;
    EXPECT_EQ(t["meshFaces"].integer(), e.meshFaces) << i;
    EXPECT_EQ(t["animated"].boolean(), e.animated) << i;
  }
  ASSERT_EQ(level["spriteTextures"].array().size(), 1u);
  const JsonValue& sprite = level["spriteTextures"][0];
  EXPECT_EQ((std::vector<std::int64_t>{sprite["page"].integer(), sprite["x"].integer(), sprite["y"].integer(),
                                       sprite["width"].integer(), sprite["height"].integer()}),
            (std::vector<std::int64_t>{0, 100, 100, 8, 16}));
  // One row for each palette index in use, not one for each face: the mesh's 7, 9, 9 become colour
  // 7 with one face and colour 9 with two.
  const auto& coloured = level["colouredFaces"].array();
  ASSERT_EQ(coloured.size(), 2u);
  EXPECT_EQ(coloured[0]["paletteIndex"].integer(), 7);
  EXPECT_EQ(coloured[0]["faces"].integer(), 1);
  EXPECT_EQ(coloured[1]["paletteIndex"].integer(), 9);
  EXPECT_EQ(coloured[1]["faces"].integer(), 2);
  // The builder's palette: byte i is i mod 64.
  const auto& palette = level["palette"].array();
  ASSERT_EQ(palette.size(), 256u);
  // Colour 21 is where the builder's bytes wrap: 63, 64 and 65 give 63, 0 and 1. Colour 255 is the
  // last one, with bytes 765 to 767 giving 61, 62 and 63, and 63 must show as the full 255.
  for (const int colour : {0, 1, 21, 22, 200, 255}) {
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(palette[colour][channel].integer(), eightBit((3 * colour + channel) % 64)) << colour << " " << channel;
    }
  }
}

TEST_F(StudioEndpointsTest, AFileThatIsNoTombRaider1LevelKeepsItsPagesInGrey) {
  // The same small file as in the folder test. Each pixel is byte 5, so it makes no difference
  // which one is compared below.
  folder_.writeFile("TR2.PHD", ByteString("\x2D\0\0\0\x01\0\0\0", 8) + ByteString(65536, '\x05'));
  const JsonValue level = valid(get("/api/level?name=TR2.PHD"), 200, "studio-level");
  EXPECT_FALSE(level["tr1"].boolean());
  EXPECT_NE(level["reason"].string().find("not a Tomb Raider 1 level"), std::string::npos);
  EXPECT_EQ(level["pages"].integer(), 1);
  // Without a Tomb Raider 1 palette there are no colours to give, which is why the page below is
  // expected in grey.
  EXPECT_TRUE(level["palette"].isNull());
  EXPECT_TRUE(level["objectTextures"].array().empty());
  const auto page = get("/api/page.png?level=TR2.PHD&page=0");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  const auto decoded = authoring::decodePng(page->body, 256, 256);
  // Stops the test when the decoder gave no image, because std::get on the other alternative would
  // throw.
  ASSERT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded));
  const auto& image = std::get<authoring::DecodedImage>(decoded);
  // Byte 5 in grey levels.
  EXPECT_EQ(authoring::pixelColours(image)[1234], (authoring::Rgba{5, 5, 5, 255}));
}

TEST_F(StudioEndpointsTest, APageIsItsBytesInThePaletteWithHolesAsACheckerboard) {
  const BuiltLevel built = knownLevel();
  // The palette is taken from the level's own answer, so this test checks that the page and the
  // level agree; the palette's values are checked against the builder in the test of the level.
  const JsonValue level = json(get("/api/level?name=BUILT.PHD"));
  const auto page = get("/api/page.png?level=BUILT.PHD&page=1");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  const auto decoded = authoring::decodePng(page->body, 256, 256);
  ASSERT_TRUE(std::holds_alternative<authoring::DecodedImage>(decoded));
  const auto& image = std::get<authoring::DecodedImage>(decoded);
  // Both helpers below find a pixel at y * 256 + x, which fits an image of just this width.
  ASSERT_EQ(image.width, 256);
  ASSERT_EQ(image.height, 256);
  const std::vector<authoring::Rgba> colours = authoring::pixelColours(image);
  const auto shown = [&](int x, int y) { return colours[static_cast<std::size_t>(y * 256 + x)]; };
  // Works out the expected colour from the level's bytes: the byte at (x, y) of page 1, looked up
  // in the palette. The cast to unsigned char matters where char is signed, as an index above 127
  // would otherwise turn negative.
  const auto inPalette = [&](int x, int y) {
    const auto index = static_cast<unsigned char>(built.bytes[built.at("Textiles") + 65536 + y * 256 + x]);
    const JsonValue& colour = level["palette"][index];
    return authoring::Rgba{static_cast<std::uint8_t>(colour[0].integer()),
                           static_cast<std::uint8_t>(colour[1].integer()),
                           static_cast<std::uint8_t>(colour[2].integer()), 255};
  };
  // Two corners of the page, the non-zero pixel inside texture 0, the index 0 that lies in no
  // texture, and the first pixel of texture 1. The fourth shows that index 0 alone does not make a
  // hole.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {10, 4}, {255, 255}, {200, 200}, {6, 3}}) {
    EXPECT_EQ(shown(x, y), inPalette(x, y)) << x << ", " << y;
  }
  // The hole at (5, 3): squares of two pixels in two greys; it falls on a dark one.
  const authoring::Rgb hole = authoring::kHoleDark;
  // The alpha is 255: a hole is drawn in opaque grey, not left transparent in the PNG.
  EXPECT_EQ(shown(5, 3), (authoring::Rgba{hole[0], hole[1], hole[2], 255}));
  // Pages count from 0, so 2 is the first one a level of two pages lacks. A well-formed number of
  // a page that is not there gets 404, unlike the malformed requests below.
  const auto pages = get("/api/page.png?level=BUILT.PHD&page=2");
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->status, 404);
  // A word, a negative number, no page and a page given twice.
  for (const char* target : {"/api/page.png?level=BUILT.PHD&page=one", "/api/page.png?level=BUILT.PHD&page=-1",
                             "/api/page.png?level=BUILT.PHD", "/api/page.png?level=BUILT.PHD&page=0&page=1"}) {
    const auto refused = get(target);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << target;
  }
}

TEST_F(StudioEndpointsTest, ATexturesCardNamesTheTexturesThatSharePixelsWithIt) {
  const JsonValue big = valid(get("/api/texture?level=BUILT.PHD&kind=object&index=0"), 200, "studio-texture");
  EXPECT_EQ(big["kind"].string(), "object");
  EXPECT_EQ(big["attribute"].string(), "see-through");
  EXPECT_TRUE(big["seeThrough"].boolean());
  EXPECT_EQ(big["roomFaces"].integer(), 2);
  // Texture 0 itself is not in its own list, and neither are the textures of page 0, whatever
  // their coordinates.
  ASSERT_EQ(big["sharing"].array().size(), 1u);
  const JsonValue& inside = big["sharing"][0];
  EXPECT_EQ(inside["kind"].string(), "object");
  EXPECT_EQ(inside["index"].integer(), 1);
  // The overlap is given in coordinates of the page, not of texture 0: x is 6, where texture 1
  // begins, and not 6 - 4 = 2.
  EXPECT_EQ(inside["overlap"]["x"].integer(), 6);
  EXPECT_EQ(inside["overlap"]["width"].integer(), 4);

  const JsonValue small = valid(get("/api/texture?level=BUILT.PHD&kind=object&index=1"), 200, "studio-texture");
  ASSERT_EQ(small["sharing"].array().size(), 1u);
  EXPECT_EQ(small["sharing"][0]["index"].integer(), 0);
  // Only the part of texture 0 inside texture 1's rectangle.
  EXPECT_EQ(small["sharing"][0]["overlap"]["width"].integer(), 4);

  const JsonValue sprite = valid(get("/api/texture?level=BUILT.PHD&kind=sprite&index=0"), 200, "studio-texture");
  EXPECT_EQ(sprite["kind"].string(), "sprite");
  EXPECT_TRUE(sprite["seeThrough"].boolean());
  // The field is absent, not null or zero.
  EXPECT_FALSE(sprite.has("roomFaces"));
  EXPECT_EQ(sprite["width"].integer(), 8);

  const JsonValue triangle = valid(get("/api/texture?level=BUILT.PHD&kind=object&index=2"), 200, "studio-texture");
  EXPECT_TRUE(triangle["triangle"].boolean());
  EXPECT_TRUE(triangle["sharing"].array().empty());

  // Indices 4 and 1 are the first past the four object textures and the one sprite, and get 404.
  // An unknown kind, a missing index and an index in hexadecimal get 400.
  for (const auto& [target, status] :
       std::vector<std::pair<std::string, int>>{{"/api/texture?level=BUILT.PHD&kind=object&index=4", 404},
                                                {"/api/texture?level=BUILT.PHD&kind=sprite&index=1", 404},
                                                {"/api/texture?level=BUILT.PHD&kind=room&index=0", 400},
                                                {"/api/texture?level=BUILT.PHD&kind=object", 400},
                                                {"/api/texture?level=BUILT.PHD&kind=object&index=0x1", 400}}) {
    valid(get(target), status, "studio-error");
  }
}

TEST_F(StudioEndpointsTest, ALibraryListsItsEntriesInFileOrder) {
  const ByteString library =
      textureEntry("A.org", {"abcd", "efgh"}) + colourEntry("COLOR1.ORG", "xyz") + entryHead("CUT.mod", 40) + "short";
  // The last entry's head announces 40, but just the five bytes of "short" follow, so it must be
  // listed and marked incomplete instead of spoiling the entries before it.
  folder_.writeFile("MINE.MOD", library);
  const JsonValue listed = valid(get("/api/library?name=mine.mod"), 200, "studio-library");
  EXPECT_EQ(listed["name"].string(), "MINE.MOD");
  EXPECT_EQ(listed["bytes"].integer(), static_cast<std::int64_t>(library.size()));
  const auto& entries = listed["entries"].array();
  ASSERT_EQ(entries.size(), 3u);
  // Positions in a library count from 1, while the texture indices of a level count from 0.
  EXPECT_EQ(entries[0]["position"].integer(), 1);
  EXPECT_EQ(entries[0]["name"].string(), "A.org");
  EXPECT_EQ(entries[0]["kind"].string(), "texture");
  // The width is the length of a row, "abcd", and the rows are the two strings given to
  // textureEntry().
  EXPECT_EQ(entries[0]["width"].integer(), 4);
  EXPECT_EQ(entries[0]["rows"].integer(), 2);
  EXPECT_TRUE(entries[0]["complete"].boolean());
  EXPECT_EQ(entries[1]["name"].string(), "COLOR1.ORG");
  EXPECT_EQ(entries[1]["kind"].string(), "colour");
  EXPECT_TRUE(entries[1]["width"].isNull());
  EXPECT_EQ(entries[1]["dataBytes"].integer(), 3);
  EXPECT_EQ(entries[2]["name"].string(), "CUT.mod");
  EXPECT_FALSE(entries[2]["complete"].boolean());
  // A file that is no library says so.
  folder_.writeFile("PICTURE.MOD", ByteString("\x89PNG\r\n\x1a\n", 8));
  // The answer is still 200: the fault of the file is told in its problem field, not as a refusal.
  const JsonValue picture = valid(get("/api/library?name=PICTURE.MOD"), 200, "studio-library");
  EXPECT_NE(picture["problem"].string().find("is not a patch library"), std::string::npos);
}

TEST_F(StudioEndpointsTest, AnUploadedImageIsJudgedByALevelsPaletteAndALevelByTheReader) {
  const JsonValue level = json(get("/api/level?name=BUILT.PHD"));
  // Takes the colour from the palette the studio answered, so a pixel painted with it matches
  // exactly, with no rounding in between.
  const auto colour = [&](int index) {
    const JsonValue& c = level["palette"][index];
    return authoring::Rgb{static_cast<std::uint8_t>(c[0].integer()), static_cast<std::uint8_t>(c[1].integer()),
                          static_cast<std::uint8_t>(c[2].integer())};
  };
  // Four pixels: two palette colours, and twice one colour that is no palette colour.
  authoring::RgbImage painted{2, 2, {colour(3), colour(40), {1, 2, 250}, {1, 2, 250}}};
  // The colour 1, 2, 250 cannot be in the palette, whatever its order: 6-bit values 0 and 1 show
  // as 0 and 4, and 61 and 62 as 247 and 251, so none of its three channels is a value the palette
  // can show.
  const ByteString png = authoring::encodePng(painted).bytes;
  const JsonValue judged =
      valid(checkUpload(R"({"kind": "image", "level": "BUILT.PHD"})", png, "painted.png"), 200, "studio-upload-check");
  EXPECT_EQ(judged["kind"].string(), "image");
  EXPECT_EQ(judged["fileName"].string(), "painted.png");
  EXPECT_EQ(judged["width"].integer(), 2);
  // Written as a palette image of its own colours, whose palette is not the level's.
  EXPECT_TRUE(judged["indexed"].boolean());
  EXPECT_EQ(judged["paletteOf"].string(), "BUILT.PHD");
  // Pixels are counted one by one and colours once each, so the repeated colour gives 2 and 1.
  EXPECT_EQ(judged["offPalette"]["pixels"].integer(), 2);
  EXPECT_EQ(judged["offPalette"]["colours"].integer(), 1);

  // Without a level in the request there is no palette to judge by, and the image is described
  // alone.
  const JsonValue alone = valid(checkUpload(R"({"kind": "image"})", png, "painted.png"), 200, "studio-upload-check");
  EXPECT_TRUE(alone["paletteOf"].isNull());
  EXPECT_TRUE(alone["offPalette"].isNull());

  // Wider than a texture row is refused before its pixels are read.
  const ByteString wide = authoring::encodePng(authoring::RgbImage{257, 1, std::vector<authoring::Rgb>(257)}).bytes;
  // 257 is one pixel more than the 256 of a page's row.
  valid(checkUpload(R"({"kind": "image"})", wide, "wide.png"), 400, "studio-error");

  // The level is judged from the uploaded bytes, which have to fit the fixture's limit of 1 MiB.
  // Its two pages take 131072 of them; sixteen pages would already fill the limit.
  const JsonValue read =
      valid(checkUpload(R"({"kind": "level"})", knownLevel().bytes, "BUILT.PHD"), 200, "studio-upload-check");
  EXPECT_EQ(read["kind"].string(), "level");
  EXPECT_EQ(read["pages"].integer(), 2);
  EXPECT_EQ(read["objectTextures"].integer(), 4);
  EXPECT_EQ(read["spriteTextures"].integer(), 1);
}

}  // namespace
}  // namespace greltix::test
