// SPDX-License-Identifier: MIT
// greltix-lib add-texture: appends a texture entry taken from a rectangle of
// a level's texture page or from a PNG.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/reports/AddTextureReport.h"
#include "authoring/tasks/AddTextureTask.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Reads the words of add-texture into a request, lets addTexture do the work and prints its result
// as text or JSON. An entry comes either from a level's page (--from) or from a PNG (--image), and
// parseAddTexture refuses the options of one source when the other is given. areaOf reads the
// rectangle where it is given by numbers. A broken rule throws UsageError before addTexture is
// called. addTextureCommand hands out runAddTexture with the usage lines and this help, whose
// braced words such as {ROW} are there for withFormatNumbers.
constexpr std::string_view kHelp =
    "Appends the texture entry NAME to LIBRARY (created when missing), taken\n"
    "  --from LEVEL --page P --x X --y Y --width W --height H\n"
    "      from the rectangle of W x H pixels at column X, row Y of texture page P\n"
    "      of the level (pages of {ROW} x {ROW} bytes from position {FIRST}): the bytes as\n"
    "      the level holds them, usually the .org side;\n"
    "  --from LEVEL --object-texture I\n"
    "      from the rectangle of object texture I of a Tomb Raider 1 level (its\n"
    "      page, x, y, width and height, as greltix-lib textures lists them);\n"
    "  --image FILE.png (--level LEVEL [--palette N] | --grey) [--like NAME] [--nearest]\n"
    "      from a PNG, usually the .mod side; it must have the size of the item's\n"
    "      .org entry. Its pixels become the indices of their colours in the\n"
    "      palette export gave the image: with --level the level's palette, where\n"
    "      the level reader finds it (--palette N: the {PALETTE} bytes at position N);\n"
    "      with --grey the grey levels export writes without a level (index i is\n"
    "      grey i); one of the two is needed. An 8-bit indexed image with exactly\n"
    "      that palette keeps its indices. Any other image (indexed with another\n"
    "      palette, RGB, RGBA, grey; 8 bits a channel at most) is matched by\n"
    "      colour, compared in the 8-bit form export writes, so an exported image\n"
    "      saved again in another form gives the same bytes. A wholly transparent\n"
    "      pixel (alpha 0) becomes index 0; a partly transparent one is refused,\n"
    "      and so is a colour the palette does not hold. Where a NAME.mod block\n"
    "      lands in a see-through object texture or a sprite of --level's level\n"
    "      (where its item's .org block first stands), index 0 is a hole in the\n"
    "      game: an opaque pixel there never takes index 0 when another index has\n"
    "      its colour, and is refused when none has (black, in most levels).\n"
    "      --like NAME   where the palette holds a pixel's colour at several\n"
    "                    indices, take the index the texture entry NAME of\n"
    "                    LIBRARY (usually the .org side, of the image's size) has\n"
    "                    there, when it is one of them; else the lowest\n"
    "      --nearest     take the nearest palette colour for a colour it does\n"
    "                    not hold (or holds at index 0 alone, where that is a\n"
    "                    hole): the smallest sum of the squared differences of\n"
    "                    red, green and blue, the lowest index on a tie (or\n"
    "                    --like's); the report says how many pixels moved and\n"
    "                    how far\n"
    "      A pixel whose colour is not in the palette is refused with its place,\n"
    "      and how many pixels and colours in all are not in it.\n"
    "\n"
    "  --replace   replace an entry of that name instead of refusing; then each\n"
    "              set whose run the new library stops elsewhere is said, as\n"
    "              check reads it (\"greltix /T now stops at D1: ...\", \"... no\n"
    "              longer stops\"); the entry is replaced all the same\n"
    "  --force     write even when a warning says greltix would not do what you\n"
    "              want, when LIBRARY does not look like a library, or when --from\n"
    "              names a file that is no Tomb Raider 1 level\n"
    "  --dry-run   do everything but the write: every warning is said, and the\n"
    "              report says what would have been written; exit status 1 when a\n"
    "              warning would stop the write, 0 when it would go ahead\n"
    "  --json      one JSON object instead of the report: \"library\" (the name as\n"
    "              text) and \"libraryHex\" (null, or, for a name whose bytes are\n"
    "              no valid UTF-8, all its bytes in hex), \"newFile\", \"name\",\n"
    "              \"replaced\", \"position\" (of the new tag), \"written\" (false\n"
    "              when a warning stopped the command), \"width\", \"height\",\n"
    "              \"dataBytes\", \"source\" (as the report says it), \"level\" (--from's,\n"
    "              or null) with \"page\", \"x\", \"y\" and \"objectTexture\" (null\n"
    "              when not given), \"image\" (or null), \"paletteLevel\" (--level's,\n"
    "              or null), each name with its hex as \"libraryHex\" is (\"levelHex\",\n"
    "              \"imageHex\", \"paletteLevelHex\"), \"matching\" (how the image's\n"
    "              colours became the bytes, or null), \"stops\" (with --replace,\n"
    "              the sets whose run stops elsewhere now: {\"option\", \"name\",\n"
    "              \"before\" and \"now\" (the item, or null), \"reason\", \"failure\"}),\n"
    "              \"warnings\" and \"notes\" (what was said on standard error),\n"
    "              \"dryRun\", \"objections\" (how many warnings stop the write\n"
    "              unless forced) and \"wouldWrite\" (a dry run's write would go\n"
    "              ahead); printed with exit status 1 too when nothing was written\n"
    "\n"
    "LIBRARY comes first, then NAME: a LIBRARY named as an entry is (D4.org) and a\n"
    "NAME that names a file here (user.mod) are refused.\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place; nothing already in it changes when appending. A name that is\n"
    "already there is refused, and so is a .mod entry whose size differs from its\n"
    "item's .org entry (greltix would skip the item). These warnings stop the\n"
    "command (exit status 1, nothing written) unless --force is given: for a\n"
    ".org entry taken from a level, greltix would replace an earlier place with\n"
    "the same bytes instead; a .mod entry of the item has another size. Every\n"
    "other place of such a block in the level, before or after it (up to 10), is\n"
    "warned about with the run of greltix that replaces it there: the first run\n"
    "writes the first place, a second run on the same level the next.\n"
    "A .mod entry that puts index 0 where its .org block has another index in a\n"
    "see-through object texture or a sprite of the level (--level, or --from)\n"
    "is warned about (holes in the game), and so is one that takes index 0\n"
    "away there (holes filled). Transparent pixels of an image that land in\n"
    "opaque object textures there are warned about, how many and in which\n"
    "textures: the game has no holes there and draws them in palette colour 0.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

