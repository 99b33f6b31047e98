// SPDX-License-Identifier: MIT
#pragma once
/// The drawing on a Windows console that does not carry out VT sequences
/// (consoles before Windows 10, or the legacy console): every operation is
/// done at once with the console API on the console's screen buffer, within
/// the window as it stood when the drawing was made. Blanked cells get the
/// colours the console had then; glyphs go as UTF-16, whatever the
/// console's code page. Nothing is kept for an abrupt end: the ends from
/// outside that Windows knows (the window closed, logoff, shutdown) take
/// the console with them.

#include <string_view>

#include "platform/TerminalDrawing.h"
#include "platform/windows/Win32.h"

namespace greltix {

/// The console API calls that the drawing makes on one screen buffer, so a
/// test can give it a console of its own. Coordinates are the buffer's.
class ConsoleScreenBuffer {
 public:
  virtual ~ConsoleScreenBuffer() = default;
  /// GetConsoleScreenBufferInfo.
  virtual bool info(CONSOLE_SCREEN_BUFFER_INFO& info) = 0;
  /// WriteConsoleOutputCharacterW.
  virtual void writeCharacters(std::wstring_view glyphs, COORD at) = 0;
  /// FillConsoleOutputCharacterW and FillConsoleOutputAttribute.
  virtual void fill(wchar_t character, WORD attributes, DWORD count, COORD at) = 0;
  /// ScrollConsoleScreenBufferW.
  virtual void scroll(const SMALL_RECT& moved, const SMALL_RECT& clip, COORD to, const CHAR_INFO& fill) = 0;
  /// SetConsoleCursorPosition.
  virtual void setCursorPosition(COORD at) = 0;
  /// GetConsoleCursorInfo and SetConsoleCursorInfo.
  virtual bool cursorInfo(CONSOLE_CURSOR_INFO& info) = 0;
  virtual void setCursorInfo(const CONSOLE_CURSOR_INFO& info) = 0;
};

/// The calls on a console screen buffer handle.
class Win32ScreenBuffer final : public ConsoleScreenBuffer {
 public:
  explicit Win32ScreenBuffer(HANDLE console) : console_(console) {}

  bool info(CONSOLE_SCREEN_BUFFER_INFO& info) override;
  void writeCharacters(std::wstring_view glyphs, COORD at) override;
  void fill(wchar_t character, WORD attributes, DWORD count, COORD at) override;
  void scroll(const SMALL_RECT& moved, const SMALL_RECT& clip, COORD to, const CHAR_INFO& fill) override;
  void setCursorPosition(COORD at) override;
  bool cursorInfo(CONSOLE_CURSOR_INFO& info) override;
  void setCursorInfo(const CONSOLE_CURSOR_INFO& info) override;

 private:
  HANDLE console_;
};

class ConsoleApiDrawing final : public TerminalDrawing {
 public:
  /// A screen of `size` from the window's top left cell.
  ConsoleApiDrawing(ConsoleScreenBuffer& buffer, ScreenSize size);

  void put(ScreenPosition at, ByteView cells) override;
  void scrollUp(int top, int bottom, int count) override;
  void blank(int top, int bottom) override;
  void placeCursor(ScreenPosition at) override;
  void showCursor(bool shown) override;
  void handOver(const HandOver& end) override;
  void keepForAbruptEnd(const HandOver&) override {}
  /// The console shows every call at once.
  void flush() override {}

 private:
  COORD cellAt(int row, int column) const;
  SHORT lastColumn() const;

  ConsoleScreenBuffer& buffer_;
  ScreenSize size_;
  COORD origin_{0, 0};
  WORD colours_ = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
};

}  // namespace greltix
