// SPDX-License-Identifier: MIT
#pragma once
/// The palette that export and export-entry give an image, and that
/// add-texture reads an image against: a level's own palette, where the
/// level reader finds it or at the position --palette gives, or grey
/// levels (index i shows as grey i) without a level, or for a file that is
/// no Tomb Raider 1 level, which is said in a warning. The colours are the
/// 8-bit ones of ColourDepth.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/PngImage.h"

namespace greltix::authoring {

struct ExportPalette {
  std::vector<Rgb> colours;
  std::string summary;                   ///< for a report line: "the level's palette at position 540969", "grey levels"
  std::string name;                      ///< for a sentence: "the palette of LEVEL1.PHD (at position 540969)"
  std::optional<std::int64_t> position;  ///< where its bytes stand in the level; none for grey levels
};

/// Refuses (UsageError) "--palette N" without "--level LEVEL".
void checkPaletteOptions(const Arguments& arguments);
/// For an image read back into bytes: refuses (UsageError) grey levels that
/// are not asked for by "--grey", since without "--level LEVEL" a painted
/// image would become the indices of grey levels without a word; and
/// "--grey" beside "--level".
void refuseUnnamedGrey(const Arguments& arguments);
/// The palette of the options "--level LEVEL [--palette N]": the level's,
/// read through `files`; grey levels without a level (a position then goes unused).
ExportPalette paletteOf(ToolFiles& files, const std::optional<std::string>& level, std::optional<std::int64_t> position,
                        const Warnings& warnings);
/// The palette of a level: the 768 bytes at `position` when it is given,
/// else the palette the level reader finds; grey levels, with a warning that
/// gives the reader's reason, when it finds none.
ExportPalette levelPalette(const ToolFile& level, std::optional<std::int64_t> position, const Warnings& warnings);

}  // namespace greltix::authoring
