// SPDX-License-Identifier: MIT
#include <pthread.h>
#include <signal.h>

#include <cstddef>
#include <exception>

#include "platform/TerminationGuard.h"
#include "platform/posix/TerminationSignals.h"

namespace greltix {

namespace {

// The signals that guards gone during a failure left held off. The mask is
// per thread, and so is this note of what in it is ours to undo.
thread_local unsigned keptHeld = 0;

sigset_t signalsOf(unsigned bits) {
  sigset_t signals;
  sigemptyset(&signals);
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    if ((bits & (1u << i)) != 0) sigaddset(&signals, kTerminationSignals[i]);
  }
  return signals;
}

constexpr unsigned kAll = (1u << kTerminationSignals.size()) - 1;

}  // namespace

TerminationGuard::TerminationGuard() : unwindingBefore_(std::uncaught_exceptions()) {
  const sigset_t held = terminationSignals();
  sigset_t before;
  // Cannot fail with these arguments.
  pthread_sigmask(SIG_BLOCK, &held, &before);
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    if (sigismember(&before, kTerminationSignals[i]) == 1) heldBefore_ |= 1u << i;
  }
}

TerminationGuard::~TerminationGuard() {
  const unsigned ours = kAll & ~heldBefore_;
  if (std::uncaught_exceptions() > unwindingBefore_) {
    // Ending now would lose the failure's report.
    keptHeld |= ours;
    return;
  }
  const sigset_t release = signalsOf(ours);
  // A request that came meanwhile is delivered here, before this returns.
  pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
}

void TerminationGuard::releaseKept() {
  if (keptHeld == 0) return;
  const sigset_t release = signalsOf(keptHeld);
  keptHeld = 0;
  pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace greltix
