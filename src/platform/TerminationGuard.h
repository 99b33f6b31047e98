#pragma once
/// While a guard lives, a request from outside to end the process (on POSIX
/// the signals SIGTERM, SIGHUP and SIGQUIT) waits; it takes effect when the
/// last guard goes. Work done under a guard is therefore never cut in half by
/// such a request. Guards nest. A request that cannot be held off (SIGKILL,
/// a power cut) is beyond any guard.

namespace greltix {

class TerminationGuard {
 public:
  TerminationGuard();
  ~TerminationGuard();
  TerminationGuard(const TerminationGuard&) = delete;
  TerminationGuard& operator=(const TerminationGuard&) = delete;

 private:
  // One bit per kind of request: held off already before this guard (by an
  // outer guard, or by whoever started the process), so left held off.
  unsigned heldBefore_ = 0;
};

}  // namespace greltix
