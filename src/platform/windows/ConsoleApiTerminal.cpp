#include "platform/windows/ConsoleApiTerminal.h"

#include "platform/windows/ConsoleKeyPrompt.h"
#include "platform/windows/ConsoleWindow.h"

namespace greltix {

namespace {

ScreenSize sizeOf(const SMALL_RECT& window) {
  return {window.Right - window.Left + 1, window.Bottom - window.Top + 1};
}

SMALL_RECT windowOf(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return SMALL_RECT{0, 0, 79, 24};
  return info.srWindow;
}

WORD coloursOf(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  return info.wAttributes;
}

}  // namespace

ConsoleBufferCells::ConsoleBufferCells(HANDLE console)
    : console_(console), window_(windowOf(console)), colours_(coloursOf(console)) {}

COORD ConsoleBufferCells::cellAt(int row, int column) const {
  return COORD{static_cast<SHORT>(window_.Left + column - 1), static_cast<SHORT>(window_.Top + row - 1)};
}

void ConsoleBufferCells::put(int row, int column, std::u16string_view glyphs) {
  DWORD written = 0;
  WriteConsoleOutputCharacterW(console_, reinterpret_cast<const wchar_t*>(glyphs.data()),
                               static_cast<DWORD>(glyphs.size()), cellAt(row, column), &written);
}

void ConsoleBufferCells::scrollUp(int top, int bottom) {
  if (top == bottom) {
    blank(top, bottom);
    return;
  }
  const SMALL_RECT moved{window_.Left, static_cast<SHORT>(window_.Top + top),
                         window_.Right, static_cast<SHORT>(window_.Top + bottom - 1)};
  const SMALL_RECT within{window_.Left, static_cast<SHORT>(window_.Top + top - 1),
                          window_.Right, static_cast<SHORT>(window_.Top + bottom - 1)};
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = colours_;
  ScrollConsoleScreenBufferW(console_, &moved, &within, cellAt(top, 1), &fill);
}

void ConsoleBufferCells::blank(int top, int bottom) {
  const auto width = static_cast<DWORD>(window_.Right - window_.Left + 1);
  for (int row = top; row <= bottom; ++row) {
    DWORD done = 0;
    FillConsoleOutputCharacterW(console_, L' ', width, cellAt(row, 1), &done);
    FillConsoleOutputAttribute(console_, colours_, width, cellAt(row, 1), &done);
  }
}

void ConsoleBufferCells::placeCursor(ScreenPosition at) {
  SetConsoleCursorPosition(console_, cellAt(at.row, at.column));
}

void ConsoleBufferCells::showCursor(bool shown) {
  CONSOLE_CURSOR_INFO info{};
  if (!GetConsoleCursorInfo(console_, &info)) return;
  info.bVisible = shown ? TRUE : FALSE;
  SetConsoleCursorInfo(console_, &info);
}

ConsoleApiTerminal::ConsoleApiTerminal(HANDLE console, bool owned)
    : console_(console),
      owned_(owned),
      cells_(console),
      sequences_(sizeOf(windowOf(console)), consoleWindowCursor(console).value_or(ScreenPosition{1, 1}),
                 cells_) {}

ConsoleApiTerminal::~ConsoleApiTerminal() {
  if (owned_) CloseHandle(console_);
}

std::optional<ScreenSize> ConsoleApiTerminal::size() { return consoleWindowSize(console_); }

std::optional<ScreenPosition> ConsoleApiTerminal::cursor() { return consoleWindowCursor(console_); }

void ConsoleApiTerminal::write(ByteView bytes) { sequences_.write(bytes); }

void ConsoleApiTerminal::waitForKey() { waitForConsoleKey(); }

}  // namespace greltix
