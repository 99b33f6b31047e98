// SPDX-License-Identifier: MIT
#include "platform/VtDrawing.h"

#include <string>

#include "platform/Cp437Glyphs.h"

namespace greltix {

namespace {

// Turns drawing operations into VT sequences gathered in pending_, which flush hands to the
// channel in one send. cursor_ tracks where the terminal's cursor will stand once those bytes are
// carried out, so each operation that moves it must update or reset it, or a later moveTo would
// wrongly be left out. The bytes kept for an abrupt end go to the channel directly, past pending_.
constexpr ByteView kHideCursor = "\x1b[?25l";
constexpr ByteView kShowCursor = "\x1b[?25h";
constexpr ByteView kResetRegion = "\x1b[r";
// Written as two literals because D is a hex digit and would otherwise be read as part of the \x1b
// escape.
constexpr ByteView kIndex =
    "\x1b"
    "D";
constexpr ByteView kEraseLine = "\x1b[2K";
constexpr ByteView kNormalColours = "\x1b[0m";
constexpr ByteView kEraseWindow = "\x1b[2J";
constexpr ByteView kCursorQuery = "\x1b[6n";

void appendMove(ScreenPosition to, ByteString& out) {
  out += "\x1b[";
  out += std::to_string(to.row);
  out += ';';
  out += std::to_string(to.column);
  out += 'H';
}

}  // namespace

VtDrawing::VtDrawing(VtChannel& channel, ScreenSize size, bool utf8) : channel_(channel), size_(size), utf8_(utf8) {}

void VtDrawing::moveTo(ScreenPosition at) {
  if (cursor_ == at) return;
  appendMove(at, pending_);
  cursor_ = at;
}

void VtDrawing::put(ScreenPosition at, ByteView cells) {
  moveTo(at);
  for (const char byte : cells) appendGlyph(static_cast<unsigned char>(byte), utf8_, pending_);
  // One byte takes one cell, however many bytes its glyph is sent as.
  cursor_ = ScreenPosition{at.row, at.column + static_cast<int>(cells.size())};
}

void VtDrawing::scrollUp(int top, int bottom, int count) {
  if (top == bottom) {
    moveTo({top, 1});
    pending_ += kEraseLine;
    return;
  }
  pending_ += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
  cursor_.reset();  // setting the region homes the cursor
  moveTo({bottom, 1});
  // An index on the region's bottom row scrolls the region and leaves the cursor there, so one
  // move serves every repeat.
  for (int i = 0; i < count; ++i) pending_ += kIndex;
  pending_ += kResetRegion;
  cursor_.reset();
}

void VtDrawing::blank(int top, int bottom) {
  // Terminals may erase with the current background colour, so the colours are reset first.
  pending_ += kNormalColours;
  if (top == 1 && bottom == size_.rows) {
    pending_ += kEraseWindow;
    // Erasing the window does not move the cursor, so cursor_ still holds.
    return;
  }
  for (int row = top; row <= bottom; ++row) {
    moveTo({row, 1});
    pending_ += kEraseLine;
  }
}

void VtDrawing::placeCursor(ScreenPosition at) { moveTo(at); }

void VtDrawing::showCursor(bool shown) { pending_ += shown ? kShowCursor : kHideCursor; }

void VtDrawing::appendHandOver(const HandOver& end, ByteString& out) const {
  // The region reset first, since it homes the cursor.
  out += kResetRegion;
  out += kShowCursor;
  appendMove(end.cursor, out);
  // The cursor is already on the bottom row with the whole window as region, so this scrolls one
  // row and leaves it at end.cursor.
  if (end.scrollsFirst) out += kIndex;
}

void VtDrawing::handOver(const HandOver& end) {
  appendHandOver(end, pending_);
  cursor_ = end.cursor;
  // Empty bytes withdraw what was kept.
  channel_.keepForAbruptEnd({});
}

void VtDrawing::keepForAbruptEnd(const HandOver& end) {
  ByteString bytes;
  appendHandOver(end, bytes);
  channel_.keepForAbruptEnd(bytes);
}

void VtDrawing::flush() {
  if (pending_.empty()) return;
  channel_.send(pending_);
  pending_.clear();
}

ByteView cursorPositionQuery() { return kCursorQuery; }

std::optional<ScreenPosition> parseCursorReport(ByteView reply) {
  const std::size_t escape = reply.find('\x1b');
  if (escape == ByteView::npos) return std::nullopt;
  reply.remove_prefix(escape + 1);
  if (reply.empty() || reply.front() != '[') return std::nullopt;
  reply.remove_prefix(1);
  const auto number = [&reply]() -> std::optional<int> {
    int value = 0;
    std::size_t digits = 0;
    // Five digits at most keep value within int; a sixth is left over and fails the separator test
    // that follows.
    while (digits < reply.size() && reply[digits] >= '0' && reply[digits] <= '9' && digits < 5) {
      value = value * 10 + (reply[digits] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    reply.remove_prefix(digits);
    return value;
  };
  const std::optional<int> row = number();
  if (!row || reply.empty() || reply.front() != ';') return std::nullopt;
  reply.remove_prefix(1);
  const std::optional<int> column = number();
  if (!column || reply.empty() || reply.front() != 'R') return std::nullopt;
  if (*row < 1 || *column < 1) return std::nullopt;
  return ScreenPosition{*row, *column};
}

}  // namespace greltix
