#pragma once
// Start-up: the level file name and the set from the command tail, the usage
// text, the level file opened as file 1 and `user.mod` as files 2 and 3, the
// screen cleared. Ends the run itself when there is nothing to patch.

#include "platform/BinaryFile.h"
#include "platform/Bytes.h"
#include "platform/Console.h"
#include "run/ModificationSetId.h"

namespace greltix {

inline constexpr ByteView kLibraryName = "user.mod";

/// Returns the selected set with the three files open and the screen cleared.
ModificationSetId startUp(ByteView rawTail, BinaryFile& files, Console& console);

/// Prints the four usage lines and ends the run normally.
[[noreturn]] void showUsage(Console& console);

}  // namespace greltix
