#pragma once
/// A Windows console that does not carry out VT sequences (consoles before
/// Windows 10, or with the legacy console): the renderer's sequences are
/// carried out here on the console's screen buffer with the console API
/// (WriteConsoleOutputCharacterW, ScrollConsoleScreenBufferW,
/// FillConsoleOutput*, SetConsoleCursorPosition). The window is taken where
/// it stands at the start; blanked cells get the colours the console had then.

#include <memory>

#include "platform/ConsoleHost.h"
#include "platform/windows/ConsoleSequences.h"
#include "platform/windows/Win32.h"

namespace greltix {

/// The cells of the console window as it stood when this was made.
class ConsoleBufferCells final : public ConsoleCells {
 public:
  explicit ConsoleBufferCells(HANDLE console);

  void put(int row, int column, std::u16string_view glyphs) override;
  void scrollUp(int top, int bottom) override;
  void blank(int top, int bottom) override;
  void placeCursor(ScreenPosition at) override;
  void showCursor(bool shown) override;

 private:
  COORD cellAt(int row, int column) const;

  HANDLE console_;
  SMALL_RECT window_{};
  WORD colours_ = 0;
};

class ConsoleApiTerminal final : public TerminalDevice {
 public:
  /// `owned`: the handle is closed when the terminal goes.
  ConsoleApiTerminal(HANDLE console, bool owned);
  ~ConsoleApiTerminal() override;
  ConsoleApiTerminal(const ConsoleApiTerminal&) = delete;
  ConsoleApiTerminal& operator=(const ConsoleApiTerminal&) = delete;

  std::optional<ScreenSize> size() override;
  std::optional<ScreenPosition> cursor() override;
  bool utf8() const override { return true; }
  void write(ByteView bytes) override;
  void waitForKey() override;

 private:
  HANDLE console_;
  bool owned_;
  ConsoleBufferCells cells_;
  ConsoleSequences sequences_;
};

}  // namespace greltix
