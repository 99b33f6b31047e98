// SPDX-License-Identifier: MIT
// greltix-lib add-colour: appends a colour entry taken from a level's bytes
// or from a file of colours or bytes.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/reports/AddColourReport.h"
#include "authoring/tasks/AddColourTask.h"

namespace greltix::authoring {

namespace {

// Reads the words of add-colour into a request, lets addColour do the work and prints its result
// as text or JSON. parseAddColour checks how the options go together before it copies them, so a
// wrong combination throws UsageError before addColour is called. addColourCommand hands out
// runAddColour together with the usage lines and this help. The help goes through
// withFormatNumbers there, which is why it has words in braces such as {WINDOW}. What it says of
// the options repeats rules coded in parseAddColour, so the two have to be changed together.
constexpr std::string_view kHelp =
    "Appends the colour entry NAME to LIBRARY (created when missing), taken\n"
    "  --from LEVEL --palette-index I --count K\n"
    "      from K colours of the level's palette from colour I (0 to 255), 3 bytes\n"
    "      of 6-bit values a colour as the level holds them, usually the .org side;\n"
    "      the level must be a Tomb Raider 1 level, whose palette the level\n"
    "      reader finds;\n"
    "  --from LEVEL --position N --count K\n"
    "      from K bytes of the level starting at position N (1-based); the level\n"
    "      must be a Tomb Raider 1 level here too, unless --force;\n"
    "  --colours FILE [--palette-index I --count K]\n"
    "      from the colours in FILE, usually the .mod side: the palette of an\n"
    "      indexed PNG, all its colours in order, or a text file of colours, one\n"
    "      a line: R G B, three 6-bit values (0 to 63), or #RRGGBB, an 8-bit\n"
    "      colour in hex as export writes it, rounded to the nearest 6-bit values;\n"
    "      a # followed by a blank, a tab, # or the line's end starts a comment,\n"
    "      and blank lines are skipped (LF or CR LF line ends, and a UTF-8 byte\n"
    "      order mark at the start, are taken). With --palette-index and --count, K\n"
    "      colours from colour I (counted from 0) of the file. Each colour\n"
    "      becomes 3 bytes, red, green, blue, as a level's palette holds them;\n"
    "  --bytes FILE\n"
    "      from the whole of FILE, usually the .mod side.\n"
    "\n"
    "A .mod entry must hold at least as many bytes as the .org entry, since\n"
    "greltix writes that many.\n"
    "\n"
    "  --replace   replace an entry of that name instead of refusing; then each\n"
    "              set whose run the new library stops elsewhere is said, as\n"
    "              check reads it (\"greltix /T now stops at color1: ...\", \"...\n"
    "              no longer stops\"); the entry is replaced all the same\n"
    "  --force     write even when a warning says greltix would not do what you\n"
    "              want, when LIBRARY does not look like a library, or when --from\n"
    "              names a file that is no Tomb Raider 1 level\n"
    "  --json      one JSON object instead of the report: \"library\" (the name as\n"
    "              text) and \"libraryHex\" (null, or, for a name whose bytes are\n"
    "              no valid UTF-8, all its bytes in hex), \"newFile\", \"name\",\n"
    "              \"replaced\", \"position\" (of the new tag), \"written\" (false\n"
    "              when a warning stopped the command), \"bytes\" (the entry's),\n"
    "              \"source\" (as the report says it), \"from\" (\"level\", \"colours\"\n"
    "              or \"bytes\"), \"file\" and \"fileHex\" (the file taken from),\n"
    "              \"filePosition\" (in a level, or null), \"firstColour\" and\n"
    "              \"colours\" (the range of the palette or the file's colours, or\n"
    "              null), \"stops\" (with --replace, the sets whose run stops\n"
    "              elsewhere now: {\"option\", \"name\", \"before\" and \"now\" (the\n"
    "              item, or null), \"reason\", \"failure\"}), \"warnings\" and\n"
    "              \"notes\" (what was said on standard error); printed with exit\n"
    "              status 1 too when nothing was written\n"
    "\n"
    "LIBRARY comes first, then NAME: a LIBRARY named as an entry is (color1.org)\n"
    "and a NAME that names a file here (user.mod) are refused.\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place; nothing already in it changes when appending. greltix searches\n"
    "for the bytes of a .org entry: up to {ALWAYS} bytes are always found where they\n"
    "stand, longer runs can be missed where they cross the boundary of greltix's\n"
    "{WINDOW}-byte windows, and more than {WINDOW} bytes are never found, so such .org\n"
    "entries are refused. It writes as many bytes of the .mod entry as the .org\n"
    "entry holds. These warnings stop the command (exit status 1, nothing\n"
    "written) unless --force is given: for a .org entry taken from a level,\n"
    "greltix would not find the bytes, or would replace an earlier place with the\n"
    "same bytes instead; the .mod entry holds more bytes than greltix writes, or\n"
    "fewer, so that greltix writes what follows it; the entry holds a byte above\n"
    "63, which no palette colour has (a palette holds 6-bit values).\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

// --palette-index I --count K, when given.
std::optional<ColourRange> paletteRangeOf(const Arguments& arguments) {
  // Unequal means that just one of the two was given. Past this check a missing --palette-index
  // means --count is missing too, so nullopt stands for no range at all.
  if (arguments.has("--palette-index") != arguments.has("--count")) {
    throw UsageError("--palette-index I and --count K go together");
  }
  if (!arguments.has("--palette-index")) return std::nullopt;
  const ColourRange range{arguments.number("--palette-index", 0, kPaletteColours - 1),
                          arguments.number("--count", 1, kPaletteColours)};
  // Each number is bounded alone above, but together they can still pass the end. With 256
  // colours, index 250 and count 6 give 256 and are taken, as colours 250 to 255; count 7 gives
  // 257 and is refused. How many colours a --colours file really holds is not looked at here.
  if (range.first + range.count > kPaletteColours) {
    throw UsageError("--palette-index " + std::to_string(range.first) + " and --count " + std::to_string(range.count) +
                     " leave the palette, which has colours 0 to " + std::to_string(kPaletteColours - 1));
  }
  return range;
}

// Builds the request, throwing at the first rule the words break. The checks come before the
// values are read, and later ones rely on earlier ones, so their order matters.
AddColourRequest parseAddColour(const Arguments& arguments, WholeFiles& host) {
  const auto& positional = arguments.positional(2, 2);
  AddColourRequest request;
  request.library = positional[0];
  request.name = positional[1];
  checkEntryName(request.name);
  // These two catch LIBRARY and NAME given in the wrong order. Since a missing library is created,
  // swapped words could otherwise start a new library under an entry's name.
  refuseEntryNamedLibrary(positional[0], host);
  refuseFileNamedEntry(positional[1], host);
  const bool fromLevel = arguments.has("--from");
  const bool fromColours = arguments.has("--colours");
  // Counts the sources given: 0 when there is none, 2 or 3 when there are several. Only 1 goes on,
  // and the tests below rely on it.
  if (int{fromLevel} + int{fromColours} + int{arguments.has("--bytes")} != 1) {
    throw UsageError("give one of --from LEVEL, --colours FILE or --bytes FILE");
  }
  if (!fromLevel && arguments.has("--position")) throw UsageError("--position goes with --from only");
  // Only --bytes is left in this case. It takes the whole file, so a range of colours is refused
  // rather than ignored.
  if (!fromLevel && !fromColours) {
    for (const char* option : {"--palette-index", "--count"}) {
      if (arguments.has(option)) throw UsageError(std::string(option) + " goes with --from or --colours only");
    }
  }
  // Equal covers both mistakes: neither option given, and both given. It also stops --from with
  // --count alone.
  if (fromLevel && arguments.has("--position") == arguments.has("--palette-index")) {
    throw UsageError("with --from, give either --position N or --palette-index I");
  }
  // Only what greltix searches for is bound by its windows; a .mod entry is only written.
  const bool searched = !endsWithFolded(request.name, ".MOD");
  // The limit on a byte count follows the entry's name, not its source: a name ending in .MOD, in
  // either letter case, may ask for up to kLargestFile bytes, and any other name for up to
  // kLargestColourCount.
  const std::int64_t largest = searched ? kLargestColourCount : kLargestFile;
  // --count means bytes here but colours in the other branch. paletteRangeOf must not run for
  // --position, since it would find --count without --palette-index and refuse a correct command.
  if (fromLevel && arguments.has("--position")) {
    request.position = arguments.number("--position", 1, kLargestFile);
    request.count = arguments.number("--count", 1, largest);
  } else {
    // Empty for --bytes, and for --colours when no range is given. With --from, --palette-index is
    // known to be there, so a missing --count is refused in this call.
    request.range = paletteRangeOf(arguments);
  }
  // By the count of sources above, just one of from, colours and bytes was given, so the request
  // itself shows where the entry comes from.
  request.from = arguments.value("--from");
  request.colours = arguments.value("--colours");
  request.bytes = arguments.value("--bytes");
  request.replace = arguments.has("--replace");
  request.force = arguments.has("--force");
  return request;
}

int runAddColour(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // The first list has the options followed by a value, the second those that stand alone. An
  // option that parseAddColour asks for has to be in the right one.
  const Arguments arguments(words, {{"--from", "--position", "--palette-index", "--count", "--bytes", "--colours"},
                                    {"--replace", "--force", "--json"}});
  const AddColourResult result = addColour(parseAddColour(arguments, host), host, output);
  // Printed for a write that a warning stopped as well; the exit status is what tells a script the
  // difference.
  output.out << (arguments.has("--json") ? addColourJson(result) : addColourText(result));
  return exitStatus(result);
}

}  // namespace

Command addColourCommand() {
  // One usage line for each form parseAddColour accepts, with --from split into its palette form
  // and its position form.
  return {"add-colour",
          "add-colour LIBRARY NAME --from LEVEL --palette-index I --count K [--replace] [--force] [--json]\n"
          "add-colour LIBRARY NAME --from LEVEL --position N --count K [--replace] [--force] [--json]\n"
          "add-colour LIBRARY NAME --colours FILE [--palette-index I --count K] [--replace] [--force] [--json]\n"
          "add-colour LIBRARY NAME --bytes FILE [--replace] [--force] [--json]",
          "append a colour entry from a level's palette or bytes, or from a file", withFormatNumbers(kHelp),
          runAddColour};
}

}  // namespace greltix::authoring
