// SPDX-License-Identifier: MIT
#pragma once
/// What a console screen buffer tells about its window: the size of the
/// visible window and the cursor counted from the window's top left cell.

#include <optional>

#include "platform/ConsoleHost.h"
#include "platform/windows/Win32.h"

namespace greltix {

/// nullopt when the handle is no console screen buffer.
std::optional<ScreenSize> consoleWindowSize(HANDLE console);
/// nullopt also when the cursor lies outside the window.
std::optional<ScreenPosition> consoleWindowCursor(HANDLE console);

}  // namespace greltix
