// SPDX-License-Identifier: MIT
// greltix-lib init: pass-over entries for every item of a set that the
// library has no entries for, proved on a level by greltix's own run.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/InitReport.h"
#include "authoring/tasks/InitTask.h"

namespace greltix::authoring {

namespace {

// Gives a library pass-over entries for those items of a set that it lacks. parseInit separates
// the set option from the library name and insists on both and on a level; initLibrary adds the
// entries and proves them on that level; runInit prints its result. The level is needed because
// the new library is tried in a run on a copy of it before anything is written. initCommand wraps
// the parts as a Command.
constexpr std::string_view kHelp =
    "For every item of the set that LIBRARY (created when missing) has no entries\n"
    "for, appends a pass-over pair: two entries with which greltix passes over the\n"
    "item, prints \"sostituzione NON eseguita\" for it, writes nothing and goes on\n"
    "to the next item, where without them it would stop the run (STOP). So a\n"
    "library needs entries only for the items you change, in any order.\n"
    "\n"
    "A texture item's pass-over pair is one row of {PASSWIDTH} bytes on both sides: a level\n"
    "row holds {ROW}, so greltix never finds it, on any level. A colour item's is\n"
    "{PASSCOUNT} bytes on both sides, longer than greltix's {WINDOW}-byte search window. The\n"
    "bytes hold a note that says what they are; check, preview and list show\n"
    "them as passing over (no change). Replace them (add-texture or add-colour with\n"
    "--replace) when you make the item's change.\n"
    "\n"
    "An existing entry is never touched. An item with one of its two entries gets\n"
    "the other only when that one is itself a pass-over: R4L (Lunghi) looks up\n"
    "R4.org, as R4 (Totale, Sotto) does, so after init for one of these sets, init\n"
    "for the other adds R4L.mod or R4.mod beside the pass-over R4.org. Beside an\n"
    ".org or a .mod of yours nothing is added (a pass-over .mod would be written\n"
    "where greltix finds your .org): init names the entry that is missing.\n"
    "\n"
    "The new library is checked by running greltix's own driver and patches on a\n"
    "copy of LEVEL in memory: each item given a pass-over must say \"sostituzione\n"
    "NON eseguita\" and write nothing, or nothing is written.\n"
    "\n"
    "  /T /P /S /L /G   the set (one is needed)\n"
    "  --level LEVEL    the level the run is checked on (found as greltix finds it)\n"
    "  --force          add to LIBRARY even when it does not look like a library\n"
    "  --json           one JSON object instead of the report: \"library\" and\n"
    "                   \"libraryHex\" (the name as text; null, or its bytes in hex\n"
    "                   when they are no valid UTF-8), \"newFile\", \"set\" {\"option\",\n"
    "                   \"name\"}, \"level\" and \"levelHex\", \"items\" (one object an\n"
    "                   item: \"item\", \"kind\", \"step\" (\"has its entries\", \"added\n"
    "                   pair\", \"added org\", \"added mod\" or \"left\"), \"added\" (the\n"
    "                   names added), \"reason\" (why it was left, or null)),\n"
    "                   \"entriesAdded\", \"passing\" (items given pass-overs),\n"
    "                   \"provedInTheRun\" (of them, those the run reaches; the\n"
    "                   others were run each on its own), \"stopsAt\" and \"failure\"\n"
    "                   (where the run on LEVEL still stops, and how, or null),\n"
    "                   \"warnings\" and \"notes\" (what was said on standard error);\n"
    "                   printed with exit status 1 too\n"
    "\n"
    "Exit status 1 when the set still cannot run to its end on the level (an item\n"
    "with one entry of yours, or another that stops the run). An empty LEVEL is\n"
    "refused (greltix takes it for a missing one and runs no item), and nothing\n"
    "is written.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

// The set is given as a word such as /T and not as an option with dashes, so it arrives among the
// positional words. They are therefore fetched without limits on their number, split by
// takeSetOption, and counted here by hand.
InitRequest parseInit(const Arguments& arguments) {
  // Must come before the counting: init user.mod /T has two positional words, but only user.mod is
  // left once the set is taken out.
  const WordsAndSet split = takeSetOption(arguments.positional());
  // Also guards the front() in the return statement, which must not be called on an empty list.
  if (split.words.empty()) throw UsageError("the library is needed");
  // Names the first word too many. For init user.mod /T more, the words left are user.mod and
  // more, and the message quotes more.
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  // There is no default set, unlike in preview: init changes a library, and the items to fill in
  // depend on the set. The test also makes the dereference of split.set below valid.
  if (!split.set) throw UsageError("give the set: /T, /P, /S, /L or /G");
  // --level is asked for with required, so its absence is an error and not an empty value. --force
  // is merely passed on; what it allows is settled in initLibrary.
  return {split.words.front(), *split.set, arguments.required("--level"), arguments.has("--force")};
}

int runInit(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // The set words /T, /P and so on are missing from both lists on purpose, as parseInit finds them
  // among the positional words.
  const Arguments arguments(words, {{"--level"}, {"--force", "--json"}});
  // The whole job, proof and writing included, is over when this returns. Only then is the result
  // worth reporting.
  const InitResult result = initLibrary(parseInit(arguments), host, output);
  // Printed before the status is worked out and whatever it will be, so a set that still stops on
  // the level gets its full report along with status 1.
  output.out << (arguments.has("--json") ? initJson(result) : initText(result));
  return exitStatus(result);
}

}  // namespace

// The usage line shows the set without square brackets, since parseInit refuses a command without
// one.
Command initCommand() {
  return {"init", "init LIBRARY /T|/P|/S|/L|/G --level LEVEL [--force] [--json]",
          "pass-over entries for the items of a set that a library lacks", withFormatNumbers(kHelp), runInit};
}

}  // namespace greltix::authoring
