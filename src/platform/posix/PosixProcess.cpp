// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <csignal>

#include "platform/Process.h"
#include "platform/posix/PosixConsoleHost.h"
#include "platform/posix/PosixHostFiles.h"
#include "platform/posix/TerminationSignals.h"

namespace greltix {

// Supplies the process's argument text, its signal setup and the POSIX implementations of the file
// and console hosts, which callers own through unique_ptr.
ByteString commandTail(int argc, char** argv) { return joinArguments(argc, argv); }

void prepareProcess() {
  std::signal(SIGINT, SIG_IGN);
  // With SIGPIPE ignored, writing to a closed pipe fails with EPIPE instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  installTerminationHandlers();
  // The key prompt changes standard input's settings.
  if (isatty(STDIN_FILENO) == 1) rememberTerminal(STDIN_FILENO);
}

std::unique_ptr<HostFiles> makeHostFiles() { return std::make_unique<PosixHostFiles>(); }

std::unique_ptr<ConsoleHost> makeConsoleHost() { return std::make_unique<PosixConsoleHost>(); }

}  // namespace greltix
