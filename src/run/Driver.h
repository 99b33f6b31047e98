#pragma once
// The driver loop: applies the items of one set in order, each patch seeing
// the level file as the patches before it left it.

#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "run/ModificationSetId.h"

namespace greltix {

/// Applies the set and, at its end marker, closes every file and ends the run.
[[noreturn]] void runModificationSet(ModificationSetId set, BinaryFile& files, Console& console);

}  // namespace greltix