// Reads the rectangle of --from when no object texture names it. Each number is bounded alone
// first and the far edges are checked after that, so the rectangle returned lies within one page.
Rectangle areaOf(const Arguments& arguments) {
  Rectangle area;
  area.page = arguments.number("--page", 0, 32767);
  area.x = arguments.number("--x", 0, levelformat::kRowBytes - 1);
  area.y = arguments.number("--y", 0, levelformat::kPageRows - 1);
  // The width has a limit of its own, kLargestTextureWidth, apart from the page's edge; the height
  // is bounded by the page's rows alone.
  area.width = arguments.number("--width", 1, kLargestTextureWidth);
  area.height = arguments.number("--height", 1, levelformat::kPageRows);
  // x plus width is the column just past the rectangle, so it may equal kRowBytes. With x at
  // kRowBytes - 8, a width of 8 ends on the last column and is taken, while 9 is refused.
  if (area.x + area.width > levelformat::kRowBytes) {
    throw UsageError("--x " + std::to_string(area.x) + " and --width " + std::to_string(area.width) +
                     " leave the page, which has columns 0 to " + std::to_string(levelformat::kRowBytes - 1));
  }
  // The same for rows: y 0 with a height of kPageRows takes the full height of the page, and y 1
  // with that height is refused.
  if (area.y + area.height > levelformat::kPageRows) {
    throw UsageError("--y " + std::to_string(area.y) + " and --height " + std::to_string(area.height) +
                     " leave the page, which has rows 0 to " + std::to_string(levelformat::kPageRows - 1));
  }
  return area;
}

