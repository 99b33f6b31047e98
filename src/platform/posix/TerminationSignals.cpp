// SPDX-License-Identifier: MIT
#include "platform/posix/TerminationSignals.h"

#include <termios.h>

#include <atomic>
#include <cstring>

#include "platform/posix/PosixSystem.h"

namespace greltix {

namespace {

struct RememberedTerminal {
  volatile sig_atomic_t inUse = 0;
  int fd = -1;
  termios settings{};
  // Two copies of the abrupt end's bytes: the one the handler may read is
  // never the one being written.
  char endBytes[2][kAbruptEndBytes] = {};
  volatile sig_atomic_t endLength[2] = {0, 0};
  volatile sig_atomic_t endCopy = 0;
};

// Standard input, standard output and the controlling terminal, with room to spare.
constexpr std::size_t kRememberedTerminals = 4;

// A signal handler is given no context, so what it puts back has to live at
// namespace scope: the one piece of process-wide state the system keeps.
RememberedTerminal rememberedTerminals[kRememberedTerminals];

extern "C" void onTerminationSignal(int signal) {
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse == 0 || inBackground(terminal.fd)) continue;
    const sig_atomic_t copy = terminal.endCopy;
    // A terminal that is gone needs nothing sent.
    writeAll(terminal.fd, ByteView(terminal.endBytes[copy], static_cast<std::size_t>(terminal.endLength[copy])));
    tcsetattr(terminal.fd, TCSANOW, &terminal.settings);
  }
  // End as if no handler had been there.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace

sigset_t terminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kTerminationSignals) sigaddset(&signals, signal);
  return signals;
}

void installTerminationHandlers() {
  for (const int signal : kTerminationSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = onTerminationSignal;
    // One termination at a time: the others wait while the handler runs.
    handler.sa_mask = terminationSignals();
    sigaction(signal, &handler, nullptr);
  }
}

void rememberTerminal(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return;
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse != 0) continue;
    terminal.fd = fd;
    terminal.settings = settings;
    terminal.endLength[0] = 0;
    terminal.endLength[1] = 0;
    // The handler may come at any moment: the slot counts only once it is whole.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    terminal.inUse = 1;
    return;
  }
}

void keepAbruptEndBytes(int fd, ByteView bytes) {
  const std::size_t length = bytes.size() <= kAbruptEndBytes ? bytes.size() : 0;
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse == 0 || terminal.fd != fd) continue;
    const sig_atomic_t next = 1 - terminal.endCopy;
    if (length > 0) std::memcpy(terminal.endBytes[next], bytes.data(), length);
    terminal.endLength[next] = static_cast<sig_atomic_t>(length);
    // Only a whole copy is handed to the handler.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    terminal.endCopy = next;
  }
}

void forgetTerminal(int fd) {
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse != 0 && terminal.fd == fd) terminal.inUse = 0;
  }
}

}  // namespace greltix
