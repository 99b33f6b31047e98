// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleControl.h"

namespace greltix {

namespace {

// The handler runs on a thread of its own and is given no context, so the
// lock it shares with the guards has to live at namespace scope: the one
// piece of process-wide state the system keeps on Windows. Guards hold it
// shared; the ending holds it exclusively.
SRWLOCK guardedWork = SRWLOCK_INIT;

// What the system's own handler ends the process with.
constexpr UINT kEndedByConsole = 0xC000013A;  // STATUS_CONTROL_C_EXIT

}  // namespace

void enterGuardedWork() { AcquireSRWLockShared(&guardedWork); }

void leaveGuardedWork() { ReleaseSRWLockShared(&guardedWork); }

GuardsHeldOff::GuardsHeldOff() { AcquireSRWLockExclusive(&guardedWork); }

GuardsHeldOff::~GuardsHeldOff() { ReleaseSRWLockExclusive(&guardedWork); }

BOOL WINAPI answerConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: return TRUE;
    default: break;
  }
  // Close, logoff, shutdown: the process ends once the block under way is
  // written; no new block starts meanwhile.
  const GuardsHeldOff held;
  ExitProcess(kEndedByConsole);
}

void installConsoleControlHandler() { SetConsoleCtrlHandler(answerConsoleEvent, TRUE); }

}  // namespace greltix
