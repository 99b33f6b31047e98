// SPDX-License-Identifier: MIT
#pragma once
/// A level with a set's changes taken back: each item's `.mod` bytes, found
/// where greltix's search finds them, replaced by its `.org` bytes. It is
/// greltix's own run, backwards: a library of the inverse entries (the
/// `.mod` rows as the `.org`, the `.org` rows as the `.mod`; for a colour,
/// the bytes greltix writes, the count of the `.org`) runs the items the
/// set's run reaches in the opposite order, so that each sees the level as
/// greltix left it after that item. Items that change nothing have nothing
/// to take back: a pass-over, a skipped item, one that never applies; the
/// run reaches no item after one that stops it. Then greltix's run of the
/// set on the result, with the library, is compared with the level it was
/// given. The level with the changes taken back is the level given under
/// the rows the backward run wrote, to be written out piece by piece.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/OverlayFile.h"
#include "run/ModificationSet.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct RevertedItem {
  enum class Step {
    Reverted,     ///< its `.mod` bytes were found and the `.org` bytes put back
    NotFound,     ///< its `.mod` bytes are not in the level
    PassesOver,   ///< a pass-over pair: nothing to take back
    NoChange,     ///< greltix skips it or it never applies: nothing to take back
    StopsTheRun,  ///< greltix's run stops here: nothing from here on was applied
    NotReached,   ///< after the item that stops the run
  };
  SetItem item;
  Step step = Step::NotReached;
  std::int64_t position = 0;  ///< with Reverted: where the `.org` bytes went
  std::string reason;         ///< with NoChange and StopsTheRun: why
};

struct Reversion {
  std::vector<RevertedItem> items;  ///< every item of the set, in run order
  OverlayFile level;                ///< the level with the changes taken back
  /// greltix's run of the set on `level`, with the library, against the level given.
  std::int64_t differingBytes = 0;
  std::optional<std::int64_t> firstDifference;

  bool anyNotFound() const;
  bool givesTheLevelBack() const { return differingBytes == 0; }
};

Reversion revertLevel(ByteView level, ByteView library, const std::string& libraryName, ModificationSetId set);

}  // namespace greltix::authoring
