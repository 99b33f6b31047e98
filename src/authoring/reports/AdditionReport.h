// SPDX-License-Identifier: MIT
#pragma once
/// What the reports of both add commands share: the start of the line that
/// reports an addition ("added" or "replaced", the name, the library, marked
/// when it is a new file, and the tag's position), its JSON fields, and the
/// exit status of an addition.

#include <string>

#include "authoring/commandline/JsonWriter.h"
#include "authoring/tasks/Addition.h"

namespace greltix::authoring {

std::string additionText(const Addition& addition);
/// "library", "libraryHex", "newFile", "name", "replaced", "position", "written".
void writeAddition(JsonWriter& json, const Addition& addition);
/// "stops", "warnings", "notes".
void writeSaid(JsonWriter& json, const Addition& addition);
/// 0 when the library was written, 1 when an objection stopped it.
int additionStatus(const Addition& addition);

}  // namespace greltix::authoring
