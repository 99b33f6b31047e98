// SPDX-License-Identifier: MIT
#pragma once
/// One run on a copy of a level: items run by the program's own driver and
/// patches, unchanged, on a level held as the caller's bytes under an overlay
/// of the run's writes (OverlayFile), with the library read in place as
/// files 2 and 3 and a console whose output goes nowhere. Each patch sees
/// the writes of the ones before it, as on disk. The level is never copied
/// whole, only the chunks of it that a write reaches; the record of the
/// rows each item wrote (where, what stood there, what was written) is the
/// change, and the level as the run leaves it is the caller's bytes under
/// those rows. Whatever the companion tool says about what greltix does it
/// learns from such a run.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "patch/PatchOutcome.h"
#include "platform/Failure.h"
#include "platform/HostFiles.h"
#include "platform/OverlayFile.h"
#include "run/ModificationSet.h"
#include "run/ModificationSetId.h"

namespace greltix {

/// One write of a patch to the level: a block's row, or a colour's bytes.
struct RowWrite {
  std::int64_t position = 0;  ///< 1-based, as the program counts
  ByteString before;          ///< what stood there, cut short where the level ended
  ByteString written;
  friend bool operator==(const RowWrite&, const RowWrite&) = default;
};

/// What one item reached by the run did: all of it, or, for the item the
/// run ended in, what it did up to the step at which the run ended.
struct ItemOnCopy {
  SetItem item;
  PatchOutcome outcome;  ///< the patch's own
  bool endedRun = false;
  std::vector<RowWrite> rows;  ///< the writes it made, in order
  /// Where its search found the first match (the block's first byte, the
  /// colour's), whether or not it could write there; none when it found none.
  std::optional<std::int64_t> firstMatch;
  /// Where the lookups left the library: the first data byte of the `.org`
  /// and of the `.mod` entry; none for an entry the patch did not find.
  std::optional<std::int64_t> orgData, modData;

  /// Where the patch replaced its block or colour, when it ran to its end and did.
  std::optional<std::int64_t> replacedAt() const;
};

struct CopyRun {
  std::vector<ItemOnCopy> items;  ///< the items reached, in order
  RunEnd end;                     ///< normal, or how the last item reached ended the run
  OverlayFile level;              ///< as the run leaves it: the caller's bytes under every row written
};

/// Told of each item as it ends, with the level as it stands then.
class CopyRunObserver {
 public:
  virtual ~CopyRunObserver() = default;
  virtual void itemEnds(const ItemOnCopy& item, const OverlayFile& level) = 0;
};

struct CopyRunOptions {
  /// When not None, how the host refuses to open the level for writing:
  /// the level is then opened for reading only, as start-up opens it, and
  /// the run fails at its first write.
  HostError levelRefusal = HostError::None;
  CopyRunObserver* observer = nullptr;
};

/// Runs the items in order on a copy of `level` (itself perhaps a copy:
/// its writes are seen, not recorded again) until one ends the run. The
/// bytes under `level` and the library must outlive the result.
CopyRun runOnCopy(std::span<const SetItem> items, const OverlayFile& level, ByteView library,
                  const CopyRunOptions& options = {});
/// The same on a file the caller hands over, written where it lies: its
/// chunks are the run's alone, so none is copied, and it comes back as the
/// run leaves it, its earlier writes still recorded before the run's.
CopyRun runOnCopy(std::span<const SetItem> items, OverlayFile&& level, ByteView library,
                  const CopyRunOptions& options = {});
/// The same on the caller's bytes.
CopyRun runOnCopy(std::span<const SetItem> items, ByteView level, ByteView library, const CopyRunOptions& options = {});
/// The items of a set, up to its end marker or the item that ends the run.
CopyRun runSetOnCopy(ModificationSetId set, ByteView level, ByteView library, const CopyRunOptions& options = {});

}  // namespace greltix
