// SPDX-License-Identifier: MIT
#include "platform/TerminalRenderer.h"

#include <algorithm>
#include <cstddef>

namespace greltix {

namespace {

// Unchanged known cells between two changed ones are drawn again when that
// is cheaper than moving past them.
constexpr int kMaxGap = 4;

}  // namespace

TerminalRenderer::TerminalRenderer(ScreenSize size, TerminalDrawing& drawing)
    : size_(size),
      drawing_(drawing),
      shadow_(static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns)) {}

ScreenCell& TerminalRenderer::shadow(int row, int column) {
  return shadow_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_.columns) +
                 static_cast<std::size_t>(column - 1)];
}

void TerminalRenderer::update(const ScreenModel& model) {
  const bool hidden = drawChanges(model);
  const bool cursorMoved = !shownCursor_ || *shownCursor_ != model.cursor();
  if (!hidden && !cursorMoved) return;
  settle(model.cursor(), hidden);
}

ScreenPosition TerminalRenderer::writeDirect(const ScreenModel& model, ByteView bytes) {
  bool hidden = drawChanges(model);
  const HandOver start = handOverAt(model.cursor(), false);
  if (start.scrollsFirst) {
    hideCursor(hidden);
    drawing_.scrollUp(1, size_.rows, 1);
  }
  ScreenPosition at = start.cursor;
  // Printing into the last column holds the wrap back until the next glyph,
  // so the bottom right cell is written without a scroll.
  bool wrapPending = false;
  ByteString glyphs;
  ScreenPosition glyphsAt = at;
  const auto putGlyphs = [&] {
    if (glyphs.empty()) return;
    hideCursor(hidden);
    drawing_.put(glyphsAt, glyphs);
    glyphs.clear();
  };
  const auto lineFeed = [&] {
    putGlyphs();
    wrapPending = false;
    if (at.row < size_.rows) {
      ++at.row;
    } else {
      hideCursor(hidden);
      drawing_.scrollUp(1, size_.rows, 1);
    }
  };
  for (const char byte : bytes) {
    if (byte == '\r') {
      putGlyphs();
      wrapPending = false;
      at.column = 1;
    } else if (byte == '\n') {
      lineFeed();
    } else {
      if (wrapPending) {
        lineFeed();
        at.column = 1;
      }
      if (glyphs.empty()) glyphsAt = at;
      glyphs += byte;
      if (at.column == size_.columns) {
        wrapPending = true;
      } else {
        ++at.column;
      }
    }
  }
  putGlyphs();
  // The window scrolled as a whole, row H with it: nothing shown is known.
  std::fill(shadow_.begin(), shadow_.end(), ScreenCell{});
  const ScreenPosition end = wrapPending ? ScreenPosition{at.row, size_.columns + 1} : at;
  settle(end, hidden);
  return end;
}

void TerminalRenderer::finish(const ScreenModel& model) {
  drawChanges(model);
  drawing_.handOver(handOverAt(model.cursor(), false));
  drawing_.flush();
  shownCursor_.reset();
  keptEnd_.reset();
}

bool TerminalRenderer::drawChanges(const ScreenModel& model) {
  bool hidden = false;
  if (model.clearCount() != seenClears_) {
    // Scrolls before or after the clear need no terminal scroll: every cell is known now.
    hideCursor(hidden);
    drawing_.blank(1, size_.rows);
    std::fill(shadow_.begin(), shadow_.end(), ScreenCell{' ', true});
  } else if (model.scrollCount() != seenScrolls_) {
    hideCursor(hidden);
    const std::uint64_t pending = model.scrollCount() - seenScrolls_;
    scrollShadow(static_cast<int>(std::min<std::uint64_t>(pending, size_.rows - 1)));
  }
  seenClears_ = model.clearCount();
  seenScrolls_ = model.scrollCount();
  drawDifferences(model, hidden);
  return hidden;
}

void TerminalRenderer::hideCursor(bool& hidden) {
  if (hidden) return;
  drawing_.showCursor(false);
  hidden = true;
}

void TerminalRenderer::scrollShadow(int count) {
  const int textRows = size_.rows - 1;
  drawing_.scrollUp(1, textRows, count);
  const auto width = static_cast<std::ptrdiff_t>(size_.columns);
  const auto bottom = shadow_.begin() + textRows * width;
  std::move(shadow_.begin() + count * width, bottom, shadow_.begin());
  std::fill(bottom - count * width, bottom, ScreenCell{' ', true});
}

void TerminalRenderer::drawDifferences(const ScreenModel& model, bool& hidden) {
  const auto differs = [&](int row, int column) {
    const ScreenCell& wanted = model.cell(row, column);
    return wanted.known && shadow(row, column) != wanted;
  };
  ByteString cells;
  for (int row = 1; row <= size_.rows; ++row) {
    int column = 1;
    while (column <= size_.columns) {
      if (!differs(row, column)) {
        ++column;
        continue;
      }
      const int first = column;
      int last = column;
      for (int next = column + 1; next <= size_.columns; ++next) {
        if (!model.cell(row, next).known) break;
        if (differs(row, next)) {
          last = next;
        } else if (next - last > kMaxGap) {
          break;
        }
      }
      cells.clear();
      for (int c = first; c <= last; ++c) {
        cells += model.cell(row, c).byte;
        shadow(row, c) = model.cell(row, c);
      }
      hideCursor(hidden);
      drawing_.put({row, first}, cells);
      column = last + 1;
    }
  }
}

ScreenPosition TerminalRenderer::shownPosition(ScreenPosition cursor) const {
  if (cursor.column <= size_.columns) return cursor;
  if (cursor.row < size_.rows) return {cursor.row + 1, 1};
  return {size_.rows, size_.columns};
}

HandOver TerminalRenderer::handOverAt(ScreenPosition cursor, bool endTheLine) const {
  const bool nextRow = cursor.column > size_.columns || (endTheLine && cursor.column > 1);
  if (!nextRow) return {false, cursor};
  if (cursor.row < size_.rows) return {false, {cursor.row + 1, 1}};
  // The bottom row has no row below it: the window scrolls to make one.
  return {true, {size_.rows, 1}};
}

void TerminalRenderer::settle(ScreenPosition cursor, bool hidden) {
  drawing_.placeCursor(shownPosition(cursor));
  if (hidden) drawing_.showCursor(true);
  shownCursor_ = cursor;
  // Ended from outside, the run leaves the cursor below its last line, as
  // every normal end does, so whatever comes next does not write over it.
  const HandOver end = handOverAt(cursor, true);
  if (keptEnd_ != end) {
    drawing_.keepForAbruptEnd(end);
    keptEnd_ = end;
  }
  drawing_.flush();
}

}  // namespace greltix
