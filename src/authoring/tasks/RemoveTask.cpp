// SPDX-License-Identifier: MIT
#include "authoring/tasks/RemoveTask.h"

#include "authoring/entries/LibraryEdit.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

RemoveResult removeEntries(const RemoveRequest& request, WholeFiles& host, const Warnings& warnings) {
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, request.library, request.force, warnings);
  // This calls the overload that works on the library's bytes and builds the new library in
  // memory; a name that cannot go ends the task here, before the write.
  const Removal removal = removeEntries(library.input, request.names);
  files.write(library.output, removal.library);
  // The stops come from comparing the library as read with the one just written.
  return {library.input.shown,
          removal.removed,
          removal.entriesLeft,
          static_cast<std::int64_t>(removal.library.size()),
          warnings.warnings(),
          warnings.notes(),
          stopChanges(library.input.bytes, removal.library, library.input.shown)};
}

}  // namespace greltix::authoring
