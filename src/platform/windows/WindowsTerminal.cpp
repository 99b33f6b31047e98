#include "platform/windows/WindowsTerminal.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/windows/ConsoleKeyPrompt.h"
#include "platform/windows/ConsoleWindow.h"

namespace greltix {

namespace {

// WriteConsoleW takes at most this many units at once.
constexpr std::size_t kLargestWrite = 8192;

}  // namespace

std::size_t unfinishedUtf8Tail(ByteView bytes) {
  const std::size_t checked = std::min<std::size_t>(bytes.size(), 3);
  for (std::size_t back = 1; back <= checked; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0u) == 0x80u) continue;  // a continuation byte: look further back
    std::size_t length = 1;
    if (byte >= 0xF0) {
      length = 4;
    } else if (byte >= 0xE0) {
      length = 3;
    } else if (byte >= 0xC0) {
      length = 2;
    }
    return length > back ? back : 0;
  }
  return 0;
}

bool carriesOutSequences(HANDLE console) {
  static constexpr wchar_t kShowCursor[] = L"\x1b[?25h";
  constexpr SHORT kProbeLength = static_cast<SHORT>(std::size(kShowCursor) - 1);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (!GetConsoleScreenBufferInfo(console, &before)) return false;
  // Room for the probe on the row, should it be taken for text.
  if (before.dwSize.X <= kProbeLength) return true;
  const COORD start{0, before.dwCursorPosition.Y};
  SMALL_RECT cells{0, start.Y, static_cast<SHORT>(kProbeLength - 1), start.Y};
  CHAR_INFO saved[kProbeLength] = {};
  if (!ReadConsoleOutputW(console, saved, COORD{kProbeLength, 1}, COORD{0, 0}, &cells)) return false;

  SetConsoleCursorPosition(console, start);
  DWORD written = 0;
  WriteConsoleW(console, kShowCursor, kProbeLength, &written, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  const bool carriedOut = GetConsoleScreenBufferInfo(console, &after) &&
                          after.dwCursorPosition.X == start.X && after.dwCursorPosition.Y == start.Y;
  if (!carriedOut) {
    cells = SMALL_RECT{0, start.Y, static_cast<SHORT>(kProbeLength - 1), start.Y};
    WriteConsoleOutputW(console, saved, COORD{kProbeLength, 1}, COORD{0, 0}, &cells);
  }
  SetConsoleCursorPosition(console, before.dwCursorPosition);
  return carriedOut;
}

WindowsTerminal::WindowsTerminal(HANDLE console, DWORD foundMode, bool owned)
    : console_(console), foundMode_(foundMode), owned_(owned) {}

WindowsTerminal::~WindowsTerminal() {
  SetConsoleMode(console_, foundMode_);
  if (owned_) CloseHandle(console_);
}

std::optional<ScreenSize> WindowsTerminal::size() { return consoleWindowSize(console_); }

std::optional<ScreenPosition> WindowsTerminal::cursor() { return consoleWindowCursor(console_); }

void WindowsTerminal::write(ByteView bytes) {
  ByteString text = std::move(unfinished_);
  text += bytes;
  const std::size_t keep = unfinishedUtf8Tail(text);
  unfinished_ = text.substr(text.size() - keep);
  text.resize(text.size() - keep);
  if (text.empty()) return;

  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    const auto asked = static_cast<DWORD>(std::min(wide.size() - done, kLargestWrite));
    // A console that went away: the run goes on without it.
    if (!WriteConsoleW(console_, wide.data() + done, asked, &written, nullptr) || written == 0) return;
    done += written;
  }
}

void WindowsTerminal::waitForKey() { waitForConsoleKey(); }

}  // namespace greltix