// Builds the request, throwing at the first rule the words break. The source is settled first,
// then options that do not belong to it are refused, and only then are the values read, so an
// option that would have no effect is reported instead of passed over.
AddTextureRequest parseAddTexture(const Arguments& arguments, WholeFiles& host) {
  const auto& positional = arguments.positional(2, 2);
  AddTextureRequest request;
  request.library = positional[0];
  request.name = positional[1];
  checkEntryName(request.name);
  // These two catch LIBRARY and NAME given in the wrong order, before a library could be created
  // under an entry's name.
  refuseEntryNamedLibrary(positional[0], host);
  refuseFileNamedEntry(positional[1], host);
  const bool fromLevelPage = arguments.has("--from");
  // Equal means neither source or both. From here on, not fromLevelPage means that there is an
  // image.
  if (fromLevelPage == arguments.has("--image")) throw UsageError("give either --from LEVEL or --image FILE.png");
  const bool byTexture = arguments.has("--object-texture");
  // The options that name a place in a level. With --image the first test refuses each of them;
  // with --object-texture the second refuses the five that give a rectangle by hand, as the
  // texture has one already.
  for (const char* option : {"--page", "--x", "--y", "--width", "--height", "--object-texture"}) {
    if (!fromLevelPage && arguments.has(option)) throw UsageError(std::string(option) + " goes with --from only");
    // --object-texture is in the list for the first test, so it has to be passed over here or it
    // would refuse itself. The string_view makes this a comparison of the characters; two plain
    // pointers would be compared by address.
    if (byTexture && arguments.has(option) && std::string_view(option) != "--object-texture") {
      throw UsageError(std::string(option) + ": --object-texture gives the rectangle already");
    }
  }
  // The other way round: these say how an image's colours become indices, while --from takes the
  // level's bytes as they are and needs no palette.
  for (const char* option : {"--level", "--palette", "--like", "--nearest", "--grey"}) {
    if (fromLevelPage && arguments.has(option)) throw UsageError(std::string(option) + " goes with --image only");
  }
  checkPaletteOptions(arguments);
  // For images only, since --from has no colours to match and the loop above has already refused
  // its palette options.
  if (!fromLevelPage) refuseUnnamedGrey(arguments);
  // In the other cases the area keeps its initial value: an image has no place on a page, and an
  // object texture is passed on by its number. areaOf would ask for options that were refused
  // above.
  if (fromLevelPage && !byTexture) request.area = areaOf(arguments);
  request.from = arguments.value("--from");
  // Optional because 0 is a valid object texture, so a number alone could not say that none was
  // given.
  request.objectTexture = arguments.optionalNumber("--object-texture", 0, 32767);
  request.image = arguments.value("--image");
  // --grey is checked above but not copied into the request: an image without a level is all that
  // is left of it there.
  request.level = arguments.value("--level");
  // Positions count from 1, so 0 is out of range; left out, it stays empty and the palette is the
  // one the level reader finds.
  request.palettePosition = arguments.optionalNumber("--palette", 1, kLargestFile);
  // Copied only when given, so that without --like the field keeps its initial value.
  if (const auto like = arguments.value("--like")) request.like = *like;
  request.nearest = arguments.has("--nearest");
  request.replace = arguments.has("--replace");
  request.force = arguments.has("--force");
  // A dry run takes the same checks as a real one up to here; the flag only travels with the
  // request, and addTexture has to heed it.
  request.dryRun = arguments.has("--dry-run");
  return request;
}

int runAddTexture(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  // The first list has the options followed by a value, the second those that stand alone. An
  // option that parseAddTexture asks for has to be in the right one.
  const Arguments arguments(words, {{"--from", "--page", "--x", "--y", "--width", "--height", "--object-texture",
                                     "--image", "--level", "--palette", "--like"},
                                    {"--replace", "--force", "--dry-run", "--nearest", "--grey", "--json"}});
  // The request is complete before the work begins, so a usage error ends the command with no
  // report on the output.
  const AddTextureResult result = addTexture(parseAddTexture(arguments, host), host, output);
  // Only the form of the report depends on --json, not the work, which is done by now. It is
  // printed for a stopped write and for a dry run too.
  output.out << (arguments.has("--json") ? addTextureJson(result) : addTextureText(result));
  // Taken from the result, so a dry run can answer 1 when a warning would stop the write, though
  // no write was tried.
  return exitStatus(result);
}

}  // namespace

Command addTextureCommand() {
  // The usage lines follow the forms parseAddTexture accepts: a rectangle by numbers, a rectangle
  // by object texture, and an image. A new option has to be added here, in the help and in the
  // lists of runAddTexture.
  return {"add-texture",
          "add-texture LIBRARY NAME --from LEVEL --page P --x X --y Y --width W --height H [--replace] [--force] "
          "[--dry-run] [--json]\n"
          "add-texture LIBRARY NAME --from LEVEL --object-texture I [--replace] [--force] [--dry-run] [--json]\n"
          "add-texture LIBRARY NAME --image FILE.png (--level LEVEL [--palette N] | --grey) [--like NAME] "
          "[--nearest] [--replace] [--force] [--dry-run] [--json]",
          "append a texture entry from a rectangle of a level's page or from a PNG", withFormatNumbers(kHelp),
          runAddTexture};
}

}  // namespace greltix::authoring
