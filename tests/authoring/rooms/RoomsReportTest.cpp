// SPDX-License-Identifier: MIT
// What greltix-lib rooms says of an export, in both forms, from one result:
// the rooms and what each holds, the pages, the run and how it ended, what
// was left out; the JSON object with the same facts.

#include "authoring/rooms/RoomsReport.h"

#include <gtest/gtest.h>

#include "support/JsonValue.h"

namespace greltix::authoring {
namespace {

// Builds one hand-filled export and checks the two reports made from it against fixed text and
// fixed JSON members. No level is read, so a failure here points at the wording or the member
// names and not at the export. The text test adds a second, nearly empty export for the wording
// used when there is no texture, page or run. The numbers need not agree with one another, as the
// totals are not sums over the rooms.
RoomsExport aRunsExport() {
  RoomsExport exported;
  exported.level = "LEVEL1.PHD";
  exported.texture = 3;
  // The values are the room's number, its rectangles, its triangles and its placed static meshes.
  // The numbers mix 0, 1 and larger counts so that singular and plural are both needed: "1
  // rectangle" against "22 rectangles", and "0 triangles" in the plural.
  exported.rooms = {{0, 22, 1, 0}, {4, 1, 0, 2}};
  exported.pages = {0, 3};
  exported.meshes = 3;
  exported.vertices = 100;
  exported.triangles = 50;
  exported.roomFacesLeftOut = 2;
  exported.meshFacesLeftOut = 1;
  exported.staticMeshesLeftOut = 1;
  exported.run = RoomsExport::Run{ModificationSetId::Lunghi, "user.mod", 1, "STOP"};
  // The warning appears in the JSON but not in the expected text, which is compared whole, so
  // adding it to the text report would fail the first test.
  exported.warnings = {"a warning"};
  return exported;
}

TEST(RoomsReport, SaysWhatTheAssetHoldsAndWhatTheRunDid) {
  EXPECT_EQ(roomsReportText(aRunsExport(), "rooms.gltf"),
            "wrote rooms.gltf: 2 rooms of LEVEL1.PHD, those that show object texture 3: 0 and 4\n"
            "  room 0: 22 rectangles, 1 triangle, 0 static meshes\n"
            "  room 4: 1 rectangle, 0 triangles, 2 static meshes\n"
            "  3 meshes, 100 vertices, 50 triangles; 2 texture pages as images: 0 and 3\n"
            "  the pages and the palette as the run of /L (Lunghi) with user.mod leaves them: 1 item replaced, "
            "then the run ends with STOP\n"
            "  left out: 2 room faces and 1 mesh face that name a texture, a page or a vertex the level lacks\n"
            "  left out: 1 placed static mesh whose mesh the level lacks or cannot read\n");
  // Texture, pages and run stay unset, which gives "every one", "no texture page" and no line on a
  // run. Of the left-out counts just the mesh faces are set, so the zero room faces go unmentioned
  // and the verb turns singular.
  RoomsExport every;
  every.level = "GYM.PHD";
  every.rooms = {{0, 1, 0, 0}};
  every.meshes = 1;
  every.vertices = 4;
  every.triangles = 2;
  every.meshFacesLeftOut = 1;
  EXPECT_EQ(roomsReportText(every, "-"),
            "wrote -: 1 room of GYM.PHD, every one\n"
            "  room 0: 1 rectangle, 0 triangles, 0 static meshes\n"
            "  1 mesh, 4 vertices, 2 triangles; no texture page\n"
            "  left out: 1 mesh face that names a texture, a page or a vertex the level lacks\n");
}

TEST(RoomsReport, JsonHasTheSameFacts) {
  const test::JsonParse parsed = test::parseJson(roomsReportJson(aRunsExport(), "rooms.gltf"));
  // The next line dereferences the parsed value, so a failed parse has to end the test here.
  ASSERT_TRUE(parsed.value) << parsed.error;
  const test::JsonValue& json = *parsed.value;
  EXPECT_EQ(json["output"].string(), "rooms.gltf");
  EXPECT_TRUE(json["outputHex"].isNull());
  EXPECT_EQ(json["level"].string(), "LEVEL1.PHD");
  EXPECT_EQ(json["texture"].integer(), 3);
  // The fixture never sets this member: its rooms were chosen by texture 3, and the default must
  // come through as false.
  EXPECT_FALSE(json["named"].boolean());
  ASSERT_EQ(json["rooms"].array().size(), 2u);
  EXPECT_EQ(json["rooms"][1]["room"].integer(), 4);
  EXPECT_EQ(json["rooms"][1]["rectangles"].integer(), 1);
  EXPECT_EQ(json["rooms"][1]["staticMeshes"].integer(), 2);
  EXPECT_EQ(json["texturePages"].array().size(), 2u);
  EXPECT_EQ(json["texturePages"][1].integer(), 3);
  EXPECT_EQ(json["meshes"].integer(), 3);
  EXPECT_EQ(json["vertices"].integer(), 100);
  EXPECT_EQ(json["triangles"].integer(), 50);
  EXPECT_EQ(json["leftOut"]["roomFaces"].integer(), 2);
  EXPECT_EQ(json["leftOut"]["meshFaces"].integer(), 1);
  EXPECT_EQ(json["leftOut"]["staticMeshes"].integer(), 1);
  // The set is its switch alone here, where the text report adds the name in brackets.
  EXPECT_EQ(json["run"]["set"].string(), "/L");
  EXPECT_EQ(json["run"]["library"].string(), "user.mod");
  EXPECT_EQ(json["run"]["itemsReplaced"].integer(), 1);
  EXPECT_EQ(json["run"]["end"].string(), "STOP");
  ASSERT_EQ(json["warnings"].array().size(), 1u);
  EXPECT_EQ(json["warnings"][0].string(), "a warning");
}

}  // namespace
}  // namespace greltix::authoring
