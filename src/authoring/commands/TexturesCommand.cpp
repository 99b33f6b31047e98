// SPDX-License-Identifier: MIT
// greltix-lib textures: what in a level uses its texture pages' pixels and
// its palette's colours, as the level reader finds it.

#include "authoring/commandline/Arguments.h"
#include "authoring/commands/Commands.h"
#include "authoring/reports/TexturesReport.h"
#include "authoring/tasks/TexturesTask.h"

namespace greltix::authoring {

namespace {

// Turns the words after the command into a listing of a level's texture use, as text or as JSON.
// texturesCommand hands runTextures out as a function, so the work starts when that function is
// called. The words become a request, listTextures answers it through the host, and one result
// feeds both the renderer and the exit status. The option names are spelled out again in this
// help, in the usage line and in the parsing, so a change to one has to be made in each.
constexpr std::string_view kHelp =
    "Reads the level as a Tomb Raider 1 PC level and lists what the game draws from\n"
    "its texture pages:\n"
    "  every object texture: its index, its page, its pixel rectangle (x, y, width,\n"
    "  height: the bounding box of its corners, both ends included), whether it is\n"
    "  a triangle (its fourth corner all zero), its attribute (opaque, see-through:\n"
    "  palette index 0 is not drawn, a hole; any other value is the number, and\n"
    "  the reader warns), how many room faces and mesh faces name it, and whether\n"
    "  an animated range holds it; those no face names are listed after them;\n"
    "  every sprite texture: index, page and rectangle (a sprite never draws\n"
    "  index 0);\n"
    "  the palette colours coloured mesh faces are drawn in, with how many faces\n"
    "  each (a colour patch that changes one changes them);\n"
    "and the reader's warnings. A mesh shared by several mesh pointers counts once.\n"
    "\n"
    "  --page P   only the object and sprite textures on texture page P\n"
    "  --json     one JSON object instead: \"objectTextures\", a list of {\"index\",\n"
    "             \"page\", \"x\", \"y\", \"width\", \"height\", \"triangle\", \"attribute\"\n"
    "             (\"opaque\", \"see-through\" or the number), \"roomFaces\",\n"
    "             \"meshFaces\", \"animated\"}; \"spriteTextures\", a list of {\"index\",\n"
    "             \"page\", \"x\", \"y\", \"width\", \"height\"}; \"colouredFaces\", a list\n"
    "             of {\"paletteIndex\", \"faces\"}; \"warnings\", a list of texts\n"
    "\n"
    "Cut a texture's rectangle into a library with add-texture --object-texture I;\n"
    "export --textures draws the rectangles on a page.\n"
    "Exit status 0 for a TR1 level, 1 for any other file (the reader's reason goes\n"
    "to standard error, and nothing to standard output, with --json too).\n";

int runTextures(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--page"}, {"--json"}});
  // positional[0] is read below with no check of its own, so it relies on the bounds given here,
  // one word at least and one at most.
  const auto& positional = arguments.positional(1, 1);
  // With "--page 3" the request carries 3, and the filtering is left to listTextures.
  const TexturesRequest request{positional[0], arguments.optionalNumber("--page", 0, 32767)};
  const TexturesResult result = listTextures(request, host);
  // Nothing here tests for a failed read, so the help's promise of an empty standard output has to
  // be kept by listTextures and the two renderers.
  output.out << (arguments.has("--json") ? texturesJson(result) : texturesText(result));
  return exitStatus(result);
}

}  // namespace

Command texturesCommand() {
  // The texts go in by position, so two swapped would still compile.
  return {"textures", "textures LEVEL [--page P] [--json]",
          "what the game draws from a level's pages: object textures, sprites, faces", std::string(kHelp), runTextures};
}

}  // namespace greltix::authoring
