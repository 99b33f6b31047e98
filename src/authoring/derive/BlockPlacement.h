// SPDX-License-Identifier: MIT
#pragma once
/// A block made an item's entries: its `.org` is the bytes the level holds
/// there when the item runs (the earlier items' writes included), its
/// `.mod` the changed level's. greltix replaces the first full match of the
/// `.org`, which may stand earlier than the block's own place; and a second
/// run of greltix on the changed level would replace the `.org` wherever it
/// stands there. The block is grown, a row above or below, a column to the
/// left or right, by as little as makes the match fail, until greltix's
/// first full match is its own place and its `.org` stands nowhere in the
/// changed level. Whether greltix finds it first is greltix's own patch's
/// run on a copy (runOnCopy), whose scan stops at the first match and
/// which copies no more of the level than the chunk it writes into; where
/// the `.org` stands in the changed level follows from where the changed
/// pixels' own block stood there (a grown block holds it, so stands only
/// where it does), each place compared. The rows the item writes once
/// placed are its change.

#include <cstdint>
#include <optional>
#include <vector>

#include "authoring/derive/BlockOccurrences.h"
#include "authoring/derive/PageBlock.h"
#include "platform/Bytes.h"
#include "platform/OverlayFile.h"
#include "run/CopyRun.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

struct PlacedBlock {
  PageBlock block;                      ///< as grown
  bool placed = false;                  ///< greltix's first match is its own place
  std::optional<std::int64_t> earlier;  ///< when not placed: where greltix finds it first
  /// When placed: a place where its `.org` stands in the changed level all
  /// the same, which a second run of greltix would write again.
  std::optional<std::int64_t> again;
  bool grownToBeFirst = false;      ///< it grew so that greltix finds it first
  bool grownToBeOnce = false;       ///< it grew so that a second run finds it nowhere
  std::int64_t unchangedBytes = 0;  ///< when placed: bytes its `.org` and `.mod` share, written as they are
  ByteString entries;               ///< the `.org` and `.mod` entries, when placed
  std::vector<RowWrite> rows;       ///< what the item writes, when placed
};

/// `level` is the level as the item finds it, `changed` the level wanted;
/// the block may grow within the first pageRows rows. `inChanged` is where
/// the core's bytes in `level` stand in `changed` (found when not given).
PlacedBlock placeBlock(const SetItem& item, const PageBlock& core, const OverlayFile& level, ByteView changed,
                       std::int64_t pageRows, const Occurrences* inChanged = nullptr);

/// How many places of a block's bytes in the changed level are looked at.
inline constexpr std::size_t kMostSecondPlaces = 4096;

}  // namespace greltix::authoring
