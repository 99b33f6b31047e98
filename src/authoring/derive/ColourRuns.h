// SPDX-License-Identifier: MIT
#pragma once
/// The palette's changed bytes as the runs of a set's colour items. A run
/// covers whole colours (3 bytes from the palette's start); runs that
/// touch become one, and while there are more runs than colour items the
/// two nearest are joined, when the joined run can still be found: it must
/// lie wholly inside one of greltix's search windows (1000 bytes from 1,
/// 801, 1601, ...; up to 201 bytes always do). Runs that cannot be joined
/// into the items there are are left over. A run is then made an item's
/// entries as a block is: grown by a colour on the side that makes an
/// earlier match fail, until greltix's first match is its own place; each
/// try is greltix's own colour patch run on a copy (runOnCopy). Then it is
/// grown as much as makes a second run on the changed level find it
/// nowhere, as greltix's colour patch looks for it there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "authoring/derive/LevelDifferences.h"
#include "platform/Bytes.h"
#include "platform/OverlayFile.h"
#include "run/CopyRun.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

struct ColourRuns {
  std::vector<ByteRun> runs;      ///< at most as many as the items, in order
  std::vector<ByteRun> leftOver;  ///< changed runs no item can take
};

ColourRuns colourRuns(const std::vector<ByteRun>& changed, std::int64_t palettePosition, std::size_t items);

/// Whether greltix's colour search can find a run of these bytes at this place: it lies inside one window.
bool insideAWindow(const ByteRun& run);

struct PlacedRun {
  ByteRun run;                          ///< as grown
  bool placed = false;                  ///< greltix's first match is its own place
  std::optional<std::int64_t> earlier;  ///< when not placed: where greltix finds it first
  /// When placed: where a second run of greltix on the changed level writes it again, however it grows.
  std::optional<std::int64_t> again;
  bool grownToBeFirst = false;  ///< it grew so that greltix finds it first
  bool grownToBeOnce = false;   ///< it grew so that a second run finds it nowhere
  ByteString entries;           ///< when placed
  std::vector<RowWrite> rows;   ///< what the item writes, when placed
};

PlacedRun placeRun(const SetItem& item, const ByteRun& core, const OverlayFile& level, ByteView changed,
                   std::int64_t palettePosition);

}  // namespace greltix::authoring
