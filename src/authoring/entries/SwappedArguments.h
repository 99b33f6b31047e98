// SPDX-License-Identifier: MIT
#pragma once
/// The library and the entry's name given the other way round
/// ("add-texture D4.org user.mod ..."): a LIBRARY named as an entry is (a
/// name ending in .org, or a name a built-in set looks up that leads to no
/// file as a library's name is found, data\R1.mod on POSIX too), or a NAME
/// that names an existing file, is refused with the order of the two, before
/// any file is read or made.

#include <string>

#include "platform/WholeFiles.h"

namespace greltix::authoring {

/// Refuses (UsageError) a library argument whose last part is named as an entry is.
void refuseEntryNamedLibrary(const std::string& library, WholeFiles& host);
/// Refuses (UsageError) an entry name that names an existing file, as the shell gives it.
void refuseFileNamedEntry(const std::string& name, WholeFiles& host);

}  // namespace greltix::authoring
