#include <csignal>

#include "platform/Process.h"
#include "platform/posix/PosixConsoleHost.h"
#include "platform/posix/PosixHostFiles.h"

namespace greltix {

ByteString commandTail(int argc, char** argv) {
  ByteString tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

void prepareProcess() {
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<HostFiles> makeHostFiles() { return std::make_unique<PosixHostFiles>(); }

std::unique_ptr<ConsoleHost> makeConsoleHost() { return std::make_unique<PosixConsoleHost>(); }

}  // namespace greltix
