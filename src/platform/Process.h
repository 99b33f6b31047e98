// SPDX-License-Identifier: MIT
#pragma once
// The process as the host hands it over: the command tail, and the signal
// behaviour a run needs (a user break changes nothing, a closed pipe neither,
// a request to terminate puts the terminal back before the process ends).

#include <memory>

#include "platform/Bytes.h"
#include "platform/ConsoleHost.h"
#include "platform/HostFiles.h"

namespace greltix {

/// The text that follows the program name on the command line. On POSIX the
/// arguments joined with single blanks, their bytes as given; on Windows the
/// command line as typed, in code page 437.
ByteString commandTail(int argc, char** argv);

/// The arguments after the program name, joined in order with single blanks.
ByteString joinArguments(int argc, char** argv);

/// Ignores the user break and writes to a closed pipe for the whole run;
/// a termination request (see TerminationGuard) puts the terminal back first.
void prepareProcess();

/// The host's file services and console for this process.
std::unique_ptr<HostFiles> makeHostFiles();
std::unique_ptr<ConsoleHost> makeConsoleHost();

}  // namespace greltix
