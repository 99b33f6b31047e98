// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib remove's report: a line each entry taken out, and what is
/// left; or one JSON object with the same.

#include <string>

#include "authoring/tasks/RemoveTask.h"

namespace greltix::authoring {

std::string removeText(const RemoveResult& result);
std::string removeJson(const RemoveResult& result);
/// Always 0: a removal that cannot be made is refused whole.
int exitStatus(const RemoveResult& result);

}  // namespace greltix::authoring
