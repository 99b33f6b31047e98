// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsConsoleHost.h"

#include <algorithm>

#include "platform/windows/ConsoleApiTerminal.h"
#include "platform/windows/WindowsTerminal.h"

namespace greltix {

namespace {

// WriteFile counts in a DWORD, so longer output goes out in pieces of at most 1 GiB.
constexpr std::size_t kLargestWrite = 1u << 30;

}  // namespace

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
         GetConsoleMode(handle, &mode);
}

std::unique_ptr<TerminalDevice> openConsoleTerminal(HANDLE console, bool owned) {
  DWORD found = 0;
  if (!GetConsoleMode(console, &found)) {
    if (owned) CloseHandle(console);
    return nullptr;
  }
  // WindowsTerminal puts the found mode back when it is destroyed; after a failed probe that has
  // to happen here, before the API terminal takes over.
  if (SetConsoleMode(console, found | WindowsTerminal::kVirtualTerminalMode)) {
    if (carriesOutSequences(console)) return std::make_unique<WindowsTerminal>(console, found, owned);
    SetConsoleMode(console, found);
  }
  return std::make_unique<ConsoleApiTerminal>(console, owned);
}

WindowsConsoleHost::WindowsConsoleHost()
    : output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      outputIsConsole_(isConsole(output_)),
      inputIsConsole_(isConsole(GetStdHandle(STD_INPUT_HANDLE))) {}

void WindowsConsoleHost::writeStandardOutput(ByteView bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto asked = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    // A refused write (a closed pipe, a full disk) is ignored.
    if (!WriteFile(output_, bytes.data(), asked, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

TerminalDevice* WindowsConsoleHost::terminal() {
  // The flag remembers a failed search too, so null comes back without another try.
  if (terminalLookedFor_) return terminal_.get();
  terminalLookedFor_ = true;
  if (outputIsConsole_) {
    terminal_ = openConsoleTerminal(output_, false);
  } else {
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) terminal_ = openConsoleTerminal(console, true);
  }
  return terminal_.get();
}

std::uint64_t WindowsConsoleHost::milliseconds() { return GetTickCount64(); }

}  // namespace greltix
