// SPDX-License-Identifier: MIT
#pragma once
/// The changed pixels of the texture pages grouped into as many blocks as
/// a set has texture items, at most. Pixels that touch (their 8
/// neighbours) form a region; each region's bounding rectangle is a block,
/// and blocks that overlap become one. When there are more blocks than
/// items, the two whose joined rectangle adds the fewest unchanged bytes
/// are joined, again and again; the unchanged bytes a block holds are
/// written as they are, so they cost only size. Regions too many to weigh
/// pair by pair are first gathered on a coarser grid.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "authoring/derive/PageBlock.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct ChangedBlocks {
  std::vector<PageBlock> blocks;  ///< disjoint, in file order of their first byte
  std::size_t regions = 0;        ///< regions of touching changed pixels
  std::int64_t changedPixels = 0;

  /// Bytes inside the blocks that did not change.
  std::int64_t unchangedBytes() const;
};

/// The changed pixels of the first pageRows rows (of 256 bytes from position 9).
ChangedBlocks groupChanges(ByteView original, ByteView changed, std::int64_t pageRows, std::size_t maxBlocks);

}  // namespace greltix::authoring
