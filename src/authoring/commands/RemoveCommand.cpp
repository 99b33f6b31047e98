// SPDX-License-Identifier: MIT
// greltix-lib remove: takes entries out of a library by name.

#include "authoring/commandline/Arguments.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/reports/RemoveReport.h"
#include "authoring/tasks/RemoveTask.h"

namespace greltix::authoring {

namespace {

// Takes entries out of a library by name. runRemove splits the words with Arguments, parseRemove
// checks them and builds a RemoveRequest, and removeEntries does the work and returns one result.
// The report, as text or JSON, and the exit status are both derived from that result.
// removeCommand joins the help, the usage line and runRemove into the Command through which the
// rest of the program reaches them.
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
    "Each set whose run the removal makes stop elsewhere, or no longer stop, is\n"
    "said, as check reads the library: \"greltix /T now stops at D9: D9.org is not\n"
    "in user.mod\". The entries are removed all the same.\n"
    "\n"
    "  --force   remove from LIBRARY even when it does not look like a library\n"
    "  --json    one JSON object instead of the report: \"library\" and\n"
    "            \"libraryHex\" (the name as text; null, or its bytes in hex when\n"
    "            they are no valid UTF-8), \"removed\" (a list of {\"name\" as\n"
    "            stored, \"position\" of its tag, \"bytes\" taken out}, in file\n"
    "            order), \"entriesLeft\", \"bytesLeft\" (the new library's size),\n"
    "            \"stops\" (the sets whose run stops elsewhere now: {\"option\",\n"
    "            \"name\", \"before\" and \"now\" (the item, or null), \"reason\",\n"
    "            \"failure\"}),\n"
    "            \"warnings\" and \"notes\" (what was said on standard error)\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place, and keeps its permissions.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

RemoveRequest parseRemove(const Arguments& arguments, WholeFiles& host) {
  // One library and at least one name; SIZE_MAX leaves the number of names open.
  const auto& positional = arguments.positional(2, SIZE_MAX);
  refuseEntryNamedLibrary(positional[0], host);
  RemoveRequest request{positional[0], {}, arguments.has("--force")};
  for (std::size_t i = 1; i < positional.size(); ++i) {
    checkEntryName(positional[i]);
    refuseFileNamedEntry(positional[i], host);
    // Names are kept in the order typed, and a name given twice is pushed twice.
    request.names.push_back(positional[i]);
  }
  return request;
}

int runRemove(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{}, {"--force", "--json"}});
  // parseRemove runs while the argument is built, so the words are checked in full before
  // removeEntries starts.
  const RemoveResult result = removeEntries(parseRemove(arguments, host), host, output);
  // Nothing is printed here until removeEntries has returned, so an exception from it leaves no
  // half-made report.
  output.out << (arguments.has("--json") ? removeJson(result) : removeText(result));
  return exitStatus(result);
}

}  // namespace

Command removeCommand() {
  return {"remove", "remove LIBRARY NAME... [--force] [--json]", "take entries out of a library by name",
          withFormatNumbers(kHelp), runRemove};
}

}  // namespace greltix::authoring
