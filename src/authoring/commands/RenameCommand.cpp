// SPDX-License-Identifier: MIT
// greltix-lib rename: gives an entry of a library another name.

#include "authoring/commandline/Arguments.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/reports/RenameReport.h"
#include "authoring/tasks/RenameTask.h"

namespace greltix::authoring {

namespace {

// Gives one entry of a library a new name. runRename parses LIBRARY OLD NEW and the two flags,
// parseRename checks the words and fills a RenameRequest, and renameEntry carries it out. Its
// result supplies the report, in text or JSON, as well as the exit status. Words are checked
// before renameEntry is called, so a refusal there ends the command with that work not begun.
constexpr std::string_view kHelp =
    "Gives the entry that greltix's lookup finds for OLD the name NEW, in place:\n"
    "only the {NAME} name bytes of its tag change (NEW padded with blanks), so every\n"
    "other byte of LIBRARY stays where it is. NEW has at most {NAME} bytes of printable\n"
    "ASCII, without blanks, \"<\" and \">\"; letters match in either case, so\n"
    "renaming d1.ORG to D1.org only spells it again.\n"
    "\n"
    "Refused, with nothing written: an OLD the library does not hold, holds only\n"
    "inside another entry's data, or holds with a length field of 0 (which the\n"
    "lookup reads as missing, as list and check say); a NEW that the lookup would\n"
    "find elsewhere first (the renamed entry would never be used) or after it (the\n"
    "renamed entry would be found instead of that one); a NEW that the built-in\n"
    "sets look up as an entry of the other kind, or that names a file here. A\n"
    "later entry with OLD's tag, which greltix then finds for OLD, stops the\n"
    "command unless --force is given. greltix's lookup is run on the new library:\n"
    "NEW must find the entry and every other name the same data as before.\n"
    "Each set whose run the new name makes stop elsewhere, or no longer stop, is\n"
    "said, as check reads the library: \"greltix /T now stops at D3: D3.mod is not\n"
    "in user.mod\". The entry is renamed all the same.\n"
    "\n"
    "  --force   rename even then, or when LIBRARY does not look like a library\n"
    "  --json    one JSON object instead of the report: \"library\" and\n"
    "            \"libraryHex\" (the name as text; null, or its bytes in hex when\n"
    "            they are no valid UTF-8), \"oldName\", \"newName\", \"position\" (of\n"
    "            the entry's tag), \"written\" (false when a warning stopped the\n"
    "            command), \"stops\" (the sets whose run stops elsewhere now:\n"
    "            {\"option\", \"name\", \"before\" and \"now\" (the item, or null),\n"
    "            \"reason\", \"failure\"}), \"warnings\" and \"notes\" (what was said\n"
    "            on standard error); printed with exit status 1 too when nothing\n"
    "            was written\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place, and keeps its permissions.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

// Takes exactly three positional words, in the order of the usage line: "user.mod D1.org D3.org"
// asks for D1.org in user.mod to become D3.org. The checks signal a refusal by exception, since
// nothing they return is used.
RenameRequest parseRename(const Arguments& arguments, WholeFiles& host) {
  const auto& positional = arguments.positional(3, 3);
  refuseEntryNamedLibrary(positional[0], host);
  // The braces fill the request by position, and the three words have the same type: swapping OLD
  // and NEW here would still compile and rename the wrong way round.
  const RenameRequest request{positional[0], positional[1], positional[2], arguments.has("--force")};
  // Only NEW goes through checkEntryName. OLD has to match an entry that already stands in the
  // library, so it is not held to the rules for a newly given name.
  checkEntryName(request.newName);
  // OLD and NEW are both put through the file-name check, OLD first, so when both would be refused
  // the message is about OLD.
  refuseFileNamedEntry(positional[1], host);
  refuseFileNamedEntry(positional[2], host);
  return request;
}

int runRename(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{}, {"--force", "--json"}});
  const RenameResult result = renameEntry(parseRename(arguments, host), host, output);
  // The report is printed before the status is worked out and whatever that status is, so a rename
  // that a warning stopped is still reported, with exit status 1.
  output.out << (arguments.has("--json") ? renameJson(result) : renameText(result));
  return exitStatus(result);
}

}  // namespace

Command renameCommand() {
  return {"rename", "rename LIBRARY OLD NEW [--force] [--json]", "give an entry of a library another name",
          withFormatNumbers(kHelp), runRename};
}

}  // namespace greltix::authoring
