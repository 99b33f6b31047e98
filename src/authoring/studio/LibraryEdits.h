// SPDX-License-Identifier: MIT
#pragma once
/// The studio's edits of a library, each the very task the command line
/// runs (tasks/), on the folder's files as greltix started in the folder
/// finds them (ServedFolder::commandFiles), and answered with the
/// command's own --json document:
///   POST /api/cut-texture: {"library", "name", "level", "objectTexture",
///     "replace", "force", "dryRun"}, add-texture LIBRARY NAME --from LEVEL
///     --object-texture I;
///   POST /api/paint-texture: a form of the part "request", {"library",
///     "name", "level", "like", "nearest", "replace", "force", "dryRun"},
///     and the part "image", the PNG: add-texture LIBRARY NAME --image
///     IMAGE --level LEVEL, the image as uploaded;
///   POST /api/remove-entry: {"library", "name", "force"}, remove;
///   POST /api/rename-entry: {"library", "oldName", "newName", "force"},
///     rename.
/// A dry run ("dryRun": true) says every warning the write would meet and
/// writes nothing, so the page shows them before the author saves. The
/// studio checks of its own only what the command line's words check
/// before the task: each file named as one of the folder's of its kind
/// (a level, a library: a new library is one more .MOD in the folder), and
/// each new entry name one a library can hold; everything else is the
/// task's, refusals too.

#include "authoring/studio/StudioEndpoints.h"

namespace greltix::authoring {

StudioAnswer cutTextureAnswer(const StudioRequest& request, StudioContext& context);
StudioAnswer paintTextureAnswer(const StudioRequest& request, StudioContext& context);
StudioAnswer removeEntryAnswer(const StudioRequest& request, StudioContext& context);
StudioAnswer renameEntryAnswer(const StudioRequest& request, StudioContext& context);

}  // namespace greltix::authoring
