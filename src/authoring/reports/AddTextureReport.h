// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib add-texture's report: the line that says what was added
/// where and from what, and how an image's colours became its bytes when
/// they were matched (nothing when an objection stopped the write, which the
/// notes say; for a dry run, what it would have written); or one JSON object.

#include <string>

#include "authoring/tasks/AddTextureTask.h"

namespace greltix::authoring {

std::string addTextureText(const AddTextureResult& result);
std::string addTextureJson(const AddTextureResult& result);
/// 0 when the library was written, 1 when an objection stopped it; for a
/// dry run, 0 when the write would go ahead, 1 when an objection would stop it.
int exitStatus(const AddTextureResult& result);

}  // namespace greltix::authoring
