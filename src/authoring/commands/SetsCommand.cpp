// SPDX-License-Identifier: MIT
// greltix-lib sets: the items of each built-in set in run order, with the
// entries each looks up, from the program's own set table.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/SetsReport.h"
#include "authoring/tasks/SetsTask.h"

namespace greltix::authoring {

namespace {

// Lists the items of the built-in sets and the entries they look up. runSets accepts at most a set
// option and --json, asks listSets for the sets and prints the answer as text or JSON, with the
// exit status drawn from the same result. No library or level is opened, so the host parameter
// goes unused.
constexpr std::string_view kHelp =
    "Lists the items of each built-in set (of one set with its option), in the\n"
    "order greltix runs them, as greltix's own table holds them: each item's kind\n"
    "(texture or colour) and the two entries its patch looks up in the library.\n"
    "A texture item looks up its first two characters + .org and its whole name +\n"
    ".mod, so R4L (Lunghi) looks up R4.org, as R4 (Totale, Sotto) does; a colour\n"
    "item looks up its name + .org and + .mod. greltix stops at the first item\n"
    "whose entries are missing: init makes pass-over entries for those you leave\n"
    "as they are.\n"
    "\n"
    "  /T /P /S /L /G   Totale, Parziale, Sotto, Lunghi, Gym (any letter case)\n"
    "  --json           one JSON object instead: {\"sets\": [{\"option\", \"name\",\n"
    "                   \"items\": [{\"item\", \"kind\" (\"texture\" or \"colour\"),\n"
    "                   \"org\", \"mod\"}, ...]}, ...]}\n";

// The host parameter has no name because it is not needed; it stays so that the signature matches
// the other commands' run functions.
int runSets(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles&) {
  const Arguments arguments(words, {{}, {"--json"}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  // Whatever remains once the set option is taken out is an error, as this command has no file to
  // name.
  if (!split.words.empty()) throw UsageError("unexpected argument \"" + split.words.front() + "\"");
  // An empty set means that no option was given, and every set is listed.
  const SetsResult result = listSets({split.set});
  output.out << (arguments.has("--json") ? setsJson(result) : setsText(result));
  return exitStatus(result);
}

}  // namespace

// The help goes in as it stands, since it has no number marks to fill.
Command setsCommand() {
  return {"sets", "sets [/T|/P|/S|/L|/G] [--json]", "the items of each set in run order, and the entries they look up",
          std::string(kHelp), runSets};
}

}  // namespace greltix::authoring
