// SPDX-License-Identifier: MIT
#include "authoring/tasks/RevertTask.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/ToolFiles.h"
#include "run/StartUp.h"

namespace greltix::authoring {

RevertResult revertLevel(const RevertRequest& request, WholeFiles& host, const Warnings& warnings) {
  ToolFiles files(host);
  const ToolFile& level = files.readLevel(request.level);
  const ToolFile& library =
      files.readLibrary(request.library.value_or(std::string(kLibraryName)), ToolFiles::Missing::Refused);
  // The output is claimed before the checks and the search, so a refused output costs no work and
  // leaves nothing written.
  const ToolFile& copy = files.claimOutput(request.output, FileRole::Copy);
  if (level.bytes.empty()) {
    throw ToolError(level.shown + " is empty, and greltix takes an empty level for a missing one: it applies nothing");
  }
  if (const auto foreign = notALibrary(library.bytes, listLibrary(library.bytes), library.shown)) {
    throw ToolError(*foreign);
  }

  RevertResult result{level.shown, library.shown, copy.shown, request.set, request.choices, {}, false, {}, {}};
  // This overload works on the bytes alone and writes no file.
  result.reversion = revertLevel(level.bytes, library.bytes, library.shown, request.set, request.choices);
  // Any other outcome is not an error here: it is returned in the reversion with written left
  // false, for the caller to report.
  if (result.reversion.outcome == Reversion::Outcome::Reverted) {
    // The reverted level is an overlay on level.bytes, so its pieces must be written while files
    // is alive and before the overlay is replaced by an empty one below.
    files.write(copy, result.reversion.level.pieces());
    result.written = true;
  }
  // It lies on the level's bytes, which go with the files.
  result.reversion.level = OverlayFile();
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
