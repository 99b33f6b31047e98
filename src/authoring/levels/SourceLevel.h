// SPDX-License-Identifier: MIT
#pragma once
/// The level an entry's bytes are cut from (--from LEVEL): a file the level
/// reader takes for a Tomb Raider 1 level. Bytes cut from anything else (an
/// image, a library, another game's level, a damaged one) are no block or
/// colour of a level, so such a file is refused, unless the author forces
/// it, as adding to a file that is no library is.

#include <string>

#include "authoring/commandline/Warnings.h"
#include "authoring/files/ToolFiles.h"

namespace greltix::authoring {

/// The level, found as greltix finds it; a file that is no TR1 level is a
/// Refusal unless forced, and then a warning.
const ToolFile& readSourceLevel(ToolFiles& files, const std::string& argument, bool force, const Warnings& warnings);

}  // namespace greltix::authoring
