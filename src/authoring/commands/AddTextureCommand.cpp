// greltix-lib add-texture: appends a texture entry taken from a rectangle of
// a level's texture page or from an indexed PNG.

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/EntryFacts.h"
#include "authoring/ExportPalette.h"
#include "authoring/FirstMatch.h"
#include "authoring/ItemCheck.h"
#include "authoring/LevelPages.h"
#include "authoring/LibraryEdit.h"
#include "authoring/LibraryListing.h"
#include "authoring/MessageText.h"
#include "authoring/Objections.h"
#include "authoring/PaletteCheck.h"
#include "authoring/PngImage.h"
#include "authoring/SetOptions.h"
#include "authoring/ToolFiles.h"
#include "authoring/commands/Commands.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LevelFormat.h"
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
    "  --image FILE.png [--level LEVEL --palette N]\n"
    "      from an 8-bit indexed (palette) PNG, whose pixels are taken as the bytes,\n"
    "      usually the .mod side; it must have the size of the item's .org entry,\n"
    "      and the palette export gave it: grey levels, or with --level and\n"
    "      --palette the level's palette at position N (a reordered or changed\n"
    "      palette would store other bytes than the picture shows).\n"
    "\n"
    "  --replace   replace an entry of that name instead of refusing\n"
    "  --force     write even when a warning says greltix would not do what you\n"
    "              want, or when LIBRARY does not look like a library\n"
    "\n"
    "The library is written whole as a new file beside the old one and renamed\n"
    "into place; nothing already in it changes when appending. A name that is\n"
    "already there is refused, and so is a .mod entry whose size differs from its\n"
    "item's .org entry (greltix would skip the item). These warnings stop the\n"
    "command (exit status 1, nothing written) unless --force is given: for a\n"
    ".org entry taken from a level, greltix would replace an earlier place with\n"
    "the same bytes instead; a .mod entry of the item has another size.\n";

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

Block fromLevel(const Rectangle& area, const Arguments& arguments, ToolFiles& files) {
  Block block;
  block.level = &files.readLevel(arguments.required("--from"));
  block.rows = LevelPages(block.level->shown, block.level->bytes).rectangle(area);
  block.width = static_cast<int>(area.width);
  block.height = static_cast<int>(area.height);
  block.takenFrom = levelformat::pixelPosition({area.page, area.x, area.y});
  block.source = block.level->shown + " page " + std::to_string(area.page) + " x " + std::to_string(area.x) + " y " +
                 std::to_string(area.y);
  return block;
}

Block fromImage(const Arguments& arguments, ToolFiles& files) {
  const ToolFile& file = files.readPlain(arguments.required("--image"), FileRole::Image);
  const ExportPalette palette = paletteOf(files, arguments);
  auto decoded = decodePng(file.bytes, kLargestWidth, kLargestImageHeight);
  if (const auto* problem = std::get_if<std::string>(&decoded)) throw ToolError(file.shown + ": " + *problem);
  IndexedImage& image = std::get<IndexedImage>(decoded);
  if (const auto differs = paletteDifference(image.palette, palette.colours, palette.name)) {
    throw ToolError(file.shown + ": " + *differs + "; keep the palette of the exported image when you paint" +
                    (arguments.has("--palette") ? "" : ", and give --level and --palette for one exported with them"));
  }
  Block block;
  block.width = image.width;
  block.height = image.height;
  block.rows = std::move(image.pixels);
  block.source = file.shown;
  return block;
}

int runAddTexture(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(
      words, {{"--from", "--page", "--x", "--y", "--width", "--height", "--image", "--level", "--palette"},
              {"--replace", "--force"}});
  const auto& positional = arguments.positional(2, 2);
  const ByteString name = positional[1];
  checkEntryName(name);
  const bool fromLevelPage = arguments.has("--from");
  if (fromLevelPage == arguments.has("--image")) throw UsageError("give either --from LEVEL or --image FILE.png");
  for (const char* option : {"--page", "--x", "--y", "--width", "--height"}) {
    if (!fromLevelPage && arguments.has(option)) throw UsageError(std::string(option) + " goes with --from only");
  }
  for (const char* option : {"--level", "--palette"}) {
    if (fromLevelPage && arguments.has(option)) throw UsageError(std::string(option) + " goes with --image only");
  }
  checkPaletteOptions(arguments);
  const std::optional<Rectangle> area = fromLevelPage ? std::optional(areaOf(arguments)) : std::nullopt;
  const bool force = arguments.has("--force");

  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, positional[0], force, output);
  const Block block = area ? fromLevel(*area, arguments, files) : fromImage(arguments, files);

  Objections objections(output);
  checkKindUsedBySets(name, EntryKind::Texture, output);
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
  return 0;
}

}  // namespace

Command addTextureCommand() {
  return {"add-texture",
          "add-texture LIBRARY NAME --from LEVEL --page P --x X --y Y --width W --height H [--replace] [--force]\n"
          "add-texture LIBRARY NAME --image FILE.png [--level LEVEL --palette N] [--replace] [--force]",
          "append a texture entry from a rectangle of a level's page or from a PNG", withFormatNumbers(kHelp),
          runAddTexture};
}

}  // namespace greltix::authoring
