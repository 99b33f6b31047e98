// SPDX-License-Identifier: MIT
#pragma once
/// The whole run of a set on a copy of the level (runOnCopy), done by the
/// program's own driver: the same lookups, scans, writes and order, each
/// patch seeing the writes of the ones before it. The outcome of every item
/// is the patch's own; the run's record of the rows it wrote says where each
/// one wrote, what stood there and what it changed.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Failure.h"
#include "platform/MemoryHostFiles.h"
#include "platform/OverlayFile.h"
#include "run/Driver.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct ItemPreview {
  /// What became of the item, in the words of the tool's reports.
  enum class Result {
    Replaced,        ///< the block or colour was written
    NothingWritten,  ///< the patch reports it replaced, but writes no byte
    NotFound,        ///< the level does not hold it
    Skipped,         ///< the two headers differ
    NeverApplies,    ///< these entries can never write
    Stopped,         ///< the run ends here with STOP
    Failed,          ///< the run ends here with a numbered failure
    NotReached,      ///< the run ended before it
    PassesOver,      ///< a pass-over pair: not found, by design, and nothing written
    AppliedAlready,  ///< not found, but its `.mod` bytes stand where greltix's search finds them
  };

  SetItem item;
  /// What the patch did; none for an item the run never reached.
  std::optional<PatchOutcome> outcome;
  bool endedRun = false;                       ///< the run ended inside this item
  std::vector<MemoryHostFiles::Write> writes;  ///< to the level, in order
  std::int64_t changedBytes = 0;               ///< bytes of the level that now differ
  bool passOver = false;                       ///< its `.org` entry is a pass-over's
  /// For an item not found: where greltix's own search finds its `.mod` bytes in the level as it stood.
  std::optional<std::int64_t> appliedAt;
  /// For each write, the level's bytes there before the item and after it.
  std::vector<ByteString> overwritten{}, written{};

  /// end is the run's: it tells a stop from a failure.
  Result result(const RunEnd& end) const;
  /// What greltix itself does, without the tool's reading of a pass-over or of a change applied already.
  Result greltixResult(const RunEnd& end) const;
};

struct PreviewRun {
  std::vector<ItemPreview> items;
  RunEnd end;
  OverlayFile level;  ///< the copy as the run leaves it: the level given, under the rows written
};

/// levelRefusal, when not None, is how the host refuses to open the level
/// for writing: greltix then opens it for reading only and fails at its
/// first write, and so does the preview.
PreviewRun previewSet(ModificationSetId set, ByteView level, ByteView library,
                      HostError levelRefusal = HostError::None);
/// The same on a copy: the run sees its writes.
PreviewRun previewSet(ModificationSetId set, const OverlayFile& level, ByteView library,
                      HostError levelRefusal = HostError::None);

}  // namespace greltix::authoring
