#pragma once
// A terminal for tests that applies the VT sequences it receives to a grid
// of its own, as a real terminal would: cursor moves, the scroll region and
// IND, erasing, autowrap with the wrap deferred at the right edge, glyphs
// as UTF-8 or ASCII. Anything else it receives is recorded as an error.
// Every cell also remembers whether anything sent to the terminal touched
// it, so a test can tell content drawn by the run from what was there.

#include <optional>
#include <string>
#include <vector>

#include "platform/ConsoleHost.h"

namespace greltix::test {

class FakeTerminal : public TerminalDevice {
 public:
  explicit FakeTerminal(ScreenSize size, bool utf8 = true);

  // What the terminal answers when asked.
  std::optional<ScreenSize> toldSize;
  std::optional<ScreenPosition> toldCursor;
  bool unicode;

  // What happened to it.
  ByteString received;
  int writes = 0;
  int keyWaits = 0;
  std::vector<std::string> errors;
  /// Shared with the host, when a test wants the order of events.
  std::vector<std::string>* events = nullptr;

  std::optional<ScreenSize> size() override { return toldSize; }
  std::optional<ScreenPosition> cursor() override { return toldCursor; }
  bool utf8() const override { return unicode; }
  void write(ByteView bytes) override;
  void waitForKey() override;

  /// Puts text on a row as if it had been there before the run (untouched).
  void showBefore(int row, ByteView text);

  char32_t glyph(int row, int column) const { return cells_[index(row, column)].glyph; }
  bool touched(int row, int column) const { return cells_[index(row, column)].touched; }
  /// The row as ASCII, "~" for any other glyph; trailing blanks kept.
  std::string rowText(int row) const;

  ScreenPosition cursorAt() const { return cursor_; }
  bool wrapPending() const { return wrapPending_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool regionIsWholeWindow() const { return top_ == 1 && bottom_ == size_.rows; }
  int columns() const { return size_.columns; }
  int rows() const { return size_.rows; }

 private:
  struct Cell {
    char32_t glyph = U' ';
    bool touched = false;
  };

  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_.columns) +
           static_cast<std::size_t>(column - 1);
  }
  std::size_t step(std::size_t at);
  std::size_t controlSequence(std::size_t at);
  void print(char32_t glyph);
  void index();
  void scrollUp();

  ScreenSize size_;
  std::vector<Cell> cells_;
  ScreenPosition cursor_{1, 1};
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  int top_ = 1;
  int bottom_;
  ByteString unread_;
};

}  // namespace greltix::test
