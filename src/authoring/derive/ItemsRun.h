// SPDX-License-Identifier: MIT
#pragma once
/// Items run by greltix's own driver and patches on a copy of a level in
/// memory, with a library of the caller's: what each patch did, how the run
/// ended and the level as it leaves it. Derive and revert make every claim
/// from such runs.

#include <span>
#include <vector>

#include "platform/Bytes.h"
#include "platform/Failure.h"
#include "run/Driver.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

struct ItemsRun {
  RunResult result;
  ByteString level;  ///< the copy as the run leaves it
};

ItemsRun runOnCopy(std::span<const SetItem> items, ByteView level, ByteView library);

/// The position an item's patch wrote at, when it replaced anything.
std::optional<std::int64_t> replacedAt(const PatchOutcome& outcome);

}  // namespace greltix::authoring
