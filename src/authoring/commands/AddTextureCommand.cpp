// SPDX-License-Identifier: MIT
// greltix-lib add-texture: appends a texture entry taken from a rectangle of
// a level's texture page or from a PNG.

#include <utility>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/Objections.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/FirstMatch.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/SwappedArguments.h"
#include "authoring/entries/TextureEntryBlock.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/HoleMapping.h"
#include "authoring/images/OffPaletteCount.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/SourceLevel.h"
#include "authoring/preview/ItemCheck.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "patch/LevelFormat.h"
#include "patch/TexturePatch.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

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
    "  --replace   replace an entry of that name instead of refusing\n"
    "  --force     write even when a warning says greltix would not do what you\n"
    "              want, when LIBRARY does not look like a library, or when --from\n"
    "              names a file that is no Tomb Raider 1 level\n"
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
    "the same bytes instead; a .mod entry of the item has another size.\n"
    "A .mod entry that puts index 0 where its .org block has another index in a\n"
    "see-through object texture or a sprite of the level (--level, or --from)\n"
    "is warned about (holes in the game), and so is one that takes index 0\n"
    "away there (holes filled).\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

constexpr int kLargestWidth = levelformat::kRowBytes;  // a wider row is never found in a level row
constexpr int kLargestImageHeight = 4096;

std::optional<TextureHeader> headerOf(MemoryRun& run, ByteView name, EntryFacts& found) {
  found = findNamedEntry(run.files(), file::kOrgLibrary, run.library(), name);
  if (!found.present()) return std::nullopt;
  return entryformat::decodeTextureHeader(found.data(run.library()));
}

// The .org and .mod entries of an item must have one shape, or the patch skips it.
void checkPartners(const ToolFile& library, ByteView name, int width, int height, const ToolOutput& output,
                   Objections& objections) {
  MemoryRun run(ByteView(), library.bytes);
  const std::string shape = std::to_string(width) + " x " + std::to_string(height);
  if (endsWithFolded(name, ".MOD")) {
    const ByteString orgName = textureOrgName(name.substr(0, name.size() - 4));
    EntryFacts org;
    if (const auto header = headerOf(run, orgName, org)) {
      if (header->width() != width || header->rows() != height) {
        throw ToolError(quoted(name) + " would be " + shape + ", but " + quoted(orgName) + " at " +
                        std::to_string(*org.tagPosition) + " in " + library.shown + " is " + shapeText(*header) +
                        ": greltix would skip the item (headers differ)");
      }
    } else {
      output.warning(quoted(orgName) + " is not in " + library.shown + " (yet): its block must be " + shape + " too");
    }
  }
  if (endsWithFolded(name, ".ORG")) {
    const ByteString tag = entryformat::lookupTag(name);
    for (const ListedEntry& entry : listLibrary(run).entries) {
      if (!endsWithFolded(entry.name, ".MOD")) continue;
      const ByteView item = ByteView(entry.name).substr(0, entry.name.size() - 4);
      if (entryformat::lookupTag(textureOrgName(item)) != tag || !entry.header) continue;
      if (entry.header->width() != width || entry.header->rows() != height) {
        objections.raise(quoted(entry.name) + " at " + std::to_string(entry.position) + " is " +
                         shapeText(*entry.header) + ", not " + shape + ": greltix would skip its item");
      }
    }
  }
}

struct Block {
  int width = 0, height = 0;
  ByteString rows;
  std::string source;
  std::optional<std::int64_t> takenFrom;  ///< the position of its first byte in the level
  const ToolFile* level = nullptr;
  std::string matching;               ///< how an image's colours became its bytes, when they were matched
  std::optional<ModLanding> landing;  ///< where a .mod block lands in the level, when that is known
};

