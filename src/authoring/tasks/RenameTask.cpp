// SPDX-License-Identifier: MIT
#include "authoring/tasks/RenameTask.h"

#include "authoring/commandline/Objections.h"
#include "authoring/entries/EntryRename.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

RenameResult renameEntry(const RenameRequest& request, WholeFiles& host, const Warnings& warnings) {
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, request.library, request.force, warnings);
  Objections objections(warnings);
  // The overload that edits in memory: it collects objections instead of throwing them, so the
  // entry's position can be reported even when nothing is written.
  const Renaming renaming = renameEntry(library.input, request.oldName, request.newName, warnings, objections);
  RenameResult result{library.input.shown, request.oldName, request.newName, renaming.position, false, {}, {}};
  // With force the write goes ahead despite objections; without it, written stays false, stops
  // stays empty and the caller still gets a result.
  result.written = objections.allowWrite(request.force);
  if (result.written) {
    files.write(library.output, renaming.library);
    result.stops = stopChanges(library.input.bytes, renaming.library, library.input.shown);
  }
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
