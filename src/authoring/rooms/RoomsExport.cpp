// SPDX-License-Identifier: MIT
#include "authoring/rooms/RoomsExport.h"

#include <algorithm>
#include <utility>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/rooms/GltfDocument.h"
#include "authoring/rooms/PageImages.h"
#include "authoring/rooms/RoomScene.h"
#include "authoring/rooms/RoomSelection.h"
#include "authoring/rooms/SetRunCopy.h"
#include "level/Tr1Format.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

namespace {

// Turns a request for rooms of a level into a drawing (scene, page images, palettes) or into a
// finished glTF asset. drawRooms reads the level, settles which rooms are wanted, runs a set on a
// copy when one is given, then builds the scene and, from it, the page images; exportRooms calls
// drawRooms and adds the document. Geometry comes from the level's own bytes even with a run,
// while pages and palette then come from the run's copy. A request that cannot be met leaves as a
// ToolError before anything is returned.
constexpr std::string_view kGenerator = "greltix-lib rooms";

// A count of 5 gives "5, 0 to 4"; zero has its own word, since it would otherwise read "0, 0 to
// -1".
std::string range(std::int64_t count) {
  return count == 0 ? "none" : std::to_string(count) + ", 0 to " + std::to_string(count - 1);
}

// A texture outranks room numbers: when both are given, the numbers are not looked at. Numbers
// come back just as asked for, in the same order and with any repeats; with neither given, a level
// of 3 rooms yields 0, 1, 2.
std::vector<std::int32_t> chosenRooms(const RoomsRequest& request, const Tr1Level& level) {
  const auto rooms = static_cast<std::int64_t>(level.geometry.rooms.size());
  if (request.texture) {
    const auto textures = static_cast<std::int64_t>(level.texturing.objectTextures.size());
    if (*request.texture >= textures) {
      throw ToolError(request.levelName + ": object texture " + std::to_string(*request.texture) +
                      " does not exist: the level has " + range(textures));
    }
    std::vector<std::int32_t> showing = roomsShowing(level, *request.texture);
    if (showing.empty()) {
      throw ToolError(request.levelName + ": no room shows object texture " + std::to_string(*request.texture) +
                      " (no face of a room, or of a static mesh placed in one, names it or an animated range that " +
                      "holds it); nothing was exported");
    }
    return showing;
  }
  if (request.rooms.empty()) {
    std::vector<std::int32_t> every(level.geometry.rooms.size());
    for (std::size_t r = 0; r < every.size(); ++r) every[r] = static_cast<std::int32_t>(r);
    return every;
  }
  for (const std::int32_t room : request.rooms) {
    if (room >= rooms) {
      throw ToolError(request.levelName + ": room " + std::to_string(room) + " does not exist: the level has " +
                      range(rooms));
    }
  }
  return request.rooms;
}

/// The number of bytes that differ between the two, outside the texture pages and the palette.
std::int64_t changedElsewhere(const Tr1Level& level, ByteView before, ByteView after) {
  std::int64_t changed = 0;
  // Only the length both share is compared, which keeps the index inside the shorter one; bytes
  // past it are not counted.
  for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    if (before[i] == after[i]) continue;
    // The level's range tests count positions from 1 and i counts from 0, so the first byte is
    // asked about as position 1.
    const auto position = static_cast<std::int64_t>(i) + 1;
    if (!level.inTexturePages(position, 1) && !level.inPalette(position, 1)) ++changed;
  }
  return changed;
}

}  // namespace

RoomsDrawing drawRooms(const RoomsRequest& request) {
  const Tr1Level level = readTr1Level(request.level, Tr1Hint{request.levelName});
  if (!level.tr1) throw ToolError(request.levelName + ": " + level.reason);
  RoomsDrawing drawing;
  RoomsExport& out = drawing.facts;
  out.level = request.levelName;
  out.texture = request.texture;
  out.named = !request.rooms.empty();
  out.warnings = level.warnings;
  const std::vector<std::int32_t> rooms = chosenRooms(request, level);
  if (request.texture) drawing.showing = texturesShowing(level.texturing, *request.texture);

  // The pages and the palette the asset shows: the level's, or the run's.
  ByteView pages = request.level;
  drawing.levelPalette = level.palette;
  drawing.palette = level.palette;
  // Declared outside the branch because pages becomes a view into run->level: the copy must live
  // until pageImages has read it at the end.
  std::optional<SetRunCopy> run;
  if (request.run) {
    run = runSetOnCopy(request.run->set, request.level, request.run->library);
    pages = run->level;
    // The palette's place is taken from the level as read before the run, and counts from 1, hence
    // the 1 taken off. levelPalette keeps the level's own colours for comparison.
    drawing.palette = decodeTr1Palette(
        ByteView(run->level).substr(static_cast<std::size_t>(*level.palettePosition - 1), tr1format::kPaletteBytes));
    out.run = RoomsExport::Run{request.run->set, request.run->libraryName, run->itemsReplaced,
                               run->end.normal() ? std::string() : failureDescription(run->end.failureCode)};
    // Such changes do not reach the scene, which is built from the level read above, so the reader
    // is warned of them instead.
    if (const std::int64_t elsewhere = changedElsewhere(level, request.level, run->level); elsewhere > 0) {
      out.warnings.push_back("the run changes " + std::to_string(elsewhere) + (elsewhere == 1 ? " byte" : " bytes") +
                             " outside the texture pages and the palette; the rooms are shown as the level "
                             "has them, with the pages and the palette as the run leaves them");
    }
  }

  drawing.scene = buildRoomScene(level, drawing.palette, rooms);
  const RoomScene& scene = drawing.scene;
  out.pages = scene.pages;
  out.roomFacesLeftOut = scene.roomFacesLeftOut;
  out.meshFacesLeftOut = scene.meshFacesLeftOut;
  out.staticMeshesLeftOut = scene.staticMeshesLeftOut;
  for (const SceneRoom& room : scene.rooms) {
    out.rooms.push_back({room.room, room.rectangles, room.triangles, room.staticMeshes});
  }
  out.meshes = static_cast<std::int64_t>(scene.meshes.size());
  for (const SceneMesh& mesh : scene.meshes) {
    for (const ScenePrimitive& primitive : mesh.primitives) {
      out.vertices += static_cast<std::int64_t>(primitive.vertices.size());
      // Three indices make one triangle: 12 indices count as 4.
      out.triangles += static_cast<std::int64_t>(primitive.indices.size() / 3);
    }
  }
  // Has to follow buildRoomScene, whose page list says which pages need an image.
  drawing.pages = pageImages(level, pages, drawing.palette, scene.pages);
  return drawing;
}

RoomsExport exportRooms(const RoomsRequest& request) {
  RoomsDrawing drawing = drawRooms(request);
  drawing.facts.document = gltfDocument(drawing.scene, drawing.pages, kGenerator);
  // A member of a local is not moved on return by itself; without std::move the whole document
  // would be copied.
  return std::move(drawing.facts);
}

}  // namespace greltix::authoring
