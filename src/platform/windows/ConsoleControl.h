// SPDX-License-Identifier: MIT
#pragma once
/// What the console's control events do to a run. A user break (Ctrl+C,
/// Ctrl+Break) changes nothing. When the console window is closed, or the
/// user logs off or the system shuts down, the process ends as Windows would
/// end it without a handler, but only once no TerminationGuard is alive, so
/// a block of writes under a guard is never cut in half by these events.

#include "platform/windows/Win32.h"

namespace greltix {

/// Registers the handler for the whole run.
void installConsoleControlHandler();

/// The handler's answer to one event: TRUE (handled) for a user break. For
/// an event that ends the process it waits until no guard is alive and does
/// not return.
BOOL WINAPI answerConsoleEvent(DWORD event);

/// While one lives, no guard is alive and none can start: what the handler
/// holds before the process ends. Waits for the guards of other threads.
class GuardsHeldOff {
 public:
  GuardsHeldOff();
  ~GuardsHeldOff();
  GuardsHeldOff(const GuardsHeldOff&) = delete;
  GuardsHeldOff& operator=(const GuardsHeldOff&) = delete;
};

/// The outermost guard of a thread enters and leaves here.
void enterGuardedWork();
void leaveGuardedWork();

}  // namespace greltix
