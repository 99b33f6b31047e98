// SPDX-License-Identifier: MIT
// greltix-lib export: a texture page of a level as an indexed PNG, and the
// page's textures outlined on it.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/reports/ExportReport.h"
#include "authoring/tasks/ExportTask.h"

namespace greltix::authoring {

namespace {

// Reads the command's words into an ExportRequest, has exportPage do the export, and prints what
// came of it as text or JSON. exportCommand hands the name, usage lines, help and runExport to the
// caller as one Command, and runExport is where a run starts. The order there matters: parseExport
// throws its UsageErrors before exportPage is entered, and the report comes last because its
// stream depends on where the picture went. Nothing is kept between runs; what a run needs comes
// in through its parameters.
constexpr std::string_view kHelp =
    "Writes texture page P of the level ({ROW} x {ROW} bytes from position\n"
    "{FIRST} + {PAGE} x P) as an 8-bit indexed PNG whose pixels are the page's bytes.\n"
    "\n"
    "The image has the level's own palette, where the level reader finds it in a\n"
    "Tomb Raider 1 level, each 6-bit value (0 to 63) rounded to the nearest 8-bit\n"
    "one; a file that is no Tomb Raider 1 level gets grey levels and a warning.\n"
    "\n"
    "  --palette N   colour it with the {PALETTE} bytes of 6-bit values at position N\n"
    "                instead\n"
    "\n"
    "  --object-texture I   write only object texture I's rectangle of its page\n"
    "                (a Tomb Raider 1 level; its page, x, y, width and height as\n"
    "                greltix-lib textures lists them), instead of --page P: the\n"
    "                image to repaint for add-texture --image\n"
    "\n"
    "  --textures OUTLINE.png   also write the page as a picture, 2 x, with\n"
    "                every object texture's rectangle outlined and numbered (cyan,\n"
    "                see-through ones orange) and every sprite texture's in magenta\n"
    "                (a Tomb Raider 1 level only); the textures of one rectangle\n"
    "                share a label (\"12,13\"), and where a label does not fit\n"
    "                inside its rectangle, a key beside the page lists it under a\n"
    "                number, which stands black on the rectangle's colour in the\n"
    "                rectangle where that fits\n"
    "\n"
    "Where the page holds a see-through object texture or a sprite, index 0 is\n"
    "written as transparent (a tRNS chunk): the game leaves it undrawn there. The\n"
    "indices stay the page's bytes either way.\n"
    "\n"
    "Open it in a paint program to find the x, y, width and height of a block for\n"
    "add-texture --from (or name an object texture with --object-texture), or\n"
    "paint a .mod side on a copy with the palette's colours, crop it to the\n"
    "block's size and save it (indexed, RGB or RGBA) for add-texture --image\n"
    "--level LEVEL.\n"
    "\n"
    "  --json   one JSON object instead of the report: \"level\", \"image\" (names\n"
    "           as text, with \"levelHex\" and \"imageHex\": null, or the bytes in\n"
    "           hex of a name that is no valid UTF-8), \"page\", \"objectTexture\"\n"
    "           (or null), \"x\" and \"y\" (where the image starts on the page),\n"
    "           \"width\", \"height\", \"palette\" (as the report says it), \"palettePosition\"\n"
    "           (null for grey levels), \"transparentZero\", \"transparentBy\" (a\n"
    "           list of {\"kind\" (\"object\" or \"sprite\"), \"index\"}), \"outline\"\n"
    "           (null, or {\"file\", \"fileHex\", \"objectTextures\", \"spriteTextures\",\n"
    "           \"width\", \"height\", \"keyRectangles\" and \"keyTextures\" (what the\n"
    "           key beside the page numbers)}), \"warnings\" and \"notes\" (what was said on\n"
    "           standard error); not with an image named -\n"
    "\n"
    "FILE.png - writes the image to standard output, and the report to standard\n"
    "error; ./- names a file called -.\n";

// Takes exactly two words besides the options, LEVEL and then FILE.png. A combination of options
// that makes no sense ends in a UsageError here, so exportPage can rely on a page or an object
// texture having been named, and not both.
ExportRequest parseExport(const Arguments& arguments) {
  const auto& positional = arguments.positional(2, 2);
  // The two answers are equal when both options are given and also when neither is, so this one
  // test refuses both cases. With --page 3 alone it compares true with false and passes.
  if (arguments.has("--page") == arguments.has("--object-texture")) {
    throw UsageError("give either --page P or --object-texture I");
  }
  // The values are matched by position, so their order has to follow ExportRequest. With
  // --object-texture 12 and no --page, the page becomes 0 merely as a filler; the object texture's
  // number, when present, tells that this 0 was not chosen by the user. An explicit --page 0
  // arrives with no object texture.
  ExportRequest request{positional[0],
                        arguments.optionalNumber("--page", 0, 32767).value_or(0),
                        positional[1],
                        arguments.optionalNumber("--palette", 1, kLargestFile),
                        arguments.value("--textures"),
                        arguments.optionalNumber("--object-texture", 0, 32767)};
  // Either picture may be sent to standard output, so both names are tested. The test is on the
  // exact text, which is why ./- still names an ordinary file and passes together with --json.
  if (arguments.has("--json") && (request.image == kStandardOutputName || request.outline == kStandardOutputName)) {
    throw UsageError("--json and an image named - would both write to standard output");
  }
  return request;
}

int runExport(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // The first list holds the options that are followed by a value, the second the plain switches.
  // A new option has to be listed here before parseExport or runExport can ask for it.
  const Arguments arguments(words, {{"--page", "--object-texture", "--palette", "--textures"}, {"--json"}});
  // The request is complete before exportPage starts, because it is an argument of the call. The
  // address of the output stream is passed as well, for a picture named - to be written to.
  const ExportResult result = exportPage(parseExport(arguments), host, output, &output.out);
  // With a picture on standard output, the report goes to standard error.
  std::ostream& report = result.toStandardOutput ? output.err : output.out;
  // Written only after exportPage returns, so an exception from it leaves no report. Since
  // parseExport refuses --json beside a picture named -, the report that moves to standard error
  // is the text form.
  report << (arguments.has("--json") ? exportJson(result) : exportText(result));
  return exitStatus(result);
}

}  // namespace

// runExport and the help constant are local to this file, so the Command returned here is the way
// to reach them. Names in braces such as {ROW} stand for numbers in the help text, and
// withFormatNumbers puts these in.
Command exportCommand() {
  return {"export",
          "export LEVEL --page P FILE.png [--palette N] [--textures OUTLINE.png] [--json]\n"
          "export LEVEL --object-texture I FILE.png [--palette N] [--json]",
          "a texture page of a level as an indexed PNG", withFormatNumbers(kHelp), runExport};
}

}  // namespace greltix::authoring
