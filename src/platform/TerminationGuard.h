// SPDX-License-Identifier: MIT
#pragma once
/// While a guard lives, a request from outside to end the process (on POSIX
/// the signals SIGTERM, SIGHUP and SIGQUIT) waits; it takes effect when the
/// last guard goes. Work done under a guard is therefore never cut in half by
/// such a request. Guards nest. A request that cannot be held off (SIGKILL,
/// a power cut) is beyond any guard.
///
/// A guard that goes because a failure is unwinding the work keeps the
/// requests held off, so the failure can still be reported before the
/// process ends; releaseKept() lets them through once that is done.

namespace greltix {

class TerminationGuard {
 public:
  TerminationGuard();
  ~TerminationGuard();
  TerminationGuard(const TerminationGuard&) = delete;
  TerminationGuard& operator=(const TerminationGuard&) = delete;

  /// Lets through what guards gone during a failure kept held off on this
  /// thread (a request that came meanwhile takes effect before this
  /// returns). Called where no guard lives; does nothing when none was kept.
  static void releaseKept();

 private:
  // One bit per kind of request: held off already before this guard (by an
  // outer guard, or by whoever started the process), so left held off.
  unsigned heldBefore_ = 0;
  // std::uncaught_exceptions() when the guard began: more at its end means
  // it goes because of a failure.
  int unwindingBefore_ = 0;
};

}  // namespace greltix
