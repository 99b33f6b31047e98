// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib list's report: a line for the library, a row an entry
/// (position, name, kind and size, whether its data is all there) with its
/// warnings below it, the warning of a tag the end cuts short, and the
/// count of warnings; or one JSON object with the same facts.

#include <string>

#include "authoring/tasks/ListTask.h"

namespace greltix::authoring {

std::string listText(const ListResult& result);
std::string listJson(const ListResult& result);
/// Always 0: warnings are for the author to read, and what cannot be listed is refused before.
int exitStatus(const ListResult& result);

}  // namespace greltix::authoring
