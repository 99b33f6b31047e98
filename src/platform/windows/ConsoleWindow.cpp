// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleWindow.h"

namespace greltix {

std::optional<ScreenSize> consoleWindowSize(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return std::nullopt;
  // Both edges belong to the window, hence the + 1: Left 0 and Right 79 make 80 columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns < 1 || rows < 1) return std::nullopt;
  return ScreenSize{columns, rows};
}

std::optional<ScreenPosition> consoleWindowCursor(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return std::nullopt;
  const COORD at = info.dwCursorPosition;
  const SMALL_RECT& window = info.srWindow;
  if (at.X < window.Left || at.X > window.Right || at.Y < window.Top || at.Y > window.Bottom) {
    return std::nullopt;
  }
  return ScreenPosition{at.Y - window.Top + 1, at.X - window.Left + 1};
}

}  // namespace greltix
