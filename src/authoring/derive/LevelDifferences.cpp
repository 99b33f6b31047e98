// SPDX-License-Identifier: MIT
#include "authoring/derive/LevelDifferences.h"

#include <algorithm>
#include <cstring>

#include "authoring/preview/WriteLanding.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// A level is long and a repainting small: stretches alike are passed over whole.
constexpr std::size_t kStretch = 4096;

}  // namespace

// Walks both levels once in ascending order; the grouping of runs and sections below relies on
// that. Bytes past the shorter level are not compared.
LevelDifferences levelDifferences(ByteView original, ByteView changed, const Tr1Level& level) {
  LevelDifferences differences;
  const std::size_t common = std::min(original.size(), changed.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (i % kStretch == 0) {
      const std::size_t stretch = std::min(kStretch, common - i);
      if (std::memcmp(original.data() + i, changed.data() + i, stretch) == 0) {
        // One less than the stretch, as the loop's own step adds the last: from 4096 it goes to
        // 8191, then 8192, again the start of a stretch.
        i += stretch - 1;
        continue;
      }
    }
    if (original[i] == changed[i]) continue;
    const auto position = static_cast<std::int64_t>(i) + 1;
    ++differences.changedBytes;
    if (level.inTexturePages(position, 1)) {
      ++differences.pageBytes;
    } else if (level.inPalette(position, 1)) {
      auto& runs = differences.palette;
      // Changes at 10, 11 and 13 give the runs {10, 2} and {13, 1}.
      if (!runs.empty() && runs.back().end() == position) {
        ++runs.back().length;
      } else {
        runs.push_back({position, 1});
      }
    } else {
      const Tr1Section* section = level.sectionAt(position);
      const std::string name = section != nullptr ? sectionPhrase(*section) : "past the sections";
      auto& foreign = differences.foreign;
      // Only the latest entry is compared. Its bytes count the changes, not the span: changes at 5
      // and 9 give first 5, last 9, bytes 2.
      if (foreign.empty() || foreign.back().section != name) foreign.push_back({name, position, position, 0});
      foreign.back().last = position;
      ++foreign.back().bytes;
    }
  }
  return differences;
}

}  // namespace greltix::authoring
