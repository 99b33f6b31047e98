#pragma once
/// The control sequences that TerminalRenderer sends, carried out on a
/// console that does not understand them itself: text as UTF-8, CR, LF and
/// IND (ESC D), cursor moves (ESC[r;cH), the scroll region (ESC[t;br,
/// ESC[r, both homing the cursor), erasing the line and the window (ESC[2K,
/// ESC[2J), showing and hiding the cursor (ESC[?25h/l). Printing into the
/// last column leaves the wrap pending, as a VT terminal does, so the
/// bottom-right cell can be written without a scroll. Colours (ESC[...m) and
/// anything else are ignored. A sequence cut short by the end of a write is
/// finished by the next one.

#include <string>
#include <string_view>

#include "platform/Bytes.h"
#include "platform/ConsoleHost.h"

namespace greltix {

/// The cells of a console window, rows and columns counted from 1 within it.
class ConsoleCells {
 public:
  virtual ~ConsoleCells() = default;
  /// Cells from column on, on one row, get these glyphs (one UTF-16 unit each).
  virtual void put(int row, int column, std::u16string_view glyphs) = 0;
  /// Rows top + 1 to bottom move up one row; row bottom becomes blank.
  virtual void scrollUp(int top, int bottom) = 0;
  /// Rows top to bottom become blank.
  virtual void blank(int top, int bottom) = 0;
  virtual void placeCursor(ScreenPosition at) = 0;
  virtual void showCursor(bool shown) = 0;
};

class ConsoleSequences {
 public:
  ConsoleSequences(ScreenSize size, ScreenPosition cursor, ConsoleCells& cells);

  /// Carries out the bytes, then places the console's cursor where they
  /// left it (a pending wrap shows it on the last column).
  void write(ByteView bytes);

  ScreenPosition cursor() const { return cursor_; }
  bool wrapPending() const { return wrapPending_; }

 private:
  /// How many bytes of unread_ from `at` make one step; 0 when they are cut short.
  std::size_t step(std::size_t at);
  std::size_t controlSequence(std::size_t at);
  std::size_t character(std::size_t at);
  void print(char32_t glyph);
  void index();
  void flushText();

  ScreenSize size_;
  ConsoleCells& cells_;
  ScreenPosition cursor_;
  bool wrapPending_ = false;
  int top_ = 1;
  int bottom_;
  ByteString unread_;
  // Glyphs printed side by side on one row, put in one go.
  std::u16string text_;
  ScreenPosition textStart_;
};

}  // namespace greltix
