// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib export-entry's report: the line for the image written (the
/// entry, its shape, its palette, why index 0 is transparent and where);
/// or one JSON object.

#include <string>

#include "authoring/tasks/ExportEntryTask.h"

namespace greltix::authoring {

std::string exportEntryText(const ExportEntryResult& result);
std::string exportEntryJson(const ExportEntryResult& result);
/// Always 0: what cannot be written is refused before.
int exitStatus(const ExportEntryResult& result);

}  // namespace greltix::authoring
