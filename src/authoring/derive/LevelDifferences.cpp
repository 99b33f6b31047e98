// SPDX-License-Identifier: MIT
#include "authoring/derive/LevelDifferences.h"

#include "authoring/preview/WriteLanding.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

LevelDifferences levelDifferences(ByteView original, ByteView changed, const Tr1Level& level) {
  LevelDifferences differences;
  for (std::size_t i = 0; i < original.size() && i < changed.size(); ++i) {
    if (original[i] == changed[i]) continue;
    const auto position = static_cast<std::int64_t>(i) + 1;
    ++differences.changedBytes;
    if (level.inTexturePages(position, 1)) {
      ++differences.pageBytes;
    } else if (level.inPalette(position, 1)) {
      auto& runs = differences.palette;
      if (!runs.empty() && runs.back().end() == position) {
        ++runs.back().length;
      } else {
        runs.push_back({position, 1});
      }
    } else {
      const Tr1Section* section = level.sectionAt(position);
      const std::string name = section != nullptr ? sectionPhrase(*section) : "past the sections";
      auto& foreign = differences.foreign;
      if (foreign.empty() || foreign.back().section != name) foreign.push_back({name, position, position, 0});
      foreign.back().last = position;
      ++foreign.back().bytes;
    }
  }
  return differences;
}

}  // namespace greltix::authoring
