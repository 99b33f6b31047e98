// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib init's report: a line each item with what was added for it,
/// what was added in all and the proof, and how the set's run on the level
/// ends with the new library; or one JSON object with the same.

#include <string>

#include "authoring/tasks/InitTask.h"

namespace greltix::authoring {

std::string initText(const InitResult& result);
std::string initJson(const InitResult& result);
/// 1 when the set still cannot run to its end on the level.
int exitStatus(const InitResult& result);

}  // namespace greltix::authoring
