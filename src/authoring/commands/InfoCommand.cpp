// SPDX-License-Identifier: MIT
// greltix-lib info: what a level file is, section by section, as the level
// reader finds it.

#include "authoring/commandline/Arguments.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/InfoReport.h"
#include "authoring/tasks/InfoTask.h"

namespace greltix::authoring {

namespace {

// Describes a level file section by section. runInfo parses the words, readLevelInfo examines the
// file, and the InfoResult is printed as text or JSON and turned into the exit status. A file that
// turns out to be no Tomb Raider 1 level still comes back as a result to print, with status 1,
// whereas one that cannot be read prints nothing on standard output. infoCommand offers all this
// to the caller as a Command.
constexpr std::string_view kHelp =
    "Reads the level as a Tomb Raider 1 PC level and tells its size, its version,\n"
    "the number of texture pages and the position of the first byte after them,\n"
    "the palette's position and layout, every section (field or array) of the file\n"
    "in file order with its first position and length, and the reader's warnings.\n"
    "\n"
    "The palette lies after the light map (the standard layout) or after the sprite\n"
    "sequences (palette-moved, as in demo levels). Both layouts are tried; the one\n"
    "that reads to the end of the file with 6-bit palette colours is taken. When\n"
    "both do, the standard one is, unless the name ends in .TUB or:\n"
    "  --palette-moved   prefer the palette-moved layout\n"
    "\n"
    "  --json   print one JSON object instead: \"file\" (the name as text) and\n"
    "           \"fileHex\" (null, or, for a name whose bytes are no valid UTF-8,\n"
    "           which stand as U+FFFD in \"file\", all its bytes in hex, to\n"
    "           recover it exactly), \"bytes\", \"tr1\" (true or\n"
    "           false), \"reason\" (why it is not a TR1 level), \"version\",\n"
    "           \"texturePages\", \"pagesEnd\" (the first position after the pages),\n"
    "           \"palettePosition\", \"layout\" (\"standard\" or \"palette-moved\"; for\n"
    "           a damaged level, that of the sections read), \"sections\" (a\n"
    "           list of {\"name\", \"position\", \"length\"}) and \"warnings\" (a\n"
    "           list of texts). Every key is always there; a value the reader\n"
    "           did not find is null (\"reason\" of a TR1 level too).\n"
    "\n"
    "For a file that is not a TR1 level (another game's, damaged, too short) it\n"
    "says why, and shows the sections read before the damage. Positions are\n"
    "1-based, as greltix counts them.\n"
    "Exit status 0 for a TR1 level, 1 for any other file or when the level cannot\n"
    "be read (then the message goes to standard error, and nothing to standard\n"
    "output, with --json too).\n";

int runInfo(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // The first list is empty because no option of this command takes a value. Thus the word after
  // --palette-moved is never swallowed, and info --palette-moved LEVEL works like info LEVEL
  // --palette-moved.
  const Arguments arguments(words, {{}, {"--json", "--palette-moved"}});
  // Exactly one word is demanded before element 0 is taken, so the index always has something to
  // refer to. The switch states a preference between two layouts that both read well; it does not
  // force one.
  const InfoRequest request{arguments.positional(1, 1)[0], arguments.has("--palette-moved")};
  const InfoResult info = readLevelInfo(request, host);
  // Printed always to standard output, since this command writes no other data there that the
  // report would have to make way for.
  output.out << (arguments.has("--json") ? infoJson(info) : infoText(info));
  // The status comes from the result and not from the form printed, so a script gets the same
  // answer with and without --json.
  return exitStatus(info);
}

}  // namespace

// The help holds no names in braces to be replaced by numbers, so it is copied into a string as it
// stands. Should such a name be added, it has to go through withFormatNumbers as in the other
// commands.
Command infoCommand() {
  return {"info", "info LEVEL [--json] [--palette-moved]", "what a level file holds, section by section",
          std::string(kHelp), runInfo};
}

}  // namespace greltix::authoring
