#include <pthread.h>
#include <signal.h>

#include <cstddef>

#include "platform/TerminationGuard.h"
#include "platform/posix/TerminationSignals.h"

namespace greltix {

TerminationGuard::TerminationGuard() {
  const sigset_t held = terminationSignals();
  sigset_t before;
  // Cannot fail with these arguments.
  pthread_sigmask(SIG_BLOCK, &held, &before);
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    if (sigismember(&before, kTerminationSignals[i]) == 1) heldBefore_ |= 1u << i;
  }
}

TerminationGuard::~TerminationGuard() {
  sigset_t release;
  sigemptyset(&release);
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    if ((heldBefore_ & (1u << i)) == 0) sigaddset(&release, kTerminationSignals[i]);
  }
  // A request that came meanwhile is delivered here, before this returns.
  pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace greltix
