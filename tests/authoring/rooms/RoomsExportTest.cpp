// SPDX-License-Identifier: MIT
// The rooms export's result on levels built in the test: a run that writes
// into a room's data leaves the rooms as the level has them and says so,
// with how many items replaced and how the run ended; and what the export
// holds is counted as it is.

#include "authoring/rooms/RoomsExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "run/ModificationSet.h"
#include "support/LibraryBytes.h"
#include "support/Tr1LevelBuilder.h"

namespace greltix::authoring {
namespace {

/// One room of one textured rectangle, with 600 spare words of data; its
/// palette colour 0 black, so that the reader has nothing to warn about.
test::BuiltLevel roomyLevel() {
  test::LevelCounts counts;
  counts.objectTextureRecords = {test::rectangleTexture(0, 0, 0, 8, 8)};
  counts.rooms[0].slackWords = 600;
  counts.rooms[0].rectangleTextures = {0};
  counts.rooms[0].faceVertices = {{0, 1, 2, 3}};
  test::BuiltLevel level = test::buildTr1Level(counts);
  level.put("Palette", 0, ByteString(3, '\0'));
  return level;
}

TEST(RoomsExport, ARunThatWritesIntoTheRoomsLeavesThemAsTheLevelHasThem) {
  test::BuiltLevel built = roomyLevel();
  // Two rows of 4 bytes in the room's spare words, where the texture scan
  // reads the level as rows of 256 from position 9: greltix finds them there.
  std::size_t offset = built.at("room0.Data") + 400;
  while ((offset - 8) % 256 != 0) ++offset;
  built.bytes.replace(offset, 4, "\x11\x12\x13\x14");
  built.bytes.replace(offset + 256, 4, "\x15\x16\x17\x18");
  const std::vector<SetItem> items = setItems(ModificationSetId::Lunghi);
  ASSERT_GE(items.size(), 2u);
  // Only the first item's entries: the run stops at the second.
  const ByteString library = test::textureEntry(items[0].orgName(), {"\x11\x12\x13\x14", "\x15\x16\x17\x18"}) +
                             test::textureEntry(items[0].modName(), {"mmmm", "mmmm"});

  RoomsRequest request{"ROOMY.PHD", built.bytes, {}, std::nullopt, std::nullopt};
  const RoomsExport plain = exportRooms(request);
  request.run = RoomsRequest::Run{ModificationSetId::Lunghi, "user.mod", library};
  const RoomsExport run = exportRooms(request);

  ASSERT_TRUE(run.run.has_value());
  EXPECT_EQ(run.run->itemsReplaced, 1);
  EXPECT_EQ(run.run->end, "STOP");
  EXPECT_EQ(run.run->library, "user.mod");
  EXPECT_EQ(run.warnings, (std::vector<std::string>{
                              "the run changes 8 bytes outside the texture pages and the palette; the rooms are "
                              "shown as the level has them, with the pages and the palette as the run leaves them"}));
  // The pages are as they were: the asset is the level's own.
  EXPECT_EQ(run.document, plain.document);
  EXPECT_FALSE(plain.run.has_value());
  EXPECT_TRUE(plain.warnings.empty());
}

TEST(RoomsExport, CountsWhatTheAssetHolds) {
  const test::BuiltLevel built = roomyLevel();
  const RoomsExport exported = exportRooms({"ROOMY.PHD", built.bytes, {0}, std::nullopt, std::nullopt});
  EXPECT_EQ(exported.level, "ROOMY.PHD");
  EXPECT_TRUE(exported.named);
  ASSERT_EQ(exported.rooms.size(), 1u);
  EXPECT_EQ(exported.rooms[0].rectangles, 1);
  EXPECT_EQ(exported.rooms[0].triangles, 0);
  EXPECT_EQ(exported.pages, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(exported.meshes, 1);
  EXPECT_EQ(exported.vertices, 4);
  EXPECT_EQ(exported.triangles, 2);
  EXPECT_EQ(exported.document.substr(0, 9), "{\"asset\":");
}

TEST(RoomsExport, RefusesWhatTheLevelLacksWithNothingExported) {
  const test::BuiltLevel built = roomyLevel();
  EXPECT_THROW(exportRooms({"ROOMY.PHD", built.bytes, {1}, std::nullopt, std::nullopt}), ToolError);
  EXPECT_THROW(exportRooms({"ROOMY.PHD", built.bytes, {}, 1, std::nullopt}), ToolError);
  const ByteView cut = ByteView(built.bytes).substr(0, built.bytes.size() - 1);
  EXPECT_THROW(exportRooms({"ROOMY.PHD", cut, {}, std::nullopt, std::nullopt}), ToolError);
}

}  // namespace
}  // namespace greltix::authoring
