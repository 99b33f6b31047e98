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

// How far the block must grow on one side so that a match of its bytes in
// `own` at (qRow, qColumn) of `theirs` fails; nullopt when it cannot grow
// that far on that side.
std::optional<std::int64_t> growthToFail(const PageBlock& b, std::int64_t qRow, std::int64_t qColumn, Side side,
                                         const OverlayFile& own, const OverlayFile& theirs, std::int64_t pageRows) {
  for (std::int64_t i = 1;; ++i) {
    switch (side) {
      case Side::Up: {
        if (b.row - i < 0) return std::nullopt;
        const ByteString mine = rowPart(own, b.row - i, b.column, b.width);
        if (qRow - i < 0 || mine != rowPart(theirs, qRow - i, qColumn, b.width)) return i;
        break;
      }
      case Side::Down: {
        if (b.bottom() - 1 + i >= pageRows) return std::nullopt;
        const ByteString mine = rowPart(own, b.bottom() - 1 + i, b.column, b.width);
        if (mine != rowPart(theirs, qRow + b.height - 1 + i, qColumn, b.width)) return i;
        break;
      }
      case Side::Left:
      case Side::Right: {
        const std::int64_t ownColumn = side == Side::Left ? b.column - i : b.right() - 1 + i;
        const std::int64_t theirColumn = side == Side::Left ? qColumn - i : qColumn + b.width - 1 + i;
        if (ownColumn < 0 || ownColumn >= kColumns) return std::nullopt;
        // A block row never continues into the next level row.
        if (theirColumn < 0 || theirColumn >= kColumns) return i;
        for (std::int64_t k = 0; k < b.height; ++k) {
          if (byteAt(own, b.row + k, ownColumn) != byteAt(theirs, qRow + k, theirColumn)) return i;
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

// The cheapest growth that makes a match at the position fail: the side
// that adds the fewest bytes.
struct Growth {
  Side side = Side::Up;
  std::int64_t by = 0;
};

std::optional<Growth> cheapestGrowth(const PageBlock& b, std::int64_t position, const OverlayFile& own,
                                     const OverlayFile& theirs, std::int64_t pageRows) {
  const std::int64_t qRow = (position - levelformat::kFirstRowPosition) / kColumns;
  const std::int64_t qColumn = (position - levelformat::kFirstRowPosition) % kColumns;
  std::optional<Growth> best;
  std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
  for (const Side side : {Side::Up, Side::Left, Side::Right, Side::Down}) {
    const auto by = growthToFail(b, qRow, qColumn, side, own, theirs, pageRows);
    if (!by) continue;
    const std::int64_t cost = (side == Side::Up || side == Side::Down ? b.width : b.height) * *by;
    if (cost < bestCost) best = Growth{side, *by}, bestCost = cost;
  }
  return best;
}

BlockPattern patternOf(const PageBlock& b, const OverlayFile& level) { return {b.bytesOf(level), b.width, b.height}; }

}  // namespace

PlacedBlock placeBlock(const SetItem& item, const PageBlock& core, const OverlayFile& level, ByteView changed,
                       std::int64_t pageRows, const Occurrences* inChanged) {
  PlacedBlock placed;
  placed.block = core;
  const OverlayFile changedLevel(changed);
  // Where the bytes of a block (`listed`, inside the one being grown) stand
  // in the changed level: a grown block stands only where the block inside
  // it stands, moved by as much.
  Occurrences places = inChanged ? *inChanged : findBlock(changed, patternOf(core, level), kMostSecondPlaces);
  PageBlock listed = core;
  // Growing on the same side again, as in an area of one colour or of a
  // repeating pattern, the block grows twice as far each time, so that it
  // reaches what tells it apart in few tries.
  std::optional<Side> lastSide;
  std::int64_t lastBy = 0;
  for (int tries = 0; tries < kMostTries && placed.block.height <= std::numeric_limits<std::int16_t>::max(); ++tries) {
    const PageBlock& b = placed.block;
    const auto width = static_cast<int>(b.width), height = static_cast<int>(b.height);
    const BlockPattern org = patternOf(b, level);
    const ByteString mod = b.bytesOf(changed);
    const ByteString entries = entryformat::encodeTextureEntry(item.orgName(), width, height, org.rows) +
                               entryformat::encodeTextureEntry(item.modName(), width, height, mod);
    const SetItem items[] = {item};
    CopyRun run = runOnCopy(items, level, entries);
    const auto at = run.end.normal() ? run.items.front().replacedAt() : std::nullopt;
    std::optional<Growth> growth;
    if (at != b.position()) {
      // What greltix finds first before any growth, for the message.
      if (tries == 0) placed.earlier = at;
      if (!at) return placed;
      growth = cheapestGrowth(b, *at, level, level, pageRows);
      if (!growth) return placed;
      placed.grownToBeFirst = true;
    } else {
      // greltix finds it first here; where does a second run find it?
      std::optional<std::int64_t> again;
      for (int looked = 0; looked < 2 && !again; ++looked) {
        const std::int64_t shift = listed.position() - b.position();
        for (const std::int64_t place : places.places) {
          const std::int64_t moved = place - shift;
          if (moved < levelformat::kFirstRowPosition ||
              (place - levelformat::kFirstRowPosition) % kColumns < listed.column - b.column ||
              !blockStandsAt(changedLevel, org, moved)) {
            continue;
          }
          again = moved;
          break;
        }
        // Places past those listed: the block as it is now, looked for anew.
        if (again || !places.more) break;
        places = findBlock(changed, org, kMostSecondPlaces);
        listed = b;
      }
      if (again) growth = cheapestGrowth(b, *again, level, changedLevel, pageRows);
      if (!again || !growth) {
        placed.placed = true;
        placed.again = again;
        placed.entries = entries;
        placed.rows = std::move(run.items.front().rows);
        for (std::size_t i = 0; i < org.rows.size() && i < mod.size(); ++i) {
          placed.unchangedBytes += org.rows[i] == mod[i];
        }
        return placed;
      }
      placed.grownToBeOnce = true;
    }
    std::int64_t by = growth->by;
    if (growth->side == lastSide) by = std::min(std::max(by, 2 * lastBy), roomOn(b, growth->side, pageRows));
    lastSide = growth->side;
    lastBy = by;
    placed.block = grown(b, growth->side, by);
  }
  return placed;
}

}  // namespace greltix::authoring
