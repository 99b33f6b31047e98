// greltix-lib export: a texture page of a level as an indexed PNG.

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/LevelPages.h"
#include "authoring/PngImage.h"
#include "authoring/ToolFiles.h"
#include "library/LevelFormat.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Writes texture page P of the level ({ROW} x {ROW} bytes from position\n"
    "{FIRST} + {PAGE} x P) as an 8-bit indexed PNG whose pixels are the page's bytes.\n"
    "\n"
    "  --palette N   colour it with the level's palette: the 768 bytes of 6-bit\n"
    "                values (0 to 63) at position N; grey levels without it\n"
    "\n"
    "Open it in a paint program to find the x, y, width and height of a block for\n"
    "add-texture --from, or paint a .mod side on a copy, keeping the palette and\n"
    "the indexed mode, and crop it to the block's size for add-texture --image.\n";

int runExport(const std::vector<std::string>& words, const ToolOutput& output) {
  const Arguments arguments(words, {{"--page", "--palette"}, {}});
  const auto& positional = arguments.positional(2, 2);
  const std::string& levelPath = positional[0];
  const std::string& imagePath = positional[1];
  const std::int64_t pageNumber = arguments.number("--page", 0, 32767);
  const auto palettePosition = arguments.optionalNumber("--palette", 1, kLargestFile);

  const ByteString level = readWholeFile(levelPath);
  const LevelPages pages(levelPath, level);
  IndexedImage image;
  image.width = levelformat::kRowBytes;
  image.height = levelformat::kPageRows;
  image.pixels = pages.page(pageNumber);
  image.palette = palettePosition ? pages.palette(*palettePosition) : greyPalette();
  const EncodedPng encoded = encodePng(image);
  if (!encoded.problem.empty()) throw ToolError(imagePath + ": " + encoded.problem);
  writeOutputFile(imagePath, encoded.bytes);
  output.out << "wrote " << imagePath << ": page " << pageNumber << " of " << levelPath << ", " << image.width
             << " x " << image.height << ", "
             << (palettePosition ? "palette from position " + std::to_string(*palettePosition) : "grey levels")
             << "\n";
  return 0;
}

}  // namespace

Command exportCommand() {
  return {"export", "export LEVEL --page P FILE.png [--palette N]", "a texture page of a level as an indexed PNG",
          withFormatNumbers(kHelp), runExport};
}

}  // namespace greltix::authoring
