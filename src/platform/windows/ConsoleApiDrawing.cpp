// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleApiDrawing.h"

#include <string>

#include "platform/Cp437Glyphs.h"

namespace greltix {

bool Win32ScreenBuffer::info(CONSOLE_SCREEN_BUFFER_INFO& info) {
  return GetConsoleScreenBufferInfo(console_, &info) != FALSE;
}

void Win32ScreenBuffer::writeCharacters(std::wstring_view glyphs, COORD at) {
  DWORD written = 0;
  WriteConsoleOutputCharacterW(console_, glyphs.data(), static_cast<DWORD>(glyphs.size()), at, &written);
}

void Win32ScreenBuffer::fill(wchar_t character, WORD attributes, DWORD count, COORD at) {
  DWORD done = 0;
  FillConsoleOutputCharacterW(console_, character, count, at, &done);
  FillConsoleOutputAttribute(console_, attributes, count, at, &done);
}

void Win32ScreenBuffer::scroll(const SMALL_RECT& moved, const SMALL_RECT& clip, COORD to, const CHAR_INFO& fill) {
  ScrollConsoleScreenBufferW(console_, &moved, &clip, to, &fill);
}

void Win32ScreenBuffer::setCursorPosition(COORD at) { SetConsoleCursorPosition(console_, at); }

bool Win32ScreenBuffer::cursorInfo(CONSOLE_CURSOR_INFO& info) { return GetConsoleCursorInfo(console_, &info) != FALSE; }

void Win32ScreenBuffer::setCursorInfo(const CONSOLE_CURSOR_INFO& info) { SetConsoleCursorInfo(console_, &info); }

ConsoleApiDrawing::ConsoleApiDrawing(ConsoleScreenBuffer& buffer, ScreenSize size) : buffer_(buffer), size_(size) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // If the console gives no answer, the origin stays at the buffer's first cell and the colours at
  // the default set in the class.
  if (buffer_.info(info)) {
    origin_ = COORD{info.srWindow.Left, info.srWindow.Top};
    colours_ = info.wAttributes;
  }
}

COORD ConsoleApiDrawing::cellAt(int row, int column) const {
  // With the window's corner at {0, 100}, row 1, column 1 is {0, 100} and row 25, column 80 is
  // {79, 124}.
  return COORD{static_cast<SHORT>(origin_.X + column - 1), static_cast<SHORT>(origin_.Y + row - 1)};
}

SHORT ConsoleApiDrawing::lastColumn() const { return static_cast<SHORT>(origin_.X + size_.columns - 1); }

void ConsoleApiDrawing::put(ScreenPosition at, ByteView cells) {
  // One unit each: the glyphs of code page 437 all lie below 0x10000.
  std::wstring glyphs;
  for (const char byte : cells) glyphs += static_cast<wchar_t>(cp437Glyph(static_cast<unsigned char>(byte)));
  buffer_.writeCharacters(glyphs, cellAt(at.row, at.column));
}

void ConsoleApiDrawing::scrollUp(int top, int bottom, int count) {
  // No row would survive: with rows 1 to 10 and a count of 10, the rows to move would start at row
  // 11, outside the region.
  if (count > bottom - top) {
    blank(top, bottom);
    return;
  }
  // For rows 1 to 10 and a count of 3, rows 4 to 10 move up to row 1, and rows 8 to 10 are blanked
  // at the end.
  const SMALL_RECT moved{origin_.X, cellAt(top + count, 1).Y, lastColumn(), cellAt(bottom, 1).Y};
  const SMALL_RECT within{origin_.X, cellAt(top, 1).Y, lastColumn(), cellAt(bottom, 1).Y};
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = colours_;
  buffer_.scroll(moved, within, cellAt(top, 1), fill);
  // The console fills only the moved rows that nothing covered; a scroll by
  // more than half the rows leaves some in between as they were.
  blank(bottom - count + 1, bottom);
}

void ConsoleApiDrawing::blank(int top, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    buffer_.fill(L' ', colours_, static_cast<DWORD>(size_.columns), cellAt(row, 1));
  }
}

void ConsoleApiDrawing::placeCursor(ScreenPosition at) { buffer_.setCursorPosition(cellAt(at.row, at.column)); }

void ConsoleApiDrawing::showCursor(bool shown) {
  CONSOLE_CURSOR_INFO info{};
  // The structure also carries the cursor's size, so it is read first and written back with only
  // the visibility changed.
  if (!buffer_.cursorInfo(info)) return;
  info.bVisible = shown ? TRUE : FALSE;
  buffer_.setCursorInfo(info);
}

void ConsoleApiDrawing::handOver(const HandOver& end) {
  // The scroll comes first, since it moves the cells but not the cursor.
  if (end.scrollsFirst) scrollUp(1, size_.rows, 1);
  placeCursor(end.cursor);
  showCursor(true);
}

}  // namespace greltix
