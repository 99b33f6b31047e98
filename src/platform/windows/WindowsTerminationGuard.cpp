#include "platform/TerminationGuard.h"
#include "platform/windows/ConsoleControl.h"

namespace greltix {

namespace {

// Guards nest; only a thread's outermost guard takes the shared lock, since
// taking it again while the ending waits for it would never return.
thread_local int guardDepth = 0;

}  // namespace

TerminationGuard::TerminationGuard() {
  heldBefore_ = guardDepth > 0 ? 1u : 0u;
  if (heldBefore_ == 0) enterGuardedWork();
  ++guardDepth;
}

TerminationGuard::~TerminationGuard() {
  --guardDepth;
  if (heldBefore_ == 0) leaveGuardedWork();
}

}  // namespace greltix
