// SPDX-License-Identifier: MIT
#include "authoring/derive/BlockPlacement.h"

#include <algorithm>
#include <limits>

#include "library/EntryFormat.h"

namespace greltix::authoring {

namespace {

constexpr std::int64_t kColumns = levelformat::kRowBytes;
// Tries before a block is given up: each one is a scan of the level.
constexpr int kMostTries = 400;

// The bytes of a level row's columns, cut short where the level ends; empty for a row before the first.
ByteString rowPart(const OverlayFile& level, std::int64_t row, std::int64_t column, std::int64_t width) {
  if (row < 0 || column < 0) return {};
  return level.bytes(levelformat::kHeaderBytes + kColumns * row + column, width);
}

// One byte of a level at a row and column, or nullopt where there is none.
std::optional<char> byteAt(const OverlayFile& level, std::int64_t row, std::int64_t column) {
  const ByteString part = rowPart(level, row, column, 1);
  if (part.empty()) return std::nullopt;
  return part.front();
}

enum class Side { Up, Down, Left, Right };

// How far the block must grow on one side so that its match at (qRow,
// qColumn) fails; nullopt when it cannot grow that far on that side.
std::optional<std::int64_t> growthToFail(const PageBlock& b, std::int64_t qRow, std::int64_t qColumn, Side side,
                                         const OverlayFile& level, std::int64_t pageRows) {
  for (std::int64_t i = 1;; ++i) {
    switch (side) {
      case Side::Up: {
        if (b.row - i < 0) return std::nullopt;
        const ByteString own = rowPart(level, b.row - i, b.column, b.width);
        if (qRow - i < 0 || own != rowPart(level, qRow - i, qColumn, b.width)) return i;
        break;
      }
      case Side::Down: {
        if (b.bottom() - 1 + i >= pageRows) return std::nullopt;
        const ByteString own = rowPart(level, b.bottom() - 1 + i, b.column, b.width);
        if (own != rowPart(level, qRow + b.height - 1 + i, qColumn, b.width)) return i;
        break;
      }
      case Side::Left:
      case Side::Right: {
        const std::int64_t ownColumn = side == Side::Left ? b.column - i : b.right() - 1 + i;
        const std::int64_t theirs = side == Side::Left ? qColumn - i : qColumn + b.width - 1 + i;
        if (ownColumn < 0 || ownColumn >= kColumns) return std::nullopt;
        // A block row never continues into the next level row.
        if (theirs < 0 || theirs >= kColumns) return i;
        for (std::int64_t k = 0; k < b.height; ++k) {
          if (byteAt(level, b.row + k, ownColumn) != byteAt(level, qRow + k, theirs)) return i;
        }
        break;
      }
    }
  }
}

// How far a block may grow on one side and stay on the pages.
std::int64_t roomOn(const PageBlock& b, Side side, std::int64_t pageRows) {
  switch (side) {
    case Side::Up: return b.row;
    case Side::Down: return pageRows - b.bottom();
    case Side::Left: return b.column;
    case Side::Right: return kColumns - b.right();
  }
  return 0;
}

PageBlock grown(const PageBlock& b, Side side, std::int64_t by) {
  switch (side) {
    case Side::Up: return {b.row - by, b.column, b.width, b.height + by};
    case Side::Down: return {b.row, b.column, b.width, b.height + by};
    case Side::Left: return {b.row, b.column - by, b.width + by, b.height};
    case Side::Right: return {b.row, b.column, b.width + by, b.height};
  }
  return b;
}

}  // namespace

PlacedBlock placeBlock(const SetItem& item, const PageBlock& core, const OverlayFile& level, ByteView changed,
                       std::int64_t pageRows) {
  PlacedBlock placed;
  placed.block = core;
  // Growing on the same side again, as in an area of one colour or of a
  // repeating pattern, the block grows twice as far each time, so that it
  // reaches what tells it apart in few tries.
  std::optional<Side> lastSide;
  std::int64_t lastBy = 0;
  for (int tries = 0; tries < kMostTries && placed.block.height <= std::numeric_limits<std::int16_t>::max(); ++tries) {
    const PageBlock& b = placed.block;
    const auto width = static_cast<int>(b.width), height = static_cast<int>(b.height);
    const ByteString entries = entryformat::encodeTextureEntry(item.orgName(), width, height, b.bytesOf(level)) +
                               entryformat::encodeTextureEntry(item.modName(), width, height, b.bytesOf(changed));
    const SetItem items[] = {item};
    CopyRun run = runOnCopy(items, level, entries);
    const auto at = run.end.normal() ? run.items.front().replacedAt() : std::nullopt;
    if (at == b.position()) {
      placed.placed = true;
      placed.entries = entries;
      placed.rows = std::move(run.items.front().rows);
      return placed;
    }
    // What greltix finds first before any growth, for the message.
    if (tries == 0) placed.earlier = at;
    if (!at) return placed;
    const std::int64_t qRow = (*at - levelformat::kFirstRowPosition) / kColumns;
    const std::int64_t qColumn = (*at - levelformat::kFirstRowPosition) % kColumns;
    std::optional<Side> best;
    std::int64_t bestBy = 0, bestCost = std::numeric_limits<std::int64_t>::max();
    for (const Side side : {Side::Up, Side::Left, Side::Right, Side::Down}) {
      const auto by = growthToFail(b, qRow, qColumn, side, level, pageRows);
      if (!by) continue;
      const std::int64_t cost = (side == Side::Up || side == Side::Down ? b.width : b.height) * *by;
      if (cost < bestCost) best = side, bestBy = *by, bestCost = cost;
    }
    if (!best) return placed;
    if (best == lastSide) bestBy = std::min(std::max(bestBy, 2 * lastBy), roomOn(b, *best, pageRows));
    lastSide = best;
    lastBy = bestBy;
    placed.block = grown(b, *best, bestBy);
  }
  return placed;
}

}  // namespace greltix::authoring
