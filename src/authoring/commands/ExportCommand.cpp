// SPDX-License-Identifier: MIT
// greltix-lib export: a texture page of a level as an indexed PNG, and the
// page's textures outlined on it.

#include <algorithm>
#include <optional>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/pictures/AtlasPicture.h"
#include "authoring/pictures/PictureComposition.h"
#include "level/Tr1Level.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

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
    "FILE.png - writes the image to standard output, and the report to standard\n"
    "error; ./- names a file called -.\n";

int runExport(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--page", "--palette", "--textures"}, {}});
  const auto& positional = arguments.positional(2, 2);
  const std::int64_t pageNumber = arguments.number("--page", 0, 32767);
  const auto palettePosition = arguments.optionalNumber("--palette", 1, kLargestFile);

  ToolFiles files(host, output.out);
  const ToolFile& levelFile = files.readLevel(positional[0]);
  const ToolFile& imageFile = files.claimOutput(positional[1], FileRole::Image);
  const auto outlinePath = arguments.value("--textures");
  const ToolFile* outlineFile = outlinePath ? &files.claimOutput(*outlinePath, FileRole::Image) : nullptr;
  if (outlineFile != nullptr && outlineFile->standardOutput && imageFile.standardOutput) {
    throw UsageError("only one of FILE.png and --textures can be - (standard output)");
  }
  const std::string& levelPath = levelFile.shown;
  const std::string& imagePath = imageFile.shown;
  const LevelPages pages(levelPath, levelFile.bytes);
  IndexedImage image;
  image.width = levelformat::kRowBytes;
  image.height = levelformat::kPageRows;
  image.pixels = pages.page(pageNumber);
  const Tr1Level read = readTr1Level(levelFile.bytes, Tr1Hint{levelPath});
  if (outlineFile != nullptr && !read.tr1) {
    throw ToolError(levelPath + ": " + read.reason + ", so its textures are not known and --textures has none to draw");
  }
  const TextureAtlas atlas(read.texturing);
  const TextureAtlas::Holes holes = atlas.holesIn({pageNumber, 0, 0, image.width, image.height});
  image.zeroTransparent = !holes.by.empty();
  const ExportPalette palette = levelPalette(levelFile, palettePosition, output);
  image.palette = palette.colours;
  const EncodedPng encoded = encodePng(image);
  if (!encoded.problem.empty()) throw ToolError(imagePath + ": " + encoded.problem);
  std::optional<EncodedPng> outline;
  std::optional<AtlasLayout> layout;
  if (outlineFile != nullptr) {
    layout = atlasLayout(atlas, pageNumber);
    outline = encodePng(atlasPicture(image.pixels, palette.colours, *layout));
    if (!outline->problem.empty()) throw ToolError(outlineFile->shown + ": " + outline->problem);
  }
  files.write(imageFile, encoded.bytes);
  if (outline) files.write(*outlineFile, outline->bytes);
  // With a picture on standard output, the report goes to standard error.
  const bool onStandardOutput = imageFile.standardOutput || (outlineFile != nullptr && outlineFile->standardOutput);
  std::ostream& report = onStandardOutput ? output.err : output.out;
  report << "wrote " << imagePath << ": page " << pageNumber << " of " << levelPath << ", " << image.width << " x "
         << image.height << ", " << palette.summary;
  if (image.zeroTransparent) report << "; " << transparentZeroText(holes);
  report << "\n";
  if (outline) {
    const auto on = atlas.touching({pageNumber, 0, 0, image.width, image.height});
    const auto objects =
        std::count_if(on.begin(), on.end(), [](const TouchedTexture& t) { return t.kind == TextureKind::Object; });
    const auto sprites = static_cast<std::ptrdiff_t>(on.size()) - objects;
    report << "wrote " << outlineFile->shown << ": page " << pageNumber << " with its " << objects
           << (objects == 1 ? " object texture" : " object textures") << " and " << sprites
           << (sprites == 1 ? " sprite texture" : " sprite textures") << " outlined, " << layout->width << " x "
           << layout->height;
    if (!layout->key.empty()) {
      const std::size_t inKey = layout->texturesInKey();
      report << "; the key beside the page numbers " << inKey << (inKey == 1 ? " texture" : " textures") << " of "
             << layout->key.size() << (layout->key.size() == 1 ? " rectangle" : " rectangles") << " with no room for "
             << (layout->key.size() == 1 ? "its label" : "their labels");
    }
    report << "\n";
  }
  return 0;
}

}  // namespace

Command exportCommand() {
  return {"export", "export LEVEL --page P FILE.png [--palette N] [--textures OUTLINE.png]",
          "a texture page of a level as an indexed PNG", withFormatNumbers(kHelp), runExport};
}

}  // namespace greltix::authoring
