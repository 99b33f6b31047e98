// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib export's report: a line for the page's image (its size, its
/// palette, why index 0 is transparent) and one for the outlined page; or
/// one JSON object.

#include <string>

#include "authoring/tasks/ExportTask.h"

namespace greltix::authoring {

std::string exportText(const ExportResult& result);
std::string exportJson(const ExportResult& result);
/// Always 0: what cannot be written is refused before.
int exitStatus(const ExportResult& result);

}  // namespace greltix::authoring