Rectangle areaOf(const Arguments& arguments) {
  Rectangle area;
  area.page = arguments.number("--page", 0, 32767);
  area.x = arguments.number("--x", 0, levelformat::kRowBytes - 1);
  area.y = arguments.number("--y", 0, levelformat::kPageRows - 1);
  area.width = arguments.number("--width", 1, kLargestWidth);
  area.height = arguments.number("--height", 1, levelformat::kPageRows);
  if (area.x + area.width > levelformat::kRowBytes) {
    throw UsageError("--x " + std::to_string(area.x) + " and --width " + std::to_string(area.width) +
                     " leave the page, which has columns 0 to " + std::to_string(levelformat::kRowBytes - 1));
  }
  if (area.y + area.height > levelformat::kPageRows) {
    throw UsageError("--y " + std::to_string(area.y) + " and --height " + std::to_string(area.height) +
                     " leave the page, which has rows 0 to " + std::to_string(levelformat::kPageRows - 1));
  }
  return area;
}

Block fromLevel(const std::optional<Rectangle>& given, const Arguments& arguments, ToolFiles& files,
                const ToolFile& library, ByteView name, const ToolOutput& output) {
  Block block;
  block.level = &readSourceLevel(files, arguments.required("--from"), arguments.has("--force"), output);
  const auto texture = arguments.optionalNumber("--object-texture", 0, 32767);
  const Rectangle area = texture ? objectTextureRectangle(*block.level, *texture) : *given;
  block.rows = LevelPages(block.level->shown, block.level->bytes).rectangle(area);
  block.width = static_cast<int>(area.width);
  block.height = static_cast<int>(area.height);
  block.takenFrom = levelformat::pixelPosition({area.page, area.x, area.y});
  block.source = block.level->shown + (texture ? " object texture " + std::to_string(*texture) + ", " : " ") + "page " +
                 std::to_string(area.page) + " x " + std::to_string(area.x) + " y " + std::to_string(area.y);
  block.landing = modLanding(library, name, *block.level);
  return block;
}

// ", nor are 17 other pixels (5 colours in all)" after the first pixel a refusal names.
std::string offPaletteText(const OffPaletteCount& count) {
  if (count.pixels <= 1) return "";
  const std::size_t others = count.pixels - 1;
  return std::string(others == 1 ? ", nor is 1 other pixel" : ", nor are " + std::to_string(others) + " other pixels") +
         " (" + std::to_string(count.colours) + (count.colours == 1 ? " colour" : " colours") + " in all)";
}

struct MatchedRows {
  ByteString rows;
  std::string report;  ///< how the colours became the bytes
};

