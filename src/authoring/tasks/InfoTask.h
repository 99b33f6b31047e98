// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib info reads: one level file, as the level reader finds
/// it (its size, version, pages, palette, sections and warnings, or why it
/// is no Tomb Raider 1 level). A file that cannot be read is a ToolError.

#include <cstdint>
#include <string>

#include "level/Tr1Level.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct InfoRequest {
  std::string level;          ///< as given
  bool paletteMoved = false;  ///< prefer the palette-moved layout where both read
};

struct InfoResult {
  std::string name;  ///< the level as messages name it
  std::int64_t fileBytes = 0;
  Tr1Level level;
};

InfoResult readLevelInfo(const InfoRequest& request, WholeFiles& host);

}  // namespace greltix::authoring
