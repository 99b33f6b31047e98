// SPDX-License-Identifier: MIT
#pragma once
/// The studio's downloads, each the PNG the command line's export writes
/// to standard output, by the very task (tasks/), on the folder's files as
/// greltix started in the folder finds them:
///   GET /api/download/page.png?level=L&page=P: export L --page P -;
///   GET /api/download/texture.png?level=L&index=I: export L
///     --object-texture I -, the texture's rectangle, to repaint;
///   GET /api/download/entry.png?library=M&name=N[&level=L]: export-entry M
///     N - [--level L], in the level's palette or grey levels.
/// Each is an attachment under a name that says what it holds, after the
/// file's own name in the folder ("LEVEL1-texture-3.png"), made of letters,
/// digits, "-", "_" and "." alone, so it is a plain file name everywhere.

#include "authoring/studio/StudioEndpoints.h"

namespace greltix::authoring {

StudioAnswer downloadPageAnswer(const StudioRequest& request, StudioContext& context);
StudioAnswer downloadTextureAnswer(const StudioRequest& request, StudioContext& context);
StudioAnswer downloadEntryAnswer(const StudioRequest& request, StudioContext& context);

/// The name a download is offered under: the stem of `file` (its last ".",
/// and what follows, taken off) and `what`, joined by "-", every other byte
/// as "_", and ".png".
std::string downloadName(std::string_view file, std::string_view what);

}  // namespace greltix::authoring
