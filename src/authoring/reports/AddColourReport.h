// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib add-colour's report: the line that says what was added where
/// and from what (nothing when an objection stopped the write, which the
/// notes say); or one JSON object.

#include <string>

#include "authoring/tasks/AddColourTask.h"

namespace greltix::authoring {

std::string addColourText(const AddColourResult& result);
std::string addColourJson(const AddColourResult& result);
/// 0 when the library was written, 1 when an objection stopped it.
int exitStatus(const AddColourResult& result);

}  // namespace greltix::authoring
