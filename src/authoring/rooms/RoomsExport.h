// SPDX-License-Identifier: MIT
#pragma once
/// The work of `greltix-lib rooms`: a Tomb Raider 1 level's rooms (every
/// one, those asked for, or those that show one object texture) and the
/// static meshes placed in them, as a glTF asset (RoomScene.h,
/// GltfDocument.h), and what it holds. With a set and a library, the pages
/// and the palette are those the set's run on a copy leaves; the rooms, and
/// all else, are the level's own.
///
/// A level that is no TR1 level, a room it lacks, an object texture it
/// lacks, or a texture no room shows is a ToolError: nothing is exported.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "authoring/rooms/PageImages.h"
#include "authoring/rooms/RoomScene.h"
#include "level/Tr1Palette.h"
#include "platform/Bytes.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct RoomsRequest {
  std::string levelName;  ///< as messages show it
  ByteView level;
  std::vector<std::int32_t> rooms;      ///< the rooms asked for, in order; none: every room
  std::optional<std::int64_t> texture;  ///< the rooms that show this object texture
  struct Run {
    ModificationSetId set;
    std::string libraryName;
    ByteView library;
  };
  std::optional<Run> run;
};

struct ExportedRoom {
  std::int32_t room = 0;
  std::int64_t rectangles = 0, triangles = 0, staticMeshes = 0;
};

struct RoomsExport {
  std::string level;
  std::optional<std::int64_t> texture;
  bool named = false;  ///< the rooms were asked for by number
  std::vector<ExportedRoom> rooms;
  std::vector<std::int64_t> pages;  ///< drawn from, each an image
  std::int64_t meshes = 0, vertices = 0, triangles = 0;
  std::int64_t roomFacesLeftOut = 0, meshFacesLeftOut = 0, staticMeshesLeftOut = 0;
  struct Run {
    ModificationSetId set;
    std::string library;
    std::int64_t itemsReplaced = 0;
    std::string end;  ///< how it ended, when not at the end of the set: "STOP", "failure 62 ..."
  };
  std::optional<Run> run;
  /// The level reader's warnings, and the export's own.
  std::vector<std::string> warnings;
  ByteString document;  ///< the glTF asset
};

RoomsExport exportRooms(const RoomsRequest& request);

/// The export before it is written as an asset, for a view that draws the
/// scene itself: the export's facts (all but the document), the scene, the
/// images of the pages it draws from, the palette they and the coloured
/// faces show (the run's, with a run) and the level's own, and the object
/// textures whose faces show the texture asked for (RoomSelection.h; none
/// when no texture was asked for). Refuses what exportRooms refuses.
struct RoomsDrawing {
  RoomsExport facts;
  RoomScene scene;
  std::vector<PageImage> pages;
  Tr1Palette palette{}, levelPalette{};
  std::set<std::int64_t> showing;
};

RoomsDrawing drawRooms(const RoomsRequest& request);

}  // namespace greltix::authoring
