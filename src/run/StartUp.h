// SPDX-License-Identifier: MIT
#pragma once
// Start-up: the level file name and the set from the command tail, the usage
// text, the level file opened as file 1 and `user.mod` as files 2 and 3, the
// screen cleared. Ends the run itself when there is nothing to patch.

#include <optional>

#include "platform/BinaryFile.h"
#include "platform/Bytes.h"
#include "platform/Console.h"
#include "platform/Failure.h"
#include "run/ModificationSetId.h"

namespace greltix {

inline constexpr ByteView kLibraryName = "user.mod";

/// The set for the driver, with the three files open and the screen
/// cleared; or, when start-up ended the run, how it ended (a normal end
/// after "File non specificato", the usage text or a level file not found;
/// a failure when an open fails).
struct StartUpResult {
  std::optional<ModificationSetId> set;
  RunEnd end;
};

StartUpResult startUp(ByteView rawTail, BinaryFile& files, Console& console);

/// Prints the four usage lines; the run then ends normally.
void showUsage(Console& console);

}  // namespace greltix
