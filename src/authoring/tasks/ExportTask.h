// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib export's work: a texture page of a level written as an
/// 8-bit indexed PNG whose pixels are the page's bytes, in the level's
/// palette (or the one at a position, or grey levels for a file that is no
/// Tomb Raider 1 level), index 0 transparent where the page holds a
/// see-through texture or a sprite; or, asked for one object texture, its
/// rectangle alone, in the same way; and, when asked for, the page drawn
/// with its textures outlined. Every output is claimed before anything is
/// written; an output named "-" goes to the stream the caller hands in.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/levels/TextureAtlas.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct ExportRequest {
  std::string level;  ///< as given
  std::int64_t page = 0;
  std::string image;                            ///< as given; "-" for standard output
  std::optional<std::int64_t> palettePosition;  ///< --palette N
  std::optional<std::string> outline;           ///< --textures OUTLINE.png
  /// --object-texture I: that texture's rectangle of its page instead of the page given.
  std::optional<std::int64_t> objectTexture{};
};

struct ExportedOutline {
  std::string file;  ///< as messages name it
  std::int64_t objectTextures = 0, spriteTextures = 0;
  int width = 0, height = 0;
  /// The numbered key beside the page: the rectangles with no room for their label, and the textures they hold.
  std::int64_t keyRectangles = 0, keyTextures = 0;
};

struct ExportResult {
  std::string level, image;  ///< as messages name them
  std::int64_t page = 0;
  std::optional<std::int64_t> objectTexture;
  std::int64_t x = 0, y = 0;  ///< where on the page the image starts: 0, 0 for a whole page
  int width = 0, height = 0;
  std::string palette;                          ///< for the report: "the level's palette at position 540969"
  std::optional<std::int64_t> palettePosition;  ///< none for grey levels
  /// The see-through textures and sprites that make index 0 transparent; none: it is not.
  std::vector<TouchedTexture> transparentBy;
  std::optional<ExportedOutline> outline;
  bool toStandardOutput = false;  ///< an image went to standard output, so the report goes to standard error
  std::vector<std::string> warnings, notes;
};

ExportResult exportPage(const ExportRequest& request, WholeFiles& host, const Warnings& warnings,
                        std::ostream* standardOutput);

}  // namespace greltix::authoring
