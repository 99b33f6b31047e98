// SPDX-License-Identifier: MIT
#include "authoring/rooms/SetRunCopy.h"

#include "authoring/derive/ItemsRun.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

// Turns the set into its items, runs them on a copy of the level, and keeps the resulting bytes,
// the end and the number of items whose outcome replacedAt accepts.
SetRunCopy runSetOnCopy(ModificationSetId set, ByteView level, ByteView library) {
  const std::vector<SetItem> items = setItems(set);
  ItemsRun run = runOnCopy(items, level, library);
  SetRunCopy copy{std::move(run.level), 0, run.result.end};
  for (const ItemResult& item : run.result.items) {
    if (replacedAt(item.outcome)) ++copy.itemsReplaced;
  }
  return copy;
}

}  // namespace greltix::authoring
