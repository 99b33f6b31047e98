#include "platform/posix/TerminationSignals.h"

#include <termios.h>

#include <atomic>
#include <cstddef>

#include "platform/posix/PosixSystem.h"

namespace greltix {

namespace {

struct RememberedTerminal {
  volatile sig_atomic_t inUse = 0;
  int fd = -1;
  bool drawnOn = false;
  termios settings{};
};

// Standard input, standard output and the controlling terminal, with room to spare.
constexpr std::size_t kRememberedTerminals = 4;

// A signal handler is given no context, so what it puts back has to live at
// namespace scope: the one piece of process-wide state the system keeps.
RememberedTerminal rememberedTerminals[kRememberedTerminals];

constexpr char kResetSequence[] = "\x1b[r\x1b[?25h";

extern "C" void onTerminationSignal(int signal) {
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse == 0 || inBackground(terminal.fd)) continue;
    // A terminal that is gone needs no reset.
    if (terminal.drawnOn) writeAll(terminal.fd, ByteView(kResetSequence, sizeof kResetSequence - 1));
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

void rememberTerminal(int fd, bool drawnOn) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return;
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse != 0) continue;
    terminal.fd = fd;
    terminal.drawnOn = drawnOn;
    terminal.settings = settings;
    // The handler may come at any moment: the slot counts only once it is whole.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    terminal.inUse = 1;
    return;
  }
}

void forgetTerminal(int fd) {
  for (RememberedTerminal& terminal : rememberedTerminals) {
    if (terminal.inUse != 0 && terminal.fd == fd) terminal.inUse = 0;
  }
}

}  // namespace greltix
