// SPDX-License-Identifier: MIT
#pragma once
/// A block made an item's entries: its `.org` is the bytes the level holds
/// there when the item runs (the earlier items' writes included), its
/// `.mod` the changed level's. greltix replaces the first full match of the
/// `.org`, which may stand earlier than the block's own place; the block is
/// then grown, a row above or below, a column to the left or right, by as
/// little as makes that earlier match fail, until greltix's first full match
/// is its own place. Each try is greltix's own patch run on a copy
/// (runOnCopy), whose scan stops at the first match and which copies no
/// more of the level than the chunk it writes into; the rows the item
/// writes once placed are its change.

#include <cstdint>
#include <optional>
#include <vector>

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
  ByteString entries;                   ///< the `.org` and `.mod` entries, when placed
  std::vector<RowWrite> rows;           ///< what the item writes, when placed
};

/// `level` is the level as the item finds it, `changed` the level wanted;
/// the block may grow within the first pageRows rows.
PlacedBlock placeBlock(const SetItem& item, const PageBlock& core, const OverlayFile& level, ByteView changed,
                       std::int64_t pageRows);

}  // namespace greltix::authoring
