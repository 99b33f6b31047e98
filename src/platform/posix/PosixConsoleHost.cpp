// SPDX-License-Identifier: MIT
#include "platform/posix/PosixConsoleHost.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/PosixSystem.h"

namespace greltix {

namespace {

// A clock coarser than this would make the console draw noticeably more often.
constexpr long kLongestTick = 10'000'000;  // ns

struct Clock {
  clockid_t id = CLOCK_MONOTONIC;
  std::uint64_t lag = 0;  // ms
};

Clock chooseClock() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec tick{};
  if (clock_getres(CLOCK_MONOTONIC_COARSE, &tick) == 0 && tick.tv_sec == 0 && tick.tv_nsec <= kLongestTick) {
    // The coarse clock shows the time of the last timer tick, and a tick is
    // often taken a little late (in a virtual machine, more than a millisecond):
    // two ticks cover it.
    const auto tickMilliseconds = static_cast<std::uint64_t>((tick.tv_nsec + 999'999) / 1'000'000);
    return {CLOCK_MONOTONIC_COARSE, 2 * tickMilliseconds};
  }
#endif
  return {};
}

}  // namespace

PosixConsoleHost::PosixConsoleHost()
    : outputIsTerminal_(isatty(STDOUT_FILENO) == 1), inputIsTerminal_(isatty(STDIN_FILENO) == 1) {
  const Clock clock = chooseClock();
  clock_ = clock.id;
  clockLag_ = clock.lag;
}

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

std::uint64_t PosixConsoleHost::milliseconds() {
  timespec now{};
  clock_gettime(clock_, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

}  // namespace greltix
