// SPDX-License-Identifier: MIT
// greltix-lib export-entry: a texture entry of a library as an indexed PNG.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/TextureEntryBlock.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/preview/ItemCheck.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

namespace {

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
    "FILE.png - writes the image to standard output, and the report to standard\n"
    "error; ./- names a file called -.\n";

int runExportEntry(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--level", "--palette"}, {}});
  const auto& positional = arguments.positional(3, 3);
  const ByteString name = positional[1];
  checkPaletteOptions(arguments);
  if (kindUsedBySets(name) == EntryKind::Colour) {
    throw ToolError("the built-in sets use " + quoted(name) + " as a colour entry, which is no image");
  }

  ToolFiles files(host, output.out);
  const ToolFile& libraryFile = files.readLibrary(positional[0], ToolFiles::Missing::Refused);
  const ToolFile& imageFile = files.claimOutput(positional[2], FileRole::Image);
  const std::string& libraryPath = libraryFile.shown;
  const std::string& imagePath = imageFile.shown;
  const ExportPalette palette = paletteOf(files, arguments, output);
  const TextureEntryBlock block = readTextureEntry(libraryFile, name);
  IndexedImage image;
  image.width = block.header.width();
  image.height = block.header.rows();
  image.pixels = block.rows;
  image.palette = palette.colours;
  std::string transparency;
  if (const auto levelName = arguments.value("--level")) {
    const ToolFile& level = files.readLevel(*levelName);
    const Tr1Level read = readTr1Level(level.bytes, Tr1Hint{level.shown});
    const auto place =
        read.tr1 ? entryPlace(libraryFile, name, level.bytes, read.texturePages.value_or(0)) : std::nullopt;
    if (place) {
      const TextureAtlas::Holes holes = holesAt(TextureAtlas(read.texturing), *place);
      image.zeroTransparent = !holes.by.empty();
      if (image.zeroTransparent) {
        transparency = "; " + transparentZeroText(holes) + " (where " + place->org + " stands in " + level.shown +
                       ", " + pagePlaceText(place->position) + ")";
      }
    }
  }
  const EncodedPng encoded = encodePng(image);
  if (!encoded.problem.empty()) throw ToolError(imagePath + ": " + encoded.problem);
  files.write(imageFile, encoded.bytes);
  // With the image on standard output, the report goes to standard error.
  std::ostream& report = imageFile.standardOutput ? output.err : output.out;
  report << "wrote " << imagePath << ": " << quoted(name) << " at position " << block.tagPosition << " of "
         << libraryPath << ", " << shapeText(block.header) << ", " << palette.summary << transparency << "\n";
  return 0;
}

}  // namespace

Command exportEntryCommand() {
  return {"export-entry", "export-entry LIBRARY NAME FILE.png [--level LEVEL [--palette N]]",
          "a texture entry of a library as an indexed PNG", withFormatNumbers(kHelp), runExportEntry};
}

}  // namespace greltix::authoring