// The block's bytes where an image's palette is not the target palette: every pixel by its colour.
MatchedRows matchedRows(const ToolFile& file, const DecodedImage& image, const ExportPalette& palette, ByteView like,
                        const Arguments& arguments, const ModLanding* landing) {
  const auto colours = coloursWithHoles(image);
  if (const auto* seeThrough = std::get_if<SeeThroughPixel>(&colours)) {
    std::string problem = "the pixel at x " + std::to_string(seeThrough->x) + ", y " + std::to_string(seeThrough->y) +
                          " is partly transparent (alpha " + std::to_string(seeThrough->alpha) + ")";
    if (seeThrough->count == 2) problem += ", and so is 1 other pixel";
    if (seeThrough->count > 2) problem += ", and so are " + std::to_string(seeThrough->count - 1) + " other pixels";
    throw ToolError(file.shown + ": " + problem +
                    "; a byte of a texture block is a colour or, as index 0, a hole: make such a pixel opaque, or "
                    "wholly transparent (alpha 0) for index 0");
  }
  const ImageColours& pixels = std::get<ImageColours>(colours);
  const bool nearest = arguments.has("--nearest");
  const std::vector<bool> noZero = landing ? landing->holes.pixels : std::vector<bool>();
  const auto matched = matchAroundHoles(pixels, image.width, palette.colours, like, nearest, noZero);
  if (const auto* hole = std::get_if<HoleColourPixel>(&matched)) {
    throw ToolError(file.shown + ": the pixel at x " + std::to_string(hole->x) + ", y " + std::to_string(hole->y) +
                    " has the colour " + hexColour(hole->colour) + ", which " + palette.name +
                    " holds at index 0 alone; where " + file.shown + " lands in " + landing->level + " (" +
                    pagePlaceText(landing->place.position) + "), " + seeThroughText(landing->holes.by) +
                    ", so index 0 is a hole in the game there: paint another colour, make the pixel wholly "
                    "transparent for a hole, or give --nearest to take the nearest other colour");
  }
  if (const auto* off = std::get_if<OffPalettePixel>(&matched)) {
    throw ToolError(
        file.shown + ": the pixel at x " + std::to_string(off->x) + ", y " + std::to_string(off->y) +
        " has the colour " + hexColour(off->colour) + ", which is not in " + palette.name +
        offPaletteText(countOffPalette(pixels, palette.colours)) +
        "; paint with its colours, or give --nearest to take the nearest of them" +
        (arguments.has("--level") ? "" : ", or --level LEVEL for an image exported with a level's palette"));
  }
  const PaletteMatch& match = std::get<PaletteMatch>(matched);
  std::string report = "matched by colour to " + palette.summary;
  std::size_t keptOff = 0;
  for (std::size_t i = 0; i < noZero.size() && i < pixels.transparent.size(); ++i) {
    keptOff += noZero[i] && !pixels.transparent[i];
  }
  if (pixels.transparentCount > 0) {
    report += "; " + std::to_string(pixels.transparentCount) + " transparent pixel" +
              (pixels.transparentCount == 1 ? " became" : "s became") + " index 0";
    std::size_t drawn = 0;
    for (std::size_t i = 0; landing && i < pixels.transparent.size(); ++i) {
      drawn += pixels.transparent[i] && (i >= noZero.size() || !noZero[i]);
    }
    if (drawn > 0) {
      report += ", " + std::to_string(drawn) + " of them where the game draws index 0 as palette colour 0 (in no " +
                "see-through texture or sprite)";
    }
  }
  if (keptOff > 0) {
    report += "; " + std::to_string(keptOff) + " pixel" + (keptOff == 1 ? " lies" : "s lie") +
              " where index 0 is a hole (" + seeThroughText(landing->holes.by) + ") and took no index 0";
  }
  if (nearest) {
    report +=
        "; " + std::to_string(match.moved) + " pixel" + (match.moved == 1 ? "" : "s") + " took the nearest colour";
    if (match.moved > 0) report += ", at a squared distance of at most " + std::to_string(match.largestDistance);
  }
  if (match.shared > 0) {
    report += "; " + std::to_string(match.shared) + " pixel" + (match.shared == 1 ? " matches" : "s match") +
              " several palette indices equally well: ";
    if (arguments.has("--like")) {
      report += std::to_string(match.likeChose) + " took the index of " + quoted(arguments.required("--like")) +
                ", the others the lowest";
    } else {
      report +=
          std::string(match.shared == 1 ? "it" : "they") + " took the lowest (--like NAME.org takes the .org entry's)";
    }
  }
  return {match.indices, report};
}

Block fromImage(const Arguments& arguments, ToolFiles& files, const ToolFile& library, ByteView name,
                const ToolOutput& output) {
  const ToolFile& file = files.readPlain(arguments.required("--image"), FileRole::Image);
  const ExportPalette palette = paletteOf(files, arguments, output);
  auto decoded = decodePng(file.bytes, kLargestWidth, kLargestImageHeight);
  if (const auto* problem = std::get_if<std::string>(&decoded)) throw ToolError(file.shown + ": " + *problem);
  DecodedImage& image = std::get<DecodedImage>(decoded);
  const std::string shape = std::to_string(image.width) + " x " + std::to_string(image.height);
  ByteString like;
  if (const auto likeName = arguments.value("--like")) {
    // A colour entry's bytes would read as a header and rows of nonsense.
    if (kindUsedBySets(*likeName) == EntryKind::Colour) {
      throw ToolError("--like: the built-in sets use " + quoted(*likeName) +
                      " as a colour entry, which has no indices for the image's pixels");
    }
    const TextureEntryBlock block = readTextureEntry(library, *likeName);
    if (block.header.width() != image.width || block.header.rows() != image.height) {
      throw ToolError("--like: " + quoted(*likeName) + " at " + std::to_string(block.tagPosition) + " in " +
                      library.shown + " is " + shapeText(block.header) + ", but " + file.shown + " is " + shape +
                      ": its indices cannot stand for the image's pixels");
    }
    like = block.rows;
  }
  Block block;
  block.width = image.width;
  block.height = image.height;
  block.source = file.shown;
  if (arguments.has("--level"))
    block.landing = modLanding(library, name, files.readLevel(arguments.required("--level")));
  if (keepsExportedIndices(image, palette.colours)) {
    block.rows = std::move(image.indices);
  } else {
    MatchedRows matched = matchedRows(file, image, palette, like, arguments, block.landing ? &*block.landing : nullptr);
    block.rows = std::move(matched.rows);
    block.matching = std::move(matched.report);
  }
  return block;
}

