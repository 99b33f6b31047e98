// SPDX-License-Identifier: MIT
// greltix-lib export-entry: a texture entry of a library as an indexed PNG.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/reports/ExportEntryReport.h"
#include "authoring/tasks/ExportEntryTask.h"

namespace greltix::authoring {

namespace {

// Exports one named texture entry of a library as a PNG: the words become an ExportEntryRequest,
// exportEntry does the work, and its result is printed as text or JSON. Control enters through the
// Command that exportEntryCommand returns, which carries runExportEntry. All checks of the options
// come first, in parseExportEntry, and throw before exportEntry is entered. The result then
// decides both the stream of the report and the exit status.
constexpr std::string_view kHelp =
    "Writes the texture entry NAME, as greltix's lookup finds it in LIBRARY, as an\n"
    "8-bit indexed PNG of its row length x row count, whose pixels are its bytes.\n"
    "\n"
    "  --level LEVEL   colour it with the palette of LEVEL, where the level reader\n"
    "                  finds it in a Tomb Raider 1 level (grey levels and a\n"
    "                  warning for a file that is none); grey levels without it\n"
    "  --palette N     with --level: the {PALETTE} bytes of 6-bit values at position N\n"
    "                  of LEVEL instead\n"
    "\n"
    "With --level, index 0 is written as transparent (a tRNS chunk) when the block\n"
    "lands in a see-through object texture or a sprite of the level, where the game\n"
    "leaves index 0 undrawn: a NAME.mod entry where its item's .org block first\n"
    "stands (greltix writes it there), any other entry where its own block first\n"
    "stands. The indices stay the entry's bytes either way.\n"
    "\n"
    "Export NAME.org and NAME.mod to see a block before and after; paint on the\n"
    "image of the .org side and add it back with add-texture --image.\n"
    "\n"
    "  --json   one JSON object instead of the report: \"library\", \"image\" and\n"
    "           \"level\" (names as text, the level null without --level) with\n"
    "           \"libraryHex\", \"imageHex\" and \"levelHex\" (null, or the bytes in\n"
    "           hex of a name that is no valid UTF-8), \"name\", \"position\" (of\n"
    "           its tag), \"width\", \"height\",\n"
    "           \"palette\" (as the report says it), \"palettePosition\" (null for\n"
    "           grey levels), \"transparentZero\", \"transparentBy\" (a list of\n"
    "           {\"kind\" (\"object\" or \"sprite\"), \"index\"}), \"transparentWhere\"\n"
    "           (null, or {\"org\", \"position\"}: the entry whose block stands there\n"
    "           and where), \"warnings\" and \"notes\" (what was said on standard\n"
    "           error); not with an image named -\n"
    "\n"
    "FILE.png - writes the image to standard output, and the report to standard\n"
    "error; ./- names a file called -.\n";

// Needs three words in a fixed order: LIBRARY, NAME, FILE.png. The level is an option here, since
// an entry can be exported in grey levels without one.
ExportEntryRequest parseExportEntry(const Arguments& arguments) {
  const auto& positional = arguments.positional(3, 3);
  // A --palette position counts bytes in LEVEL, so it has a meaning only beside --level. The
  // options are checked as a pair before either value is read into the request.
  checkPaletteOptions(arguments);
  // Filled by position, in the order library, entry name, image, level, palette position. The
  // first three are plain words of similar look, so swapping two of them would still compile and
  // export the wrong thing. Palette positions are 1-based, hence the lower limit of 1.
  const ExportEntryRequest request{positional[0], positional[1], positional[2], arguments.value("--level"),
                                   arguments.optionalNumber("--palette", 1, kLargestFile)};
  // One name is enough to test, as the image is the single file this command writes. Without the
  // refusal, PNG bytes and the JSON object would be competing for one stream.
  if (arguments.has("--json") && request.image == kStandardOutputName) {
    throw UsageError("--json and an image named - would both write to standard output");
  }
  return request;
}

int runExportEntry(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // --level and --palette take the word after them as their value; --json stands alone. Words that
  // belong to no option are left for parseExportEntry to count.
  const Arguments arguments(words, {{"--level", "--palette"}, {"--json"}});
  // Parsing happens inside the call's argument list, so a UsageError leaves before any export work
  // begins.
  const ExportEntryResult result = exportEntry(parseExportEntry(arguments), host, output, &output.out);
  // With the image on standard output, the report goes to standard error.
  std::ostream& report = result.toStandardOutput ? output.err : output.out;
  // Both forms are made from the same result, so --json changes how the outcome is told and not
  // what was done.
  report << (arguments.has("--json") ? exportEntryJson(result) : exportEntryText(result));
  return exitStatus(result);
}

}  // namespace

// The usage text nests [--palette N] inside the --level brackets to show the dependence that
// parseExportEntry has checked. Keep the two in step when an option changes.
Command exportEntryCommand() {
  return {"export-entry", "export-entry LIBRARY NAME FILE.png [--level LEVEL [--palette N]] [--json]",
          "a texture entry of a library as an indexed PNG", withFormatNumbers(kHelp), runExportEntry};
}

}  // namespace greltix::authoring
