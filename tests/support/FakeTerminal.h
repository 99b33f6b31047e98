// SPDX-License-Identifier: MIT
#pragma once
// A terminal for tests that is its own drawing: a grid of cells that the
// drawing operations change as they say, with the cursor, its visibility,
// the hand-overs and the abrupt end kept. Each cell holds the code page 437
// byte put there and whether anything drawn touched it, so a test can tell
// content drawn by the run from what was there. An operation outside the
// window, or glyphs past the end of their row, is recorded as an error and
// changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "platform/ConsoleHost.h"

namespace greltix::test {

class FakeTerminal : public TerminalDevice, public TerminalDrawing {
 public:
  explicit FakeTerminal(ScreenSize size);

  // What the terminal answers when asked.
  std::optional<ScreenSize> toldSize;
  std::optional<ScreenPosition> toldCursor;

  // What happened to it.
  int flushes = 0;
  int operations = 0;  ///< drawing operations other than flush
  std::size_t cellsPut = 0;
  int keyWaits = 0;
  std::vector<HandOver> handOvers;
  std::optional<HandOver> abruptEnd;
  std::vector<std::string> errors;
  /// Shared with the host, when a test wants the order of events.
  std::vector<std::string>* events = nullptr;

  std::optional<ScreenSize> size() override { return toldSize; }
  std::optional<ScreenPosition> cursor() override { return toldCursor; }
  TerminalDrawing& drawing(ScreenSize size) override;
  void waitForKey() override;

  void put(ScreenPosition at, ByteView cells) override;
  void scrollUp(int top, int bottom, int count) override;
  void blank(int top, int bottom) override;
  void placeCursor(ScreenPosition at) override;
  void showCursor(bool shown) override;
  void handOver(const HandOver& end) override;
  void keepForAbruptEnd(const HandOver& end) override;
  void flush() override;

  /// Puts text on a row as if it had been there before the run (untouched).
  void showBefore(int row, ByteView text);

  char byte(int row, int column) const { return cells_[index(row, column)].byte; }
  bool touched(int row, int column) const { return cells_[index(row, column)].touched; }
  /// The row as ASCII, "~" for any other byte; trailing blanks kept.
  std::string rowText(int row) const;

  ScreenPosition cursorAt() const { return cursor_; }
  bool cursorVisible() const { return cursorVisible_; }
  int columns() const { return size_.columns; }
  int rows() const { return size_.rows; }

 private:
  struct Cell {
    char byte = ' ';
    bool touched = false;
  };

  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_.columns) +
           static_cast<std::size_t>(column - 1);
  }
  bool inWindow(ScreenPosition at) const;
  bool rowsInWindow(int top, int bottom) const;
  void shiftUp(int top, int bottom, int count);
  void error(const std::string& what);

  ScreenSize size_;
  std::vector<Cell> cells_;
  ScreenPosition cursor_{1, 1};
  bool cursorVisible_ = true;
};

}  // namespace greltix::test
