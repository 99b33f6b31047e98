// SPDX-License-Identifier: MIT
#include "authoring/studio/LevelOverviews.h"

#include <algorithm>

namespace greltix::authoring {

// Looks a level up by name and bytes under the lock, reads it unlocked on a miss, then locks again
// to keep the result.
std::shared_ptr<const LevelOverview> LevelOverviews::of(const ServedRead& file) {
  const auto same = [&](const Kept& kept) { return kept.file.name == file.name && kept.file.bytes == file.bytes; };
  {
    const std::lock_guard lock(mutex_);
    if (const auto found = std::find_if(kept_.begin(), kept_.end(), same); found != kept_.end()) {
      return found->overview;
    }
  }
  // Read outside the lock, so that other levels' answers need not wait.
  auto overview = std::make_shared<const LevelOverview>(levelOverview(file));
  const std::lock_guard lock(mutex_);
  // Another answer may have kept the same file meanwhile; without this second look, one level
  // could fill several places.
  if (std::find_if(kept_.begin(), kept_.end(), same) == kept_.end()) {
    if (kept_.size() == kKept) kept_.erase(kept_.begin());
    kept_.push_back({file, overview});
  }
  return overview;
}

}  // namespace greltix::authoring
