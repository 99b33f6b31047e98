// SPDX-License-Identifier: MIT
#include <pthread.h>
#include <signal.h>

#include "platform/StopRequest.h"

namespace greltix {

namespace {

sigset_t stopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

struct StopRequest::Held {
  sigset_t before;
};

// Blocked in this thread, and so in every thread it starts: sigwait takes them.
StopRequest::StopRequest() : held_(std::make_unique<Held>()) {
  const sigset_t signals = stopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &held_->before);
}

StopRequest::~StopRequest() { pthread_sigmask(SIG_SETMASK, &held_->before, nullptr); }

void StopRequest::wait() {
  const sigset_t signals = stopSignals();
  int signal = 0;
  while (sigwait(&signals, &signal) != 0) {
  }
}

}  // namespace greltix
