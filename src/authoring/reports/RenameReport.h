// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib rename's report: the line that says the entry was renamed
/// (nothing when an objection stopped the write, which the notes say); or
/// one JSON object.

#include <string>

#include "authoring/tasks/RenameTask.h"

namespace greltix::authoring {

std::string renameText(const RenameResult& result);
std::string renameJson(const RenameResult& result);
/// 0 when the library was written, 1 when an objection stopped it.
int exitStatus(const RenameResult& result);

}  // namespace greltix::authoring
