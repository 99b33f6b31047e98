// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib check's report: for each set, a line each item with what its
/// entries make of it, the reason and the warnings under it, with a level
/// where its writes land and where a second run writes it again, and how the
/// set's run ends; or one JSON object with the same.

#include <string>

#include "authoring/tasks/CheckTask.h"

namespace greltix::authoring {

std::string checkText(const CheckResult& result);
std::string checkJson(const CheckResult& result);
/// 1 when a set cannot run to its end (an item stops the run, or the level
/// does), a write lands outside the texture pages or the palette, or the
/// level is empty; a change applied already is no problem (as in preview).
int exitStatus(const CheckResult& result);

/// "ready", "skipped", "never applies", "passes over", "stops the run".
std::string fateText(const ItemCheck& check);

}  // namespace greltix::authoring
