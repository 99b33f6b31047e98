// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib info tells about one level file, from the level
/// reader's findings alone: as text for people, or as one JSON object for
/// programs. Both forms say the same things; neither adds a judgement of
/// its own. Values the reader did not find are said to be unknown in the
/// text and are null in the JSON object, whose keys are always all there.

#include <cstdint>
#include <string>

#include "level/Tr1Level.h"

namespace greltix::authoring {

struct LevelInfo {
  std::string name;  ///< the level as messages name it
  std::int64_t fileBytes = 0;
  Tr1Level level;
};

/// The report for people: a summary, the sections in aligned columns, and
/// the reader's warnings (only a TR1 level has them).
std::string levelInfoText(const LevelInfo& info);
/// One JSON object and a newline.
std::string levelInfoJson(const LevelInfo& info);

}  // namespace greltix::authoring
