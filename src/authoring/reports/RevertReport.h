// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib revert's report: a line each item of the set (taken back
/// where, not applied, ambiguous with its places, or why there is nothing
/// to take back), then what was written and what greltix's run on it gives,
/// or why nothing was; or one JSON object with the same.

#include <cstdint>
#include <string>

#include "authoring/tasks/RevertTask.h"

namespace greltix::authoring {

std::string revertText(const RevertResult& result);
std::string revertJson(const RevertResult& result);
/// 0 only when the level with the changes taken back was written.
int exitStatus(const RevertResult& result);

/// How an item's place is named: "page 2 x 10 y 5" for a block, "position
/// 1234" for a colour (or a block before the pages' first row).
std::string revertPlaceText(const SetItem& item, std::int64_t position);
/// The place as --at takes it back: "2,10,5", or "1234" for a colour.
std::string choiceText(const SetItem& item, std::int64_t position);

}  // namespace greltix::authoring
