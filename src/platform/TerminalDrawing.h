// SPDX-License-Identifier: MIT
#pragma once
/// What the renderer draws with: a terminal window of cells, rows and columns
/// counted from 1, and its cursor. Each operation says what the screen is to
/// show; nothing wraps or scrolls by itself: glyphs never run past the end of
/// their row, and only scrollUp and handOver scroll. What is drawn may wait
/// until flush. One implementation speaks VT sequences (VtDrawing), one the
/// Windows console API.

#include "platform/Bytes.h"

namespace greltix {

struct ScreenSize {
  int columns = 80;
  int rows = 25;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct ScreenPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

/// How the drawing leaves the terminal to whoever uses it next: the whole
/// window scrolled up one row first when `scrollsFirst` (as a line end on the
/// bottom row does; `cursor` is then on the bottom row), then the cursor shown
/// at `cursor`, and the terminal in its ordinary state.
struct HandOver {
  bool scrollsFirst = false;
  ScreenPosition cursor;
  friend bool operator==(const HandOver&, const HandOver&) = default;
};

class TerminalDrawing {
 public:
  virtual ~TerminalDrawing() = default;

  /// The cells from `at` on along its row show the glyphs of these code page
  /// 437 bytes; the last of them is at most in the row's last column.
  virtual void put(ScreenPosition at, ByteView cells) = 0;
  /// Rows top + count to bottom move up by `count` rows (1 to the number of
  /// rows from top to bottom); the rows left at the bottom become blank.
  virtual void scrollUp(int top, int bottom, int count) = 0;
  /// Every cell of rows top to bottom becomes blank, in the normal colours.
  virtual void blank(int top, int bottom) = 0;
  virtual void placeCursor(ScreenPosition at) = 0;
  virtual void showCursor(bool shown) = 0;
  /// Leaves the terminal as `end` says. Nothing is kept for an abrupt end
  /// afterwards.
  virtual void handOver(const HandOver& end) = 0;
  /// What handOver(end) does is to be done should the process be ended from
  /// outside (a termination signal) before the next handOver; the latest
  /// call counts.
  virtual void keepForAbruptEnd(const HandOver& end) = 0;
  /// Everything drawn so far shows.
  virtual void flush() = 0;
};

}  // namespace greltix
