// SPDX-License-Identifier: MIT
#pragma once
/// Where a second run of greltix writes again: players do run greltix twice
/// on one level, and an item whose `.org` block or colour still stands in
/// the level as the first run leaves it (or stands there anew, made by the
/// first run's writes) is written a second time. The second run is the
/// program's own driver and patches, run on the copy the first run left
/// (runOnCopy), each item seeing the second run's earlier writes; an item
/// counts as writing again when its write there changes a byte. A run
/// that ended early ends at the same item again, so what lies past it is
/// never written.

#include <cstdint>
#include <optional>
#include <vector>

#include "authoring/preview/PreviewRun.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// For each item of the first run, in order: the 1-based position at which
/// a second run writes it again and changes the level, or nullopt.
std::vector<std::optional<std::int64_t>> secondRunPlaces(const PreviewRun& first, ByteView library);

}  // namespace greltix::authoring
