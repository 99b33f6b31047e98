// SPDX-License-Identifier: MIT
#include "authoring/levels/ExportPalette.h"

#include <utility>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/levels/LevelPages.h"
#include "level/Tr1Format.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

namespace {

// Settles which colours an image's palette indices stand for, and words that choice for messages.
// paletteOf answers with grey levels when no level is given; otherwise it reads the level through
// ToolFiles and passes it to levelPalette, which prefers a given position, then the palette the
// level reader found, then grey levels. The two option checks stand apart from that path: they
// look at the arguments alone and throw UsageError.
std::string paletteBytes() { return std::to_string(tr1format::kPaletteBytes); }

ExportPalette greyLevels() {
  return {greyPalette(), "grey levels", "the grey palette that export writes", std::nullopt};
}

}  // namespace

void checkPaletteOptions(const Arguments& arguments) {
  if (arguments.has("--palette") && !arguments.has("--level")) {
    throw UsageError("--palette N needs --level LEVEL, the level whose bytes it points at");
  }
}

void refuseUnnamedGrey(const Arguments& arguments) {
  const bool level = arguments.has("--level");
  if (level && arguments.has("--grey")) throw UsageError("--grey and --level LEVEL exclude each other");
  // Once both tests have passed, exactly one of --level and --grey is present.
  if (!level && !arguments.has("--grey")) {
    throw UsageError(
        "the image's colours are read against a palette: give --level LEVEL for the level's, or --grey "
        "for the grey levels that export writes without a level");
  }
}

ExportPalette paletteOf(ToolFiles& files, const std::optional<std::string>& level, std::optional<std::int64_t> position,
                        const Warnings& warnings) {
  if (!level) return greyLevels();
  return levelPalette(files.readLevel(*level), position, warnings);
}

ExportPalette levelPalette(const ToolFile& level, std::optional<std::int64_t> position, const Warnings& warnings) {
  const Tr1Level read = readTr1Level(level.bytes, {level.shown});
  if (position) {
    const std::string at = std::to_string(*position);
    // palette() throws ToolError when the bytes run past the file or one of them is no 6-bit
    // value, so a bad position ends here and does not fall back to grey levels.
    std::vector<Rgb> colours = LevelPages(level.shown, level.bytes).palette(*position);
    // A position equal to the one the reader found draws no warning. In a file that is no TR1
    // level there is no found palette to compare with, so the given position is taken silently.
    if (read.tr1 && read.palettePosition != *position) {
      warnings.warning(level.shown + ": the level's palette is at position " + std::to_string(*read.palettePosition) +
                       "; --palette takes the " + paletteBytes() + " bytes at " + at + " instead");
    }
    return {std::move(colours), "palette from position " + at, "the palette at position " + at + " of " + level.shown,
            position};
  }
  if (!read.tr1) {
    warnings.warning(level.shown + ": " + read.reason + ", so its palette is not known and grey levels stand in " +
                     "for it; give --palette N for the " + paletteBytes() + " bytes of 6-bit values at position N");
    return greyLevels();
  }
  const std::string at = std::to_string(*read.palettePosition);
  // LevelPages::palette converts its colours itself; the reader's still need eightBitPalette, so
  // that both ways end in 8-bit colours.
  return {eightBitPalette(read.palette), "the level's palette at position " + at,
          "the palette of " + level.shown + " (at position " + at + ")", read.palettePosition};
}

}  // namespace greltix::authoring
