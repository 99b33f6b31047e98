// SPDX-License-Identifier: MIT
// greltix-lib remove: takes entries out of a library by name.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/EntryRemoval.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Takes the entries NAME... out of LIBRARY: each entry from its tag to the end\n"
    "of its data; what lies between entries stays. Names match as greltix's lookup\n"
    "matches them (d1.ORG is D1.org), and a name takes with it every entry of its\n"
    "tag, since greltix would find a later one in its place.\n"
    "\n"
    "Refused, with nothing written: a name the library does not hold, one the lookup\n"
    "finds inside another entry's data, an entry whose data covers another's tag,\n"
    "and a removal after which greltix's lookup would find anything else than\n"
    "before for another name (it is run on the new library to see).\n"
    "\n"
    "  --force   remove from LIBRARY even when it does not look like a library\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place, and keeps its permissions.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

int runRemove(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{}, {"--force"}});
  const auto& positional = arguments.positional(2, SIZE_MAX);
  refuseEntryNamedLibrary(positional[0], host);
  std::vector<ByteString> names;
  for (std::size_t i = 1; i < positional.size(); ++i) {
    checkEntryName(positional[i]);
    refuseFileNamedEntry(positional[i], host);
    names.push_back(positional[i]);
  }
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, positional[0], arguments.has("--force"), output);
  const Removal removal = removeEntries(library.input, names);
  files.write(library.output, removal.library);
  for (const RemovedEntry& entry : removal.removed) {
    output.out << "removed " << quoted(entry.name) << " at position " << entry.position << " (" << entry.bytes
               << " bytes) from " << library.input.shown << "\n";
  }
  output.out << library.input.shown << ": " << removal.entriesLeft << (removal.entriesLeft == 1 ? " entry" : " entries")
             << " left in " << removal.library.size() << " bytes\n";
  return 0;
}

}  // namespace

Command removeCommand() {
  return {"remove", "remove LIBRARY NAME... [--force]", "take entries out of a library by name",
          withFormatNumbers(kHelp), runRemove};
}

}  // namespace greltix::authoring
