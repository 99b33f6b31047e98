// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsTerminal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/ConsoleKeyPrompt.h"
#include "platform/windows/ConsoleWindow.h"

namespace greltix {

namespace {

// WriteConsoleW takes at most this many units at once.
constexpr std::size_t kLargestWrite = 8192;

// Whole UTF-8 sequences, as a VT drawing flushes them.
void writeUtf8(HANDLE console, ByteView text) {
  if (text.empty()) return;
  // The first call only counts units. The length is passed explicitly, so no terminator is counted
  // or written.
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    const auto asked = static_cast<DWORD>(std::min(wide.size() - done, kLargestWrite));
    // A console that went away: the run goes on without it.
    if (!WriteConsoleW(console, wide.data() + done, asked, &written, nullptr) || written == 0) return;
    done += written;
  }
}

// The probe's bytes, from the drawing that writes every sequence.
ByteString showCursorSequence() {
  class Collected final : public VtChannel {
   public:
    ByteString bytes;
    void send(ByteView sent) override { bytes += sent; }
    void keepForAbruptEnd(ByteView) override {}
  } collected;
  VtDrawing probe(collected, ScreenSize{1, 1}, true);
  probe.showCursor(true);
  probe.flush();
  return collected.bytes;
}

}  // namespace

// Tells the two cases apart by the cursor: a sequence that is carried out leaves it at column 0,
// while one taken for text moves it along the row. The row's cells are saved first and written
// back only in the second case.
bool carriesOutSequences(HANDLE console) {
  const ByteString probe = showCursorSequence();
  const auto probeLength = static_cast<SHORT>(probe.size());
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (!GetConsoleScreenBufferInfo(console, &before)) return false;
  // Room for the probe on the row, should it be taken for text.
  if (before.dwSize.X <= probeLength) return true;
  const COORD start{0, before.dwCursorPosition.Y};
  // The rectangle includes its right edge, hence the minus one. ReadConsoleOutputW overwrites it
  // with the area it really read, so it is set afresh before the cells are written back.
  SMALL_RECT cells{0, start.Y, static_cast<SHORT>(probeLength - 1), start.Y};
  std::vector<CHAR_INFO> saved(probe.size());
  if (!ReadConsoleOutputW(console, saved.data(), COORD{probeLength, 1}, COORD{0, 0}, &cells)) return false;

  SetConsoleCursorPosition(console, start);
  writeUtf8(console, probe);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  // If the cursor cannot be read back, the probe counts as not carried out.
  const bool carriedOut = GetConsoleScreenBufferInfo(console, &after) && after.dwCursorPosition.X == start.X &&
                          after.dwCursorPosition.Y == start.Y;
  if (!carriedOut) {
    cells = SMALL_RECT{0, start.Y, static_cast<SHORT>(probeLength - 1), start.Y};
    WriteConsoleOutputW(console, saved.data(), COORD{probeLength, 1}, COORD{0, 0}, &cells);
  }
  SetConsoleCursorPosition(console, before.dwCursorPosition);
  return carriedOut;
}

WindowsTerminal::WindowsTerminal(HANDLE console, DWORD foundMode, bool owned)
    : console_(console), foundMode_(foundMode), owned_(owned) {}

WindowsTerminal::~WindowsTerminal() {
  // The mode goes back first, while the handle is surely still open.
  SetConsoleMode(console_, foundMode_);
  if (owned_) CloseHandle(console_);
}

std::optional<ScreenSize> WindowsTerminal::size() { return consoleWindowSize(console_); }

std::optional<ScreenPosition> WindowsTerminal::cursor() { return consoleWindowCursor(console_); }

TerminalDrawing& WindowsTerminal::drawing(ScreenSize size) {
  // Each call destroys the previous drawing, so a reference from an earlier call must not be used
  // afterwards. The drawing sends its bytes back through this object.
  drawing_.emplace(static_cast<VtChannel&>(*this), size, true);
  return *drawing_;
}

void WindowsTerminal::send(ByteView bytes) { writeUtf8(console_, bytes); }

void WindowsTerminal::waitForKey() { waitForConsoleKey(); }

}  // namespace greltix
