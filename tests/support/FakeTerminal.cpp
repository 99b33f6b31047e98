// SPDX-License-Identifier: MIT
#include "support/FakeTerminal.h"

#include <algorithm>

namespace greltix::test {

namespace {

// Acts as a terminal in memory: drawing calls change a row-by-row grid of cells, and tests read
// the grid, the counters and the recorded errors afterwards. Rows and columns count from 1. A call
// outside the window is noted in `errors` instead of throwing, and in most cases changes nothing
// else. When `events` is set, key waits and flushes go into that list, which a console host can
// share so that their order against its own writes is visible.
std::string positionText(ScreenPosition at) { return std::to_string(at.row) + "," + std::to_string(at.column); }

}  // namespace

FakeTerminal::FakeTerminal(ScreenSize size)
    : toldSize(size),
      size_(size),
      cells_(static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns)) {}

TerminalDrawing& FakeTerminal::drawing(ScreenSize size) {
  // A wrong size is only noted; the caller still gets this terminal and can go on drawing.
  if (size != size_) error("drawing asked for another size");
  return *this;
}

void FakeTerminal::waitForKey() {
  ++keyWaits;
  if (events) events->push_back("key");
}

bool FakeTerminal::inWindow(ScreenPosition at) const {
  return at.row >= 1 && at.row <= size_.rows && at.column >= 1 && at.column <= size_.columns;
}

bool FakeTerminal::rowsInWindow(int top, int bottom) const { return top >= 1 && top <= bottom && bottom <= size_.rows; }

void FakeTerminal::error(const std::string& what) { errors.push_back(what); }

void FakeTerminal::put(ScreenPosition at, ByteView cells) {
  ++operations;
  // The last column touched: 5 bytes at column 76 end at 80 and fit a window of 80 columns, at
  // column 77 they do not. There is no wrapping, and an empty put is an error too.
  const int end = at.column + static_cast<int>(cells.size()) - 1;
  if (cells.empty() || !inWindow(at) || end > size_.columns) {
    error("put of " + std::to_string(cells.size()) + " at " + positionText(at));
    return;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells_[index(at.row, at.column + static_cast<int>(i))] = Cell{cells[i], true};
  }
  cellsPut += cells.size();
}

void FakeTerminal::scrollUp(int top, int bottom, int count) {
  ++operations;
  if (!rowsInWindow(top, bottom) || count < 1 || count > bottom - top + 1) {
    error("scroll of rows " + std::to_string(top) + " to " + std::to_string(bottom) + " by " + std::to_string(count));
    return;
  }
  shiftUp(top, bottom, count);
}

// Checks and counts nothing, so handOver can scroll without adding a second operation; callers
// must pass valid rows. For rows 2 to 5, count 1 and width 80, cells 160 to 399 move to 80 and
// cells 320 to 399 become blanks.
void FakeTerminal::shiftUp(int top, int bottom, int count) {
  const auto width = static_cast<std::ptrdiff_t>(size_.columns);
  const auto first = cells_.begin() + (top - 1) * width;
  const auto last = cells_.begin() + bottom * width;
  std::move(first + count * width, last, first);
  std::fill(last - count * width, last, Cell{' ', true});
}

void FakeTerminal::blank(int top, int bottom) {
  ++operations;
  if (!rowsInWindow(top, bottom)) {
    error("blank of rows " + std::to_string(top) + " to " + std::to_string(bottom));
    return;
  }
  const auto width = static_cast<std::ptrdiff_t>(size_.columns);
  std::fill(cells_.begin() + (top - 1) * width, cells_.begin() + bottom * width, Cell{' ', true});
}

void FakeTerminal::placeCursor(ScreenPosition at) {
  ++operations;
  if (!inWindow(at)) {
    error("cursor placed at " + positionText(at));
    return;
  }
  cursor_ = at;
}

void FakeTerminal::showCursor(bool shown) {
  ++operations;
  cursorVisible_ = shown;
}

void FakeTerminal::handOver(const HandOver& end) {
  ++operations;
  handOvers.push_back(end);
  abruptEnd.reset();
  // Scrolling first makes sense only from the bottom row, so any other row is an error. The
  // hand-over is recorded by then, even if it is rejected.
  if (!inWindow(end.cursor) || (end.scrollsFirst && end.cursor.row != size_.rows)) {
    error("hand-over at " + positionText(end.cursor));
    return;
  }
  if (end.scrollsFirst) shiftUp(1, size_.rows, 1);
  cursor_ = end.cursor;
  cursorVisible_ = true;
}

void FakeTerminal::keepForAbruptEnd(const HandOver& end) {
  ++operations;
  if (!inWindow(end.cursor)) error("abrupt end at " + positionText(end.cursor));
  // Kept even when its cursor is outside the window; handOver clears it.
  abruptEnd = end;
}

void FakeTerminal::flush() {
  ++flushes;
  if (events) events->push_back("terminal flush");
}

void FakeTerminal::showBefore(int row, ByteView text) {
  for (std::size_t i = 0; i < text.size() && static_cast<int>(i) < size_.columns; ++i) {
    // The false flag marks the cell as not drawn through this interface, unlike those set by put,
    // blank or a scroll.
    cells_[index(row, static_cast<int>(i) + 1)] = Cell{text[i], false};
  }
}

std::string FakeTerminal::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= size_.columns; ++column) {
    const auto b = static_cast<unsigned char>(byte(row, column));
    // Bytes outside printable ASCII show as '~', so a real '~' looks the same.
    text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '~';
  }
  return text;
}

}  // namespace greltix::test
