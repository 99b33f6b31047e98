// SPDX-License-Identifier: MIT
#pragma once
/// The overviews of the levels the studio read last, each kept with the
/// bytes it was read from. Every answer still reads its file whole; when
/// the bytes are the ones kept, it takes the kept overview instead of
/// reading the level again (a click on a texture of a real-sized level
/// would otherwise read all its rooms each time); other bytes give a new
/// overview, kept in place of the oldest. Safe for answers that read at once.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "authoring/studio/LevelOverview.h"
#include "authoring/studio/ServedFolder.h"

namespace greltix::authoring {

class LevelOverviews {
 public:
  /// The overview of the file's bytes, as levelOverview(file) gives it.
  std::shared_ptr<const LevelOverview> of(const ServedRead& file);

 private:
  struct Kept {
    ServedRead file;
    std::shared_ptr<const LevelOverview> overview;
  };
  static constexpr std::size_t kKept = 4;

  std::mutex mutex_;
  std::vector<Kept> kept_;  ///< the latest last
};

}  // namespace greltix::authoring
