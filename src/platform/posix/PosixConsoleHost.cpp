#include "platform/posix/PosixConsoleHost.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/PosixSystem.h"

namespace greltix {

PosixConsoleHost::PosixConsoleHost()
    : outputIsTerminal_(isatty(STDOUT_FILENO) == 1), inputIsTerminal_(isatty(STDIN_FILENO) == 1) {}

// A refused write (a closed pipe, a full disk) is ignored.
void PosixConsoleHost::writeStandardOutput(ByteView bytes) { writeAll(STDOUT_FILENO, bytes); }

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

std::uint64_t PosixConsoleHost::milliseconds() { return monotonicMilliseconds(); }

}  // namespace greltix
