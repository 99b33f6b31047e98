// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleApiTerminal.h"

#include "platform/windows/ConsoleKeyPrompt.h"
#include "platform/windows/ConsoleWindow.h"

namespace greltix {

ConsoleApiTerminal::ConsoleApiTerminal(HANDLE console, bool owned)
    : console_(console), owned_(owned), buffer_(console) {}

ConsoleApiTerminal::~ConsoleApiTerminal() {
  if (owned_) CloseHandle(console_);
}

std::optional<ScreenSize> ConsoleApiTerminal::size() { return consoleWindowSize(console_); }

std::optional<ScreenPosition> ConsoleApiTerminal::cursor() { return consoleWindowCursor(console_); }

TerminalDrawing& ConsoleApiTerminal::drawing(ScreenSize size) {
  // This destroys the drawing made before, so a reference from an earlier call must no longer be
  // used.
  drawing_.emplace(buffer_, size);
  return *drawing_;
}

void ConsoleApiTerminal::waitForKey() { waitForConsoleKey(); }

}  // namespace greltix
