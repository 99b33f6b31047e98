#pragma once
/// The palette that export and export-entry give an image: grey levels
/// (index i shows as grey i), or the level's own palette at a position. An
/// image painted on an exported one must come back with the same palette.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/Arguments.h"
#include "authoring/PngImage.h"
#include "authoring/ToolFiles.h"

namespace greltix::authoring {

struct ExportPalette {
  std::vector<Rgb> colours;
  std::string summary;  ///< for a report line: "grey levels", "palette from position 530297"
  std::string name;     ///< for a sentence: "the grey palette that export writes"
};

/// Refuses (UsageError) "--level LEVEL" without "--palette N", or the other way round.
void checkPaletteOptions(const Arguments& arguments);
/// The palette of the options "--level LEVEL --palette N"; grey levels without them.
ExportPalette paletteOf(ToolFiles& files, const Arguments& arguments);
/// The palette at position N of a level; grey levels without a position.
ExportPalette paletteOf(const ToolFile& level, std::optional<std::int64_t> position);

}  // namespace greltix::authoring
