// SPDX-License-Identifier: MIT
#pragma once
/// The rooms that show one object texture, as the studio's 3D view draws
/// them: the scene the rooms export builds (RoomsExport.h, drawRooms), of
/// the level as it is, or with the pages and the palette a set's run on a
/// copy leaves (the rooms themselves are the level's either way), with the
/// textures whose faces show the one asked for, to be marked, and the
/// colour to mark them in (OutlineColour.h: far from every colour of the
/// palettes shown). As a value, and as the JSON of GET /api/rooms, which
/// carries the scene as the page's WebGL takes it: each primitive's
/// vertices, indices and faces as little-endian arrays in base 64, each
/// page as its PNG in base 64.

#include <cstdint>
#include <optional>
#include <string>

#include "authoring/pictures/OutlineColour.h"
#include "authoring/rooms/RoomsExport.h"
#include "authoring/studio/ServedFolder.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct RoomsView {
  std::string level;
  std::int64_t texture = 0;
  RoomsDrawing drawing;
  OutlineColour outline;
};

struct RoomsViewRun {
  ModificationSetId set;
  const ServedRead& library;
};

/// A level that is no TR1 level, a texture it lacks or one that no room
/// shows is a ToolError, as for the export.
RoomsView roomsView(const ServedRead& level, std::int64_t texture, const std::optional<RoomsViewRun>& run);
std::string roomsViewJson(const RoomsView& view);

}  // namespace greltix::authoring
