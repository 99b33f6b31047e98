// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib export-entry's work: a texture entry of a library, as the
/// lookup finds it, written as an 8-bit indexed PNG of its row length x row
/// count whose pixels are its bytes, in a level's palette or grey levels;
/// with a Tomb Raider 1 level, index 0 is transparent where the block lands
/// in a see-through texture or a sprite (a .mod entry where its item's .org
/// block first stands, any other entry where its own does). The image is
/// claimed before anything is written; one named "-" goes to the stream the
/// caller hands in.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/levels/TextureAtlas.h"
#include "library/TextureHeader.h"
#include "platform/Bytes.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct ExportEntryRequest {
  std::string library;  ///< as given
  ByteString name;
  std::string image;                            ///< as given; "-" for standard output
  std::optional<std::string> level;             ///< --level LEVEL, for its palette and its textures
  std::optional<std::int64_t> palettePosition;  ///< --palette N: goes with a level
};

/// Where the block stands in the level, when index 0 is transparent there.
struct TransparentPlace {
  std::string org;  ///< the entry whose block was found there, as messages name it
  std::string level;
  std::int64_t position = 0;  ///< of the block's first row
};

struct ExportEntryResult {
  std::string library, image;  ///< as messages name them
  ByteString name;
  std::int64_t position = 0;  ///< of the entry's tag
  TextureHeader header{};
  std::string palette;  ///< for the report: "grey levels", "the level's palette at position 540969"
  std::optional<std::int64_t> palettePosition;
  std::optional<std::string> level;           ///< the level given, as messages name it
  std::vector<TouchedTexture> transparentBy;  ///< none: index 0 is not transparent
  std::optional<TransparentPlace> place;      ///< with transparentBy
  bool toStandardOutput = false;              ///< the report goes to standard error
  std::vector<std::string> warnings, notes;
};

ExportEntryResult exportEntry(const ExportEntryRequest& request, WholeFiles& host, const Warnings& warnings,
                              std::ostream* standardOutput);

}  // namespace greltix::authoring
