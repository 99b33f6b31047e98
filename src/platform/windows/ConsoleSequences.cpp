/*
 * Carries out a byte stream of text and terminal sequences on ConsoleCells, keeping the cursor,
 * the scroll region and a pending wrap itself. write appends to unread_, and step takes one item
 * at a time, returning the bytes used, or 0 when the item is incomplete and has to wait for the
 * next write. Printed glyphs gather in text_ as one run on one row, so flushText must come before
 * the cursor jumps or cells are scrolled or blanked.
 */
#include "platform/windows/ConsoleSequences.h"

#include <algorithm>
#include <vector>

namespace greltix {

namespace {

constexpr char kEscape = '\x1b';
constexpr char32_t kReplacement = 0xFFFD;

// The numbers of "ESC [ ? 1 ; 2 x"; an empty one reads as 0.
std::vector<int> parameters(ByteView text) {
  // "?25" gives {25} and ";5" gives {0, 5}. The list starts with one value, so front() can be
  // called on the result; the cap at 99999 prevents overflow.
  std::vector<int> values{0};
  for (const char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = std::min(values.back() * 10 + (c - '0'), 99999);
    }
  }
  return values;
}

int parameter(const std::vector<int>& values, std::size_t index, int byDefault) {
  return index < values.size() && values[index] != 0 ? values[index] : byDefault;
}

}  // namespace

ConsoleSequences::ConsoleSequences(ScreenSize size, ScreenPosition cursor, ConsoleCells& cells)
    : size_(size),
      cells_(cells),
      cursor_{std::clamp(cursor.row, 1, size.rows), std::clamp(cursor.column, 1, size.columns)},
      bottom_(size.rows) {}

void ConsoleSequences::write(ByteView bytes) {
  unread_ += bytes;
  std::size_t at = 0;
  while (at < unread_.size()) {
    const std::size_t used = step(at);
    if (used == 0) break;
    at += used;
  }
  unread_.erase(0, at);
  flushText();
  cells_.placeCursor(cursor_);
}

std::size_t ConsoleSequences::step(std::size_t at) {
  const char byte = unread_[at];
  if (byte == kEscape) {
    if (at + 1 >= unread_.size()) return 0;
    const char next = unread_[at + 1];
    if (next == '[') return controlSequence(at);
    flushText();
    if (next == 'D') index();
    return 2;
  }
  if (byte == '\r') {
    flushText();
    cursor_.column = 1;
    wrapPending_ = false;
    return 1;
  }
  if (byte == '\n') {
    flushText();
    index();
    return 1;
  }
  if (static_cast<unsigned char>(byte) < 0x20) return 1;  // no other control has a use here
  return character(at);
}

std::size_t ConsoleSequences::controlSequence(std::size_t at) {
  // The sequence runs to the first byte from 0x40 to 0x7E, which names the operation. In "ESC [ 2
  // J" that is the J at offset 3, and 4 bytes are used.
  std::size_t end = at + 2;
  while (end < unread_.size() && (unread_[end] < 0x40 || unread_[end] > 0x7E)) ++end;
  if (end >= unread_.size()) return 0;
  flushText();
  const ByteView body = ByteView(unread_).substr(at + 2, end - at - 2);
  const bool privateMode = !body.empty() && body.front() == '?';
  const std::vector<int> values = parameters(body);
  switch (unread_[end]) {
    case 'H':
    case 'f':
      cursor_ = {std::clamp(parameter(values, 0, 1), 1, size_.rows),
                 std::clamp(parameter(values, 1, 1), 1, size_.columns)};
      wrapPending_ = false;
      break;
    case 'r': {
      const int top = parameter(values, 0, 1);
      const int bottom = std::min(parameter(values, 1, size_.rows), size_.rows);
      // A region needs at least two rows; otherwise the old one stays, and so does the cursor.
      if (top < bottom) {
        top_ = top;
        bottom_ = bottom;
        cursor_ = {1, 1};
        wrapPending_ = false;
      }
      break;
    }
    case 'K':
      if (values.front() == 2) cells_.blank(cursor_.row, cursor_.row);
      break;
    case 'J':
      if (values.front() == 2) cells_.blank(1, size_.rows);
      break;
    case 'h':
    case 'l':
      if (privateMode && values.front() == 25) cells_.showCursor(unread_[end] == 'h');
      break;
    default: break;
  }
  return end - at + 1;
}

// Decodes one UTF-8 character: for C3 A9 the lead gives 0x03, the second byte adds 0x29, and the
// glyph is 0xE9 with 2 bytes used.
std::size_t ConsoleSequences::character(std::size_t at) {
  const auto lead = static_cast<unsigned char>(unread_[at]);
  std::size_t length = 1;
  char32_t glyph = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    glyph = lead & 0x07u;
  } else if (lead >= 0xE0) {
    length = lead < 0xF0 ? 3 : 1;
    glyph = lead & 0x0Fu;
  } else if (lead >= 0xC0) {
    length = 2;
    glyph = lead & 0x1Fu;
  } else if (lead >= 0x80) {
    length = 1;  // a stray continuation byte
  }
  if (lead >= 0x80 && length == 1) {
    print(kReplacement);
    return 1;
  }
  if (at + length > unread_.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(unread_[at + i]);
    // The bytes before the wrong one become a single replacement glyph. The wrong byte itself is
    // not used up, since it may start the next item.
    if ((next & 0xC0u) != 0x80u) {
      print(kReplacement);
      return i;
    }
    glyph = (glyph << 6) | (next & 0x3Fu);
  }
  print(glyph);
  return length;
}

void ConsoleSequences::print(char32_t glyph) {
  // The wrap waits for the glyph after the last column, so filling the bottom right cell does not
  // scroll by itself.
  if (wrapPending_) {
    flushText();
    cursor_.column = 1;
    index();
  }
  if (text_.empty()) textStart_ = cursor_;
  // One cell each: the glyphs of code page 437 all lie below 0x10000.
  text_ += glyph < 0x10000 ? static_cast<char16_t>(glyph) : u'\uFFFD';
  if (cursor_.column == size_.columns) {
    wrapPending_ = true;
  } else {
    ++cursor_.column;
  }
}

void ConsoleSequences::index() {
  wrapPending_ = false;
  // Only the region's bottom row scrolls. Below the region the cursor moves down until the
  // screen's last row and then stays there. The column is kept in each case.
  if (cursor_.row == bottom_) {
    cells_.scrollUp(top_, bottom_);
  } else if (cursor_.row < size_.rows) {
    ++cursor_.row;
  }
}

void ConsoleSequences::flushText() {
  if (text_.empty()) return;
  cells_.put(textStart_.row, textStart_.column, text_);
  text_.clear();
}

}  // namespace greltix
