// SPDX-License-Identifier: MIT
// greltix-lib rename: gives an entry of a library another name.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/Objections.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/EntryRename.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Gives the entry that greltix's lookup finds for OLD the name NEW, in place:\n"
    "only the {NAME} name bytes of its tag change (NEW padded with blanks), so every\n"
    "other byte of LIBRARY stays where it is. NEW has at most {NAME} bytes of printable\n"
    "ASCII, without blanks, \"<\" and \">\"; letters match in either case, so\n"
    "renaming d1.ORG to D1.org only spells it again.\n"
    "\n"
    "Refused, with nothing written: an OLD the library does not hold, or holds\n"
    "only inside another entry's data; a NEW that the lookup would find elsewhere\n"
    "first (the renamed entry would never be used) or after it (the renamed entry\n"
    "would be found instead of that one); a NEW that the built-in sets look up as\n"
    "an entry of the other kind. A later entry with OLD's tag, which greltix then\n"
    "finds for OLD, stops the command unless --force is given. greltix's lookup\n"
    "is run on the new library: NEW must find the entry and every other name the\n"
    "same data as before.\n"
    "\n"
    "  --force   rename even then, or when LIBRARY does not look like a library\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place, and keeps its permissions.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

int runRename(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{}, {"--force"}});
  const auto& positional = arguments.positional(3, 3);
  refuseEntryNamedLibrary(positional[0], host);
  const ByteString oldName = positional[1], newName = positional[2];
  checkEntryName(newName);
  refuseFileNamedEntry(positional[1], host);
  refuseFileNamedEntry(positional[2], host);
  const bool force = arguments.has("--force");
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, positional[0], force, output);
  Objections objections(output);
  const Renaming renaming = renameEntry(library.input, oldName, newName, output, objections);
  if (!objections.allowWrite(force)) return 1;
  files.write(library.output, renaming.library);
  output.out << "renamed " << quoted(oldName) << " at position " << renaming.position << " to " << quoted(newName)
             << " in " << library.input.shown << "\n";
  return 0;
}

}  // namespace

Command renameCommand() {
  return {"rename", "rename LIBRARY OLD NEW [--force]", "give an entry of a library another name",
          withFormatNumbers(kHelp), runRename};
}

}  // namespace greltix::authoring
