// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib sets' report: a table a set with a note for each item whose
/// .org entry items of other sets look up too, or one JSON document
/// {"sets": [{"option", "name", "items": [{"item", "kind", "org", "mod"}]}]}.

#include <string>

#include "authoring/tasks/SetsTask.h"

namespace greltix::authoring {

std::string setsText(const SetsResult& result);
std::string setsJson(const SetsResult& result);
/// Always 0: every set is the program's own.
int exitStatus(const SetsResult& result);

}  // namespace greltix::authoring
