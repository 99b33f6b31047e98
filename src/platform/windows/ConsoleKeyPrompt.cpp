// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleKeyPrompt.h"

#include "platform/windows/Win32.h"

namespace greltix {

namespace {

constexpr DWORD kKeyPauseMilliseconds = 200;

bool isModifierOnly(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
  }
}

}  // namespace

void waitForConsoleKey() {
  Sleep(kKeyPauseMilliseconds);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // This fails when standard input is not a console; the wait then ends without a key.
  if (!FlushConsoleInputBuffer(input)) return;
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    // A failed read ends the wait too, or the loop would spin.
    if (!ReadConsoleInputW(input, &record, 1, &got)) return;
    if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !isModifierOnly(record.Event.KeyEvent.wVirtualKeyCode)) {
      // Its release and the keys typed with it are not for whoever reads next.
      FlushConsoleInputBuffer(input);
      return;
    }
  }
}

}  // namespace greltix
