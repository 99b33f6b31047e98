// SPDX-License-Identifier: MIT
#pragma once
/// A set's whole run by greltix's own driver and patches on a copy of the
/// level in memory, with the library given: the level as the run leaves it,
/// how many items replaced what they look for, and how the run ended. The
/// rooms export takes its run from here alone, so that the run it stands on
/// is chosen in this one place.

#include <cstdint>

#include "platform/Bytes.h"
#include "platform/Failure.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct SetRunCopy {
  ByteString level;
  std::int64_t itemsReplaced = 0;
  RunEnd end;
};

SetRunCopy runSetOnCopy(ModificationSetId set, ByteView level, ByteView library);

}  // namespace greltix::authoring
