// SPDX-License-Identifier: MIT
#pragma once
// The program's main sequence on a given host: start-up, then the driver
// loop; every end of the run (normal, usage, failure, stop) comes back here
// to close the files, print the report and put the terminal back.

#include "platform/Bytes.h"
#include "platform/ConsoleHost.h"
#include "platform/HostFiles.h"

namespace greltix {

/// Runs greltix once with the raw command tail. Returns the exit status: always 0.
int runProgram(ByteView rawTail, HostFiles& hostFiles, ConsoleHost& consoleHost);

}  // namespace greltix
