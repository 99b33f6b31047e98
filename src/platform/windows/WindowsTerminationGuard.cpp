// SPDX-License-Identifier: MIT
#include <exception>

#include "platform/TerminationGuard.h"
#include "platform/windows/ConsoleControl.h"

namespace greltix {

namespace {

// Guards nest; only a thread's outermost guard takes the shared lock, since
// taking it again while the ending waits for it would never return.
thread_local int guardDepth = 0;
// An outermost guard went during a failure and left the lock held; it still
// counts in guardDepth, so no later guard takes the lock a second time.
thread_local bool keptLock = false;

}  // namespace

TerminationGuard::TerminationGuard() : unwindingBefore_(std::uncaught_exceptions()) {
  heldBefore_ = guardDepth > 0 ? 1u : 0u;
  if (heldBefore_ == 0) enterGuardedWork();
  ++guardDepth;
}

TerminationGuard::~TerminationGuard() {
  if (heldBefore_ == 0 && std::uncaught_exceptions() > unwindingBefore_) {
    // Ending now would lose the failure's report.
    keptLock = true;
    return;
  }
  --guardDepth;
  if (heldBefore_ == 0) leaveGuardedWork();
}

void TerminationGuard::releaseKept() {
  if (!keptLock) return;
  keptLock = false;
  --guardDepth;
  leaveGuardedWork();
}

}  // namespace greltix
