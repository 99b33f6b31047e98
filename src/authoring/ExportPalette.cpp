/*
 * Picks the palette for an image to export, together with the two wordings that messages use for
 * it. The overload taking the options checks them, reads the level and passes it to the overload
 * taking a loaded level. Both fall back to the same grey levels when there is no position.
 */
#include "authoring/ExportPalette.h"

#include "authoring/CommandErrors.h"
#include "authoring/LevelPages.h"

namespace greltix::authoring {

namespace {

ExportPalette greyLevels() { return {greyPalette(), "grey levels", "the grey palette that export writes"}; }

}  // namespace

void checkPaletteOptions(const Arguments& arguments) {
  // One inequality catches either option standing alone; both or neither pass.
  if (arguments.has("--level") != arguments.has("--palette")) throw UsageError("--level and --palette go together");
}

ExportPalette paletteOf(ToolFiles& files, const Arguments& arguments) {
  checkPaletteOptions(arguments);
  // Position 0 is refused here, before the level file is read.
  const auto position = arguments.optionalNumber("--palette", 1, kLargestFile);
  if (!position) return greyLevels();
  return paletteOf(files.readLevel(arguments.required("--level")), position);
}

ExportPalette paletteOf(const ToolFile& level, std::optional<std::int64_t> position) {
  if (!position) return greyLevels();
  const std::string at = std::to_string(*position);
  return {LevelPages(level.shown, level.bytes).palette(*position), "palette from position " + at,
          "the palette at position " + at + " of " + level.shown + " that export writes"};
}

}  // namespace greltix::authoring
