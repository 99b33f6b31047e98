#pragma once
/// The whole run of a set on a copy of the level in memory, done by the
/// program's own patches in the program's order: each item is applied with
/// applyTexturePatch or applyColourPatch on the files of a MemoryRun and a
/// console that prints as to a file, so every lookup, scan and write is the
/// program's, and each patch sees the writes of the ones before it. A stop
/// or failure ends the run there, as it ends the program.

#include <cstdint>
#include <vector>

#include "libtool/MemoryRunHost.h"
#include "libtool/SetChoice.h"
#include "run/ModificationSetId.h"

namespace greltix::libtool {

enum class PreviewOutcome {
  Replaced,       ///< "sostituzione eseguita"
  NotReplaced,    ///< "sostituzione NON eseguita"
  HeadersDiffer,  ///< "Intestazione File Sorgente diversi"
  Ended,          ///< the run ended in this item (STOP or a numbered failure)
  NotReached,     ///< the run ended before this item
};

struct ItemPreview {
  SetItem item;
  PreviewOutcome outcome = PreviewOutcome::NotReached;
  std::uint16_t failureCode = 0;  ///< with Ended
  int passes = 0;                 ///< a texture scan's counter values
  int rejected = 0;               ///< counter values shown again: candidates rejected
  std::vector<MemoryRunHost::Write> writes;
  std::int64_t changedBytes = 0;  ///< bytes of the level that now differ
  ByteString screen;              ///< what the program prints for the item, redirected
};

struct PreviewResult {
  std::vector<ItemPreview> items;
  ByteString level;  ///< the copy as the run leaves it
};

PreviewResult previewSet(ModificationSetId set, ByteString level, ByteString library);

}  // namespace greltix::libtool
