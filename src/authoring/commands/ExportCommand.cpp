// greltix-lib export: a texture page of a level as an indexed PNG.

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commands/Commands.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/LevelPages.h"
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
    "Open it in a paint program to find the x, y, width and height of a block for\n"
    "add-texture --from, or paint a .mod side on a copy with the palette's colours,\n"
    "crop it to the block's size and save it (indexed, RGB or RGBA) for\n"
    "add-texture --image --level LEVEL.\n"
    "\n"
    "FILE.png - writes the image to standard output, and the report to standard\n"
    "error; ./- names a file called -.\n";

int runExport(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--page", "--palette"}, {}});
  const auto& positional = arguments.positional(2, 2);
  const std::int64_t pageNumber = arguments.number("--page", 0, 32767);
  const auto palettePosition = arguments.optionalNumber("--palette", 1, kLargestFile);

  ToolFiles files(host, output.out);
  const ToolFile& levelFile = files.readLevel(positional[0]);
  const ToolFile& imageFile = files.claimOutput(positional[1], FileRole::Image);
  const std::string& levelPath = levelFile.shown;
  const std::string& imagePath = imageFile.shown;
  const LevelPages pages(levelPath, levelFile.bytes);
  IndexedImage image;
  image.width = levelformat::kRowBytes;
  image.height = levelformat::kPageRows;
  image.pixels = pages.page(pageNumber);
  const ExportPalette palette = levelPalette(levelFile, palettePosition, output);
  image.palette = palette.colours;
  const EncodedPng encoded = encodePng(image);
  if (!encoded.problem.empty()) throw ToolError(imagePath + ": " + encoded.problem);
  files.write(imageFile, encoded.bytes);
  // With the image on standard output, the report goes to standard error.
  std::ostream& report = imageFile.standardOutput ? output.err : output.out;
  report << "wrote " << imagePath << ": page " << pageNumber << " of " << levelPath << ", " << image.width << " x "
         << image.height << ", " << palette.summary << "\n";
  return 0;
}

}  // namespace

Command exportCommand() {
  return {"export", "export LEVEL --page P FILE.png [--palette N]", "a texture page of a level as an indexed PNG",
          withFormatNumbers(kHelp), runExport};
}

}  // namespace greltix::authoring
