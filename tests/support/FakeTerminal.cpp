#include "support/FakeTerminal.h"

#include <algorithm>

namespace greltix::test {

FakeTerminal::FakeTerminal(ScreenSize size, bool utf8)
    : toldSize(size),
      unicode(utf8),
      size_(size),
      cells_(static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns)),
      bottom_(size.rows) {}

void FakeTerminal::write(ByteView bytes) {
  ++writes;
  received += bytes;
  if (events) events->push_back("terminal write");
  unread_ += bytes;
  std::size_t at = 0;
  while (at < unread_.size()) {
    const std::size_t used = step(at);
    if (used == 0) break;  // a sequence cut short: wait for the rest
    at += used;
  }
  unread_.erase(0, at);
}

void FakeTerminal::waitForKey() {
  ++keyWaits;
  if (events) events->push_back("key");
}

void FakeTerminal::showBefore(int row, ByteView text) {
  for (std::size_t i = 0; i < text.size() && static_cast<int>(i) < size_.columns; ++i) {
    cells_[index(row, static_cast<int>(i) + 1)] = Cell{static_cast<unsigned char>(text[i]), false};
  }
}

std::string FakeTerminal::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= size_.columns; ++column) {
    const char32_t g = glyph(row, column);
    text += (g >= 0x20 && g < 0x7F) ? static_cast<char>(g) : '~';
  }
  return text;
}

std::size_t FakeTerminal::step(std::size_t at) {
  const auto byte = static_cast<unsigned char>(unread_[at]);
  if (byte == 0x1B) {
    if (at + 1 >= unread_.size()) return 0;
    const char next = unread_[at + 1];
    if (next == 'D') {
      index();
      return 2;
    }
    if (next == '[') return controlSequence(at);
    errors.push_back("ESC " + std::string(1, next));
    return 2;
  }
  if (byte == '\r') {
    cursor_.column = 1;
    wrapPending_ = false;
    return 1;
  }
  if (byte == '\n') {
    index();
    return 1;
  }
  if (byte < 0x20 || byte == 0x7F) {
    errors.push_back("control byte " + std::to_string(byte));
    return 1;
  }
  if (!unicode) {
    if (byte >= 0x80) errors.push_back("non-ASCII byte " + std::to_string(byte));
    print(byte);
    return 1;
  }
  std::size_t length = 1;
  char32_t glyph = byte;
  if (byte >= 0xF0) {
    length = 4;
    glyph = byte & 0x07;
  } else if (byte >= 0xE0) {
    length = 3;
    glyph = byte & 0x0F;
  } else if (byte >= 0xC0) {
    length = 2;
    glyph = byte & 0x1F;
  } else if (byte >= 0x80) {
    errors.push_back("stray UTF-8 continuation byte");
    return 1;
  }
  if (at + length > unread_.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto continuation = static_cast<unsigned char>(unread_[at + i]);
    if ((continuation & 0xC0) != 0x80) errors.push_back("bad UTF-8 sequence");
    glyph = (glyph << 6) | (continuation & 0x3F);
  }
  print(glyph);
  return length;
}

std::size_t FakeTerminal::controlSequence(std::size_t at) {
  std::size_t end = at + 2;
  const bool privateMode = end < unread_.size() && unread_[end] == '?';
  if (privateMode) ++end;
  std::vector<int> parameters;
  int current = 0;
  bool digits = false;  // whether the parameter being read has any
  while (end < unread_.size()) {
    const char c = unread_[end];
    if (c >= '0' && c <= '9') {
      current = current * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      parameters.push_back(current);
      current = 0;
      digits = false;
    } else {
      break;
    }
    ++end;
  }
  if (end >= unread_.size()) return 0;
  const char final = unread_[end];
  if (digits || !parameters.empty()) parameters.push_back(current);
  const auto parameter = [&parameters](std::size_t i, int fallback) {
    return (i < parameters.size() && parameters[i] != 0) ? parameters[i] : fallback;
  };
  const std::string sequence = unread_.substr(at + 1, end - at);

  if (privateMode) {
    if (parameters.size() == 1 && parameters[0] == 25 && (final == 'h' || final == 'l')) {
      cursorVisible_ = final == 'h';
    } else {
      errors.push_back("unknown sequence ESC" + sequence);
    }
  } else if (final == 'H') {
    cursor_ = ScreenPosition{std::clamp(parameter(0, 1), 1, size_.rows),
                             std::clamp(parameter(1, 1), 1, size_.columns)};
    wrapPending_ = false;
  } else if (final == 'r') {
    const int top = parameter(0, 1);
    const int bottom = parameter(1, size_.rows);
    if (top < bottom && bottom <= size_.rows) {
      // A terminal ignores a region of fewer than two rows.
      top_ = top;
      bottom_ = bottom;
      cursor_ = ScreenPosition{1, 1};
      wrapPending_ = false;
    } else {
      errors.push_back("refused scroll region ESC" + sequence);
    }
  } else if (final == 'J' && parameter(0, 0) == 2) {
    std::fill(cells_.begin(), cells_.end(), Cell{U' ', true});
  } else if (final == 'K' && parameter(0, 0) == 2) {
    for (int column = 1; column <= size_.columns; ++column) {
      cells_[index(cursor_.row, column)] = Cell{U' ', true};
    }
  } else if (final == 'm' && parameter(0, 0) == 0 && parameters.size() <= 1) {
    // Normal colours: the grid has no colours.
  } else {
    errors.push_back("unknown sequence ESC" + sequence);
  }
  return end - at + 1;
}

void FakeTerminal::print(char32_t glyph) {
  if (wrapPending_) {
    cursor_.column = 1;
    index();
  }
  cells_[index(cursor_.row, cursor_.column)] = Cell{glyph, true};
  if (cursor_.column == size_.columns) {
    wrapPending_ = true;
  } else {
    ++cursor_.column;
  }
}

void FakeTerminal::index() {
  wrapPending_ = false;
  if (cursor_.row == bottom_) {
    scrollUp();
  } else if (cursor_.row < size_.rows) {
    ++cursor_.row;
  }
}

void FakeTerminal::scrollUp() {
  for (int row = top_; row < bottom_; ++row) {
    for (int column = 1; column <= size_.columns; ++column) {
      cells_[index(row, column)] = cells_[index(row + 1, column)];
    }
  }
  for (int column = 1; column <= size_.columns; ++column) {
    cells_[index(bottom_, column)] = Cell{U' ', true};
  }
}

}  // namespace greltix::test
