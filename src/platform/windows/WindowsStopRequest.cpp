// SPDX-License-Identifier: MIT
#include <atomic>

#include "platform/StopRequest.h"
#include "platform/windows/Win32.h"

namespace greltix {

namespace {

// The console calls its handler on a thread of its own, with no context:
// the event it sets is the one piece of state the two share.
std::atomic<HANDLE> stopEvent{nullptr};

BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      if (const HANDLE handle = stopEvent.load()) SetEvent(handle);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

struct StopRequest::Held {
  HANDLE event = nullptr;
};

StopRequest::StopRequest() : held_(std::make_unique<Held>()) {
  held_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stopEvent.store(held_->event);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopRequest::~StopRequest() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  stopEvent.store(nullptr);
  if (held_->event != nullptr) CloseHandle(held_->event);
}

void StopRequest::wait() {
  if (held_->event != nullptr) WaitForSingleObject(held_->event, INFINITE);
}

}  // namespace greltix
