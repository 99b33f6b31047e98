// greltix-lib add-texture: appends a texture entry taken from a rectangle of
// a level's texture page or from an indexed PNG.

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/EntryFacts.h"
#include "authoring/FirstMatch.h"
#include "authoring/ItemCheck.h"
#include "authoring/LevelPages.h"
#include "authoring/LibraryEdit.h"
#include "authoring/LibraryListing.h"
#include "authoring/PngImage.h"
#include "authoring/SetOptions.h"
#include "authoring/MessageText.h"
#include "authoring/ToolFiles.h"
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
    "  --image FILE.png\n"
    "      from an indexed (palette) PNG, whose pixels are taken as the bytes,\n"
    "      usually the .mod side; it must have the size of the item's .org entry.\n"
    "\n"
    "  --replace   replace an entry of that name instead of refusing: the library is\n"
    "              written anew beside the old one and renamed into place\n"
    "\n"
    "Nothing already in the library is rewritten when appending. A name that is\n"
    "already there is refused, and so is a .mod entry whose size differs from its\n"
    "item's .org entry (greltix would skip the item). For a .org entry taken from a\n"
    "level, you are warned when greltix would replace an earlier place with the\n"
    "same bytes instead.\n";

constexpr int kLargestWidth = levelformat::kRowBytes;  // a wider row is never found in a level row
constexpr int kLargestHeight = 4096;

std::optional<TextureHeader> headerOf(MemoryRun& run, ByteView name, EntryFacts& found) {
  found = findNamedEntry(run.files(), file::kOrgLibrary, run.library(), name);
  if (!found.present()) return std::nullopt;
  return entryformat::decodeTextureHeader(found.data(run.library()));
}

// The .org and .mod entries of an item must have one shape, or the patch skips it.
void checkPartners(const LibraryFile& library, ByteView name, int width, int height, const ToolOutput& output) {
  MemoryRun run(ByteView(), library.bytes);
  const std::string shape = std::to_string(width) + " x " + std::to_string(height);
  if (endsWithFolded(name, ".MOD")) {
    const ByteString orgName = textureOrgName(name.substr(0, name.size() - 4));
    EntryFacts org;
    if (const auto header = headerOf(run, orgName, org)) {
      if (header->width() != width || header->rows() != height) {
        throw ToolError(quoted(name) + " would be " + shape + ", but " + quoted(orgName) + " at " +
                        std::to_string(*org.tagPosition) + " in " + library.path + " is " + shapeText(*header) +
                        ": greltix would skip the item (headers differ)");
      }
    } else {
      output.warning(quoted(orgName) + " is not in " + library.path + " (yet): its block must be " + shape +
                     " too");
    }
  }
  if (endsWithFolded(name, ".ORG")) {
    const ByteString tag = entryformat::lookupTag(name);
    for (const ListedEntry& entry : listLibrary(run).entries) {
      if (!endsWithFolded(entry.name, ".MOD")) continue;
      const ByteView item = ByteView(entry.name).substr(0, entry.name.size() - 4);
      if (entryformat::lookupTag(textureOrgName(item)) != tag || !entry.header) continue;
      if (entry.header->width() != width || entry.header->rows() != height) {
        output.warning(quoted(entry.name) + " at " + std::to_string(entry.position) + " is " +
                       shapeText(*entry.header) + ", not " + shape + ": greltix would skip its item");
      }
    }
  }
}

int runAddTexture(const std::vector<std::string>& words, const ToolOutput& output) {
  const Arguments arguments(
      words, {{"--from", "--page", "--x", "--y", "--width", "--height", "--image"}, {"--replace"}});
  const auto& positional = arguments.positional(2, 2);
  const std::string& libraryPath = positional[0];
  const ByteString name = positional[1];
  checkEntryName(name);
  const bool fromLevel = arguments.has("--from");
  if (fromLevel == arguments.has("--image")) throw UsageError("give either --from LEVEL or --image FILE.png");
  for (const char* option : {"--page", "--x", "--y", "--width", "--height"}) {
    if (!fromLevel && arguments.has(option)) throw UsageError(std::string(option) + " goes with --from only");
  }

  int width = 0, height = 0;
  ByteString rows;
  std::string source;
  std::optional<std::int64_t> takenFrom;
  ByteString level;
  if (fromLevel) {
    const std::string levelPath = arguments.required("--from");
    Rectangle area;
    area.page = arguments.number("--page", 0, 32767);
    area.x = arguments.number("--x", 0, levelformat::kRowBytes - 1);
    area.y = arguments.number("--y", 0, levelformat::kPageRows - 1);
    area.width = arguments.number("--width", 1, kLargestWidth - area.x);
    area.height = arguments.number("--height", 1, kLargestHeight);
    if (area.y + area.height > levelformat::kPageRows) {
      throw UsageError("--y " + std::to_string(area.y) + " and --height " + std::to_string(area.height) +
                       " leave the page, which has rows 0 to " + std::to_string(levelformat::kPageRows - 1));
    }
    level = readWholeFile(levelPath);
    rows = LevelPages(levelPath, level).rectangle(area);
    width = static_cast<int>(area.width);
    height = static_cast<int>(area.height);
    takenFrom = levelformat::pixelPosition({area.page, area.x, area.y});
    source = levelPath + " page " + std::to_string(area.page) + " x " + std::to_string(area.x) + " y " +
             std::to_string(area.y);
  } else {
    const std::string imagePath = arguments.required("--image");
    auto decoded = decodePng(readWholeFile(imagePath), kLargestWidth, kLargestHeight);
    if (const auto* problem = std::get_if<std::string>(&decoded)) throw ToolError(imagePath + ": " + *problem);
    IndexedImage& image = std::get<IndexedImage>(decoded);
    width = image.width;
    height = image.height;
    rows = std::move(image.pixels);
    source = imagePath;
  }

  checkKindUsedBySets(name, EntryKind::Texture, output);
  const LibraryFile library = LibraryFile::read(libraryPath);
  checkPartners(library, name, width, height, output);
  if (takenFrom && endsWithFolded(name, ".ORG")) {
    const auto first = firstTextureMatch(level, width, height, rows);
    if (first && *first != *takenFrom) {
      output.warning("the same block stands earlier in " + arguments.required("--from") + ", at " +
                     pagePlaceText(*first) + " (position " + std::to_string(*first) +
                     "): greltix would replace that one");
    }
  }

  const ByteString entry = entryformat::encodeTextureEntry(name, width, height, rows);
  const AddedEntry added = addEntry(library, name, entry, arguments.has("--replace"), output);
  output.out << additionText(added, name, library) << ": texture " << width << " x " << height << " from "
             << source << ", " << entry.size() - entryformat::kHeadBytes << " data bytes\n";
  return 0;
}

}  // namespace

Command addTextureCommand() {
  return {"add-texture",
          "add-texture LIBRARY NAME --from LEVEL --page P --x X --y Y --width W --height H [--replace]\n"
          "add-texture LIBRARY NAME --image FILE.png [--replace]",
          "append a texture entry from a rectangle of a level's page or from a PNG", withFormatNumbers(kHelp), runAddTexture};
}

}  // namespace greltix::authoring