int runAddTexture(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--from", "--page", "--x", "--y", "--width", "--height", "--object-texture",
                                     "--image", "--level", "--palette", "--like"},
                                    {"--replace", "--force", "--nearest", "--grey"}});
  const auto& positional = arguments.positional(2, 2);
  const ByteString name = positional[1];
  checkEntryName(name);
  refuseEntryNamedLibrary(positional[0], host);
  refuseFileNamedEntry(positional[1], host);
  const bool fromLevelPage = arguments.has("--from");
  if (fromLevelPage == arguments.has("--image")) throw UsageError("give either --from LEVEL or --image FILE.png");
  const bool byTexture = arguments.has("--object-texture");
  for (const char* option : {"--page", "--x", "--y", "--width", "--height", "--object-texture"}) {
    if (!fromLevelPage && arguments.has(option)) throw UsageError(std::string(option) + " goes with --from only");
    if (byTexture && arguments.has(option) && std::string_view(option) != "--object-texture") {
      throw UsageError(std::string(option) + ": --object-texture gives the rectangle already");
    }
  }
  for (const char* option : {"--level", "--palette", "--like", "--nearest", "--grey"}) {
    if (fromLevelPage && arguments.has(option)) throw UsageError(std::string(option) + " goes with --image only");
  }
  checkPaletteOptions(arguments);
  if (!fromLevelPage) refuseUnnamedGrey(arguments);
  const std::optional<Rectangle> area = fromLevelPage && !byTexture ? std::optional(areaOf(arguments)) : std::nullopt;
  const bool force = arguments.has("--force");

  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, positional[0], force, output);
  const Block block = fromLevelPage ? fromLevel(area, arguments, files, library.input, name, output)
                                    : fromImage(arguments, files, library.input, name, output);

  Objections objections(output);
  checkKindUsedBySets(name, EntryKind::Texture, output);
  if (block.landing) {
    for (const std::string& warning : holeWarnings(holeChangesAt(*block.landing, block.rows), printable(name))) {
      output.warning(warning + " (where " + block.landing->place.org + " stands in " + block.landing->level + ", " +
                     pagePlaceText(block.landing->place.position) + ")");
    }
  }
  checkPartners(library.input, name, block.width, block.height, output, objections);
  if (block.takenFrom && endsWithFolded(name, ".ORG")) {
    const auto first = firstTextureMatch(block.level->bytes, block.width, block.height, block.rows);
    if (first && *first != *block.takenFrom) {
      objections.raise("the same block stands earlier in " + block.level->shown + ", at " + pagePlaceText(*first) +
                       " (position " + std::to_string(*first) + "): greltix would replace that one");
    }
  }

  const ByteString entry = entryformat::encodeTextureEntry(name, block.width, block.height, block.rows);
  const AddedEntry added = addEntry(library.input, name, entry, arguments.has("--replace"), output);
  if (!objections.allowWrite(force)) return 1;
  files.write(library.output, added.library);
  output.out << additionText(added, name, library.input) << ": texture " << block.width << " x " << block.height
             << " from " << block.source << ", " << entry.size() - entryformat::kHeadBytes << " data bytes\n";
  if (!block.matching.empty()) output.out << block.matching << "\n";
  return 0;
}

}  // namespace

Command addTextureCommand() {
  return {"add-texture",
          "add-texture LIBRARY NAME --from LEVEL --page P --x X --y Y --width W --height H [--replace] [--force]\n"
          "add-texture LIBRARY NAME --from LEVEL --object-texture I [--replace] [--force]\n"
          "add-texture LIBRARY NAME --image FILE.png (--level LEVEL [--palette N] | --grey) [--like NAME] "
          "[--nearest] [--replace] [--force]",
          "append a texture entry from a rectangle of a level's page or from a PNG", withFormatNumbers(kHelp),
          runAddTexture};
}

}  // namespace greltix::authoring
