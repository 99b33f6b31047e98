// SPDX-License-Identifier: MIT
// greltix-lib list: every entry of a library in file order, with warnings.

#include "authoring/commandline/Arguments.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/ListReport.h"
#include "authoring/tasks/ListTask.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Lists every entry of the library in file order: the position of its tag, its\n"
    "name as stored, its kind and size (texture: row length x row count from its\n"
    "header; colour: byte count; \"pass-over\" for the entries init makes, which\n"
    "greltix never finds) and whether its data is all there.\n"
    "\n"
    "Below an entry, warnings say where greltix's lookup would surprise you:\n"
    "  - a later entry with the same tag: the lookup takes the first, never this one;\n"
    "  - a tag inside the data of an earlier entry: the lookup takes it all the same;\n"
    "  - a length field of 0: the lookup reads the entry as missing;\n"
    "  - a name that fills all {NAME} bytes: a longer name was cut to {NAME};\n"
    "  - header values or length fields that greltix reads otherwise than you may think;\n"
    "and, at the end, a tag that the end of the library cuts short.\n"
    "\n"
    "  --json   one JSON object instead: \"library\" (the name as text) and\n"
    "           \"libraryHex\" (null, or, for a name whose bytes are no valid\n"
    "           UTF-8, all its bytes in hex), \"bytes\", \"entries\" (a list of\n"
    "           {\"position\", \"name\", \"kind\" (\"texture\" or \"colour\"),\n"
    "           \"passOver\", \"width\" and \"height\" (a texture's header, else\n"
    "           null), \"lengthField\", \"lengthCutShort\", \"dataBytes\" (what the\n"
    "           kind says the data holds), \"available\" (the bytes from the data\n"
    "           to the end), \"complete\", \"insideOf\" (the position of the entry\n"
    "           whose data holds the tag, or null), \"warnings\"}), \"cutTag\" (null,\n"
    "           or {\"position\", \"bytes\"} of a tag the end cuts short) and\n"
    "           \"warnings\" (the library's own)\n"
    "\n"
    "The names that the built-in sets look up decide an entry's kind; any other\n"
    "name is taken as a texture when its length field is 4 + its rows' bytes.\n"
    "Exit status 1 when the library cannot be read, or when the file is no library\n"
    "at all (a PNG image, a level, a file without a single entry).\n";

int runList(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{}, {"--json"}});
  const auto& positional = arguments.positional(0, 1);
  const ListResult result = listEntries({positional.empty() ? std::string(kDefaultLibrary) : positional.front()}, host);
  output.out << (arguments.has("--json") ? listJson(result) : listText(result));
  return exitStatus(result);
}

}  // namespace

Command listCommand() {
  return {"list", "list [LIBRARY] [--json]", "every entry of a library, with warnings where the lookup surprises",
          withFormatNumbers(kHelp), runList};
}

}  // namespace greltix::authoring
