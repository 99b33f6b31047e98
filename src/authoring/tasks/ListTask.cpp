// SPDX-License-Identifier: MIT
#include "authoring/tasks/ListTask.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

ListResult listEntries(const ListRequest& request, WholeFiles& host) {
  ToolFiles files(host);
  // A library that is not there is refused instead of being listed as one with no entries.
  const ToolFile& library = files.readLibrary(request.library, ToolFiles::Missing::Refused);
  ListResult result{library.shown, listLibrary(library.bytes)};
  // The check weighs the bytes together with their listing, so the listing has to be made first.
  if (const auto foreign = notALibrary(library.bytes, result.listing, library.shown)) throw ToolError(*foreign);
  return result;
}

}  // namespace greltix::authoring
