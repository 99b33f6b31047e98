#include "platform/posix/PosixConsoleHost.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace greltix {

PosixConsoleHost::PosixConsoleHost()
    : outputIsTerminal_(isatty(STDOUT_FILENO) == 1), inputIsTerminal_(isatty(STDIN_FILENO) == 1) {}

void PosixConsoleHost::writeStandardOutput(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a refused write (a closed pipe, a full disk) is ignored
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

TerminalDevice* PosixConsoleHost::terminal() {
  if (terminalLookedFor_) return terminal_.get();
  terminalLookedFor_ = true;
  if (outputIsTerminal_) {
    terminal_ = std::make_unique<PosixTerminal>(STDOUT_FILENO, false);
    // The screen is what the run draws: a key echoed at the cursor could
    // stay on a row the run never rewrites.
    terminal_->stopEcho();
  } else if (const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); fd >= 0) {
    // A background job drawing on the terminal would write over the shell.
    if (!inBackground(fd)) {
      terminal_ = std::make_unique<PosixTerminal>(fd, true);
    } else {
      ::close(fd);
    }
  }
  return terminal_.get();
}

std::uint64_t PosixConsoleHost::milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

}  // namespace greltix
