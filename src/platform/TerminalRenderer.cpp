#include "platform/TerminalRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/Cp437Glyphs.h"

namespace greltix {

namespace {

constexpr ByteView kHideCursor = "\x1b[?25l";
constexpr ByteView kShowCursor = "\x1b[?25h";
constexpr ByteView kResetRegion = "\x1b[r";
constexpr ByteView kIndex = "\x1b" "D";
constexpr ByteView kEraseLine = "\x1b[2K";
constexpr ByteView kClear = "\x1b[0m\x1b[2J";
// Unchanged known cells between two changed ones are sent again when that
// is cheaper than a cursor move.
constexpr int kMaxGap = 4;

void moveTo(ScreenPosition to, ByteString& out) {
  out += "\x1b[";
  out += std::to_string(to.row);
  out += ';';
  out += std::to_string(to.column);
  out += 'H';
}

}  // namespace

TerminalRenderer::TerminalRenderer(ScreenSize size, bool utf8)
    : size_(size),
      utf8_(utf8),
      shadow_(static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns)) {}

ScreenCell& TerminalRenderer::shadow(int row, int column) {
  return shadow_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_.columns) +
                 static_cast<std::size_t>(column - 1)];
}

void TerminalRenderer::update(const ScreenModel& model, ByteString& out) {
  ByteString body;
  if (model.clearCount() != seenClears_) {
    // Scrolls before or after the clear need no terminal scroll: every cell is known now.
    body += kClear;
    std::fill(shadow_.begin(), shadow_.end(), ScreenCell{' ', true});
  } else if (model.scrollCount() != seenScrolls_) {
    const std::uint64_t pending = model.scrollCount() - seenScrolls_;
    scrollShadow(static_cast<int>(std::min<std::uint64_t>(pending, size_.rows - 1)), body);
  }
  seenClears_ = model.clearCount();
  seenScrolls_ = model.scrollCount();
  drawDifferences(model, body);

  const bool cursorMoved = !shownCursor_ || *shownCursor_ != model.cursor();
  if (body.empty() && !cursorMoved) return;
  const ScreenPosition shown = shownPosition(model);
  if (!body.empty()) {
    out += kHideCursor;
    out += body;
  }
  if (!terminalCursor_ || *terminalCursor_ != shown) moveTo(shown, out);
  if (!body.empty()) out += kShowCursor;
  terminalCursor_ = shown;
  shownCursor_ = model.cursor();
}

void TerminalRenderer::scrollShadow(int count, ByteString& body) {
  const int textRows = size_.rows - 1;
  if (textRows == 1) {
    // A scroll region of one row is refused by terminals; blank the row instead.
    moveTo({1, 1}, body);
    body += kEraseLine;
  } else {
    body += "\x1b[1;" + std::to_string(textRows) + "r";
    moveTo({textRows, 1}, body);
    for (int i = 0; i < count; ++i) body += kIndex;
    body += kResetRegion;
  }
  const auto width = static_cast<std::ptrdiff_t>(size_.columns);
  const auto bottom = shadow_.begin() + textRows * width;
  std::move(shadow_.begin() + count * width, bottom, shadow_.begin());
  std::fill(bottom - count * width, bottom, ScreenCell{' ', true});
  terminalCursor_.reset();  // the region reset homes the cursor
}

void TerminalRenderer::drawDifferences(const ScreenModel& model, ByteString& body) {
  const auto differs = [&](int row, int column) {
    const ScreenCell& wanted = model.cell(row, column);
    const ScreenCell& shown = shadow(row, column);
    return wanted.known && shown != wanted;
  };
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
      if (!terminalCursor_ || *terminalCursor_ != ScreenPosition{row, first}) {
        moveTo({row, first}, body);
      }
      for (int c = first; c <= last; ++c) {
        const ScreenCell& wanted = model.cell(row, c);
        appendGlyph(static_cast<unsigned char>(wanted.byte), utf8_, body);
        shadow(row, c) = wanted;
      }
      // Writing the last column leaves a wrap pending: the position is not plain any more.
      if (last == size_.columns) {
        terminalCursor_.reset();
      } else {
        terminalCursor_ = ScreenPosition{row, last + 1};
      }
      column = last + 1;
    }
  }
}

ScreenPosition TerminalRenderer::shownPosition(const ScreenModel& model) const {
  const ScreenPosition cursor = model.cursor();
  if (!model.rowFull()) return cursor;
  if (cursor.row < size_.rows) return {cursor.row + 1, 1};
  return {size_.rows, size_.columns};
}

ScreenPosition TerminalRenderer::placeForHandOver(const ScreenModel& model, ByteString& out) {
  const ScreenPosition cursor = model.cursor();
  if (!model.rowFull()) {
    moveTo(cursor, out);
    return cursor;
  }
  if (cursor.row < size_.rows) {
    moveTo({cursor.row + 1, 1}, out);
    return {cursor.row + 1, 1};
  }
  // A full bottom row: the next row is made by scrolling the whole window.
  moveTo({size_.rows, 1}, out);
  out += kIndex;
  return {size_.rows, 1};
}

ScreenPosition TerminalRenderer::writeDirect(const ScreenModel& model, ByteView bytes,
                                             ByteString& out) {
  update(model, out);
  out += kResetRegion;
  ScreenPosition at = placeForHandOver(model, out);
  // Follow the terminal's own cursor: CR, LF, and printing with a deferred
  // wrap at the right edge; the window scrolls at its bottom.
  bool wrapPending = false;
  for (const char byte : bytes) {
    if (byte == '\r') {
      at.column = 1;
      wrapPending = false;
      out += byte;
    } else if (byte == '\n') {
      if (at.row < size_.rows) ++at.row;
      wrapPending = false;
      out += byte;
    } else {
      if (wrapPending) {
        at.column = 1;
        if (at.row < size_.rows) ++at.row;
        wrapPending = false;
      }
      if (at.column == size_.columns) {
        wrapPending = true;
      } else {
        ++at.column;
      }
      appendGlyph(static_cast<unsigned char>(byte), utf8_, out);
    }
  }
  std::fill(shadow_.begin(), shadow_.end(), ScreenCell{});
  const ScreenPosition end = wrapPending ? ScreenPosition{at.row, size_.columns + 1} : at;
  if (wrapPending) {
    terminalCursor_.reset();
  } else {
    terminalCursor_ = at;
  }
  shownCursor_ = end;
  return end;
}

void TerminalRenderer::finish(const ScreenModel& model, ByteString& out) {
  update(model, out);
  out += kResetRegion;
  placeForHandOver(model, out);
  out += kShowCursor;
  terminalCursor_.reset();
  shownCursor_.reset();
}

}  // namespace greltix
