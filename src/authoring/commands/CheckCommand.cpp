// SPDX-License-Identifier: MIT
// greltix-lib check: what greltix will do with the entries of each item of a
// set, without a level or, with --level, also where its writes land in one.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/CheckReport.h"
#include "authoring/tasks/CheckTask.h"

namespace greltix::authoring {

namespace {

// The JSON keys and exit statuses told here are made elsewhere, by checkJson and exitStatus, so a
// change to either has to be carried over into this text by hand. The text goes through
// withFormatNumbers like the other help texts but holds none of its marks, so it comes out as it
// stands. The brace before "page" in the "secondRun" shape does no harm there, since a mark is
// matched whole, with its name and closing brace.
constexpr std::string_view kHelp =
    "For each item of the set (of all five sets without an option), looks up its\n"
    "two entries exactly as greltix does and reads them as its patch does, without\n"
    "a level: both entries present, their headers equal, their rows or bytes all\n"
    "there. Each item is one of:\n"
    "  ready          greltix replaces it wherever the level holds it\n"
    "  skipped        the two headers differ: greltix says so and goes on\n"
    "  never applies  greltix goes on, but can never write it (rows cut short,\n"
    "                 nothing to replace, longer than a level row or a window)\n"
    "  passes over    a pass-over pair (see init): greltix never finds it and goes\n"
    "                 on, with no change\n"
    "  stops the run  an entry is missing (STOP) or greltix fails on it; the run\n"
    "                 ends there\n"
    "  not reached    the run stopped at an earlier item; below it, what the\n"
    "                 item's entries would do on their own\n"
    "and warnings say what may surprise you even so.\n"
    "\n"
    "With --level, each set is also run on a copy of the level in memory, as\n"
    "preview runs it (the level is only read), and a line under each item says\n"
    "where in the level it writes and the sections of the Tomb Raider 1 level\n"
    "that hold the bytes, or that the level does not hold it, that it holds its\n"
    ".mod bytes instead (the change is applied already, with its place), that\n"
    "the run does not reach it, or that the run stops there because greltix may\n"
    "not write the level. A block written outside the texture pages, or a colour\n"
    "outside the palette, is an error that says what greltix would damage.\n"
    "Under a block the object textures and sprites it covers and the faces that\n"
    "name them follow, under a colour the palette colours it changes and who\n"
    "uses them, with preview's warnings about holes and about blocks that change\n"
    "nothing the game draws. A line \"a second run of greltix writes D1 again at\n"
    "page 0 x 8 y 16 (position 1033)\" says where greltix run a second time on\n"
    "the level (the copy as the first run leaves it, by its own driver and\n"
    "patches) would write an item again and change the level, and the set's\n"
    "last line counts them. A level or library name with a blank, which greltix\n"
    "cannot be given, is warned about.\n"
    "\n"
    "  /T /P /S /L /G   Totale, Parziale, Sotto, Lunghi, Gym (any letter case)\n"
    "  --level LEVEL    also run the set on a copy of this level (found as greltix\n"
    "                   finds it)\n"
    "  --json           one JSON object instead of the report: \"library\" and\n"
    "                   \"libraryHex\", \"level\" and \"levelHex\" (the names as text;\n"
    "                   null, or the bytes in hex when they are no valid UTF-8; the\n"
    "                   level null without --level), \"levelEmpty\", \"tr1\" (whether\n"
    "                   the level's sections are named; null without a level)\n"
    "                   and \"tr1Reason\", \"levelRefusal\" (why greltix may not\n"
    "                   write the level, or null), \"sets\" (one object a set:\n"
    "                   \"option\", \"name\", \"items\" (one object an item: \"item\",\n"
    "                   \"kind\", \"org\", \"mod\", \"fate\" (\"ready\", \"skipped\",\n"
    "                   \"never applies\", \"passes over\", \"stops\" or \"fails\"),\n"
    "                   \"reached\", \"failure\" (its number when it stops the run),\n"
    "                   \"reason\", \"entries\" (the entries as the line shows them),\n"
    "                   \"warnings\", \"onLevel\" (null without a level, or the run on\n"
    "                   it: \"outcome\" and \"greltixOutcome\" in preview --json's\n"
    "                   words, \"position\" of its first write, \"sections\",\n"
    "                   \"sound\", \"errors\", \"appliedAt\", \"secondRun\" ({\"page\",\n"
    "                   \"x\", \"y\", \"position\"} or null) and \"warnings\")),\n"
    "                   \"stopsAt\" and \"levelStopsAt\" (the item the entries or\n"
    "                   the level stop the run at, or null), \"runsToItsEnd\",\n"
    "                   \"skipped\", \"neverApplying\", \"passingOver\",\n"
    "                   \"appliedAlready\" and \"secondRun\" (counts on the level, null\n"
    "                   without one), \"damaging\" (the items that would write\n"
    "                   outside the texture pages or the palette)), \"warnings\"\n"
    "                   and \"notes\" (what was said on standard error); printed\n"
    "                   with exit status 1 too\n"
    "\n"
    "Exit status 1 when a set cannot run to its end (some item stops the run), and\n"
    "with --level when a write lands outside the texture pages or the palette,\n"
    "when greltix could not write the level (it fails at its first write), or when\n"
    "the level is empty (greltix takes it for a missing one). A change applied\n"
    "already is no problem (the level holds it), as for preview; nor is what a\n"
    "second run would write again.\n";

// Splits the command line in two steps: Arguments has set the options and their values apart, then
// takeSetOption takes the set option out of the positional words, so that what remains can only be
// the library. For example "check my.mod /P --level LEVEL1.PHD" leaves the single word my.mod,
// with Parziale as the set and LEVEL1.PHD as the level.
CheckRequest parseCheck(const Arguments& arguments) {
  const WordsAndSet split = takeSetOption(arguments.positional());
  // Index 1 is the first word too many, as index 0 is the library. The error ends the command with
  // status 2 before any library is looked at.
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  // The emptiness test has to come before front(), which is undefined on an empty vector.
  // kDefaultLibrary is a string_view, so it is made a std::string to give both branches one type.
  // The set goes on as it is, absent when no option named one, and checkLibrary then covers all
  // five sets; derive fills in Parziale at this point instead. The values are matched to
  // CheckRequest by position: library, set, level.
  return {split.words.empty() ? std::string(kDefaultLibrary) : split.words.front(), split.set,
          arguments.value("--level")};
}

// The report is written only once checkLibrary has returned, so a usage error or a failure thrown
// on the way leaves without one. Report and exit status are both taken from the same result, so
// they cannot tell different stories, and a set that cannot run to its end still gets its full
// report along with status 1.
int runCheck(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // The first list names the options that take the next word as their value, the second the plain
  // switches. That is why --level is read with value() and --json with has(); an option moved to
  // the other list must be read the other way too.
  const Arguments arguments(words, {{"--level"}, {"--json"}});
  const CheckResult result = checkLibrary(parseCheck(arguments), host, output);
  // The parentheses are needed: << binds tighter than ?:, so without them the bool would be
  // printed and the chosen report dropped. Only the chosen one of the two reports is built.
  output.out << (arguments.has("--json") ? checkJson(result) : checkText(result));
  return exitStatus(result);
}

}  // namespace

// The values follow the member order of Command: name, usage, summary, help, run. The first three
// are views of string literals, which live as long as the program, while the help is a string the
// Command owns, because withFormatNumbers builds it anew. The usage starts at the command's name,
// as helpText puts "usage: greltix-lib " before it.
Command checkCommand() {
  return {"check", "check [LIBRARY] [/T|/P|/S|/L|/G] [--level LEVEL] [--json]",
          "what greltix will do with each item's entries, without a level or on one", withFormatNumbers(kHelp),
          runCheck};
}

}  // namespace greltix::authoring
