// SPDX-License-Identifier: MIT
#pragma once
/// For a program that serves until it is told to stop: the requests to end
/// it (Ctrl-C, and on POSIX SIGTERM, SIGHUP and SIGQUIT; on Windows the
/// console's Ctrl-C, Ctrl-Break and close events) are held for wait()
/// while the object lives, instead of ending the process where it stands.
/// Made before any other thread starts, so that every thread leaves them to
/// wait(). One at a time in a process.

#include <memory>

namespace greltix {

class StopRequest {
 public:
  StopRequest();
  ~StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  /// Returns when a request to end has come (at once if one came already).
  void wait();

 private:
  // What the host must restore or release: on POSIX the signal mask as it
  // was, on Windows the event the console handler sets.
  struct Held;
  std::unique_ptr<Held> held_;
};

}  // namespace greltix
