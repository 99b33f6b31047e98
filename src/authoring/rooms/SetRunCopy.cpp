// SPDX-License-Identifier: MIT
#include "authoring/rooms/SetRunCopy.h"

#include "run/CopyRun.h"

namespace greltix::authoring {

SetRunCopy runSetOnCopy(ModificationSetId set, ByteView level, ByteView library) {
  const CopyRun run = greltix::runSetOnCopy(set, level, library);
  // The asset's pages are drawn from the whole level as the run leaves it.
  SetRunCopy copy{run.level.bytes(), 0, run.end};
  for (const ItemOnCopy& item : run.items) {
    if (item.replacedAt()) ++copy.itemsReplaced;
  }
  return copy;
}

}  // namespace greltix::authoring
