// SPDX-License-Identifier: MIT
#include "authoring/images/ColourList.h"

#include <optional>
#include <string_view>

#include "authoring/commandline/MessageText.h"
#include "authoring/images/ColourDepth.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Reads a colour list line by line and stops at the first line it cannot take. readColourList cuts
// off the line end, comment and outer blanks, then hands what is left to hexColourOf or valuesOf
// by its first character. Those two return either a colour or a message without a place, and
// readColourList adds the line number.
constexpr std::size_t kHexDigits = 6;
// Windows editors begin a UTF-8 text with it; it is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The line without its comment and the blanks around what is left.
ByteView withoutComment(ByteView line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '#') continue;
    // What follows the "#" tells a comment from a colour: in "#FF0000 # red" the first is followed
    // by F and stays, the second by a blank and cuts the line. The end of the line is tested
    // first, so line[i + 1] is never read past it.
    if (i + 1 == line.size() || isBlank(line[i + 1]) || line[i + 1] == '#') {
      line = line.substr(0, i);
      break;
    }
  }
  const auto first = line.find_first_not_of(" \t");
  if (first == ByteView::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

std::optional<std::uint8_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

const char kForms[] = "a colour is R G B, three 6-bit values (0 to 63), or #RRGGBB";

std::variant<Rgb6, std::string> hexColourOf(ByteView word) {
  Rgb eightBit{};
  // The whole line arrives as one word, so anything after the six digits makes it too long and it
  // is refused. The length check also keeps the loop from reading past a short word.
  bool valid = word.size() == 1 + kHexDigits;
  for (std::size_t i = 0; valid && i < kHexDigits; ++i) {
    const auto digit = hexDigit(word[1 + i]);
    valid = digit.has_value();
    // Two digits make one channel, chosen by i / 2: for "1A" the channel becomes 1, then 1 * 16 +
    // 10 = 26.
    if (valid) eightBit[i / 2] = static_cast<std::uint8_t>(eightBit[i / 2] * 16 + *digit);
  }
  if (!valid) return quoted(word) + " is not a colour: #RRGGBB takes six hex digits";
  return sixBitColour(eightBit);
}

std::variant<Rgb6, std::string> valuesOf(ByteView line) {
  std::vector<ByteView> words;
  std::size_t at = 0;
  while (at < line.size()) {
    // A run of separators counts as one, so "1, 2,,3" gives three words and no word is ever empty.
    const auto start = line.find_first_not_of(" \t,", at);
    if (start == ByteView::npos) break;
    auto end = line.find_first_of(" \t,", start);
    if (end == ByteView::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  std::uint8_t values[3] = {};
  // Words are checked before they are counted, so "10 x" is reported for the x and not for having
  // two values. Words after the third are only counted.
  for (std::size_t i = 0; i < words.size() && i < 3; ++i) {
    const ByteView word = words[i];
    if (word.find_first_not_of("0123456789") != ByteView::npos) {
      return quoted(word) + " is not a number; " + kForms;
    }
    // More digits than any 6-bit value needs is out of range however it reads.
    const bool small = word.size() <= 3;
    // At most three digits reach std::stoi, so it cannot overflow; a longer word gets 64, which
    // the next test refuses.
    const int value = small ? std::stoi(std::string(word)) : tr1format::kLargestColourValue + 1;
    if (value > tr1format::kLargestColourValue) {
      return printable(word) + " is not a 6-bit value (0 to " + std::to_string(tr1format::kLargestColourValue) + ")";
    }
    values[i] = static_cast<std::uint8_t>(value);
  }
  if (words.size() != 3) {
    return std::to_string(words.size()) + " value" + (words.size() == 1 ? "" : "s") + ", not 3; " + kForms;
  }
  return Rgb6{values[0], values[1], values[2]};
}

}  // namespace

std::variant<std::vector<Rgb6>, ColourListError> readColourList(ByteView text) {
  std::vector<Rgb6> colours;
  std::size_t number = 0;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++number;
    const auto end = text.find('\n');
    // On a last line without a line end, end is npos and substr takes all that remains; the next
    // line then empties text and ends the loop.
    ByteView line = text.substr(0, end);
    text = end == ByteView::npos ? ByteView() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = withoutComment(line);
    if (line.empty()) continue;
    // Any "#" that starts a comment is already gone, so one left at the front can only begin a hex
    // colour.
    const auto colour = line.front() == '#' ? hexColourOf(line) : valuesOf(line);
    if (const auto* problem = std::get_if<std::string>(&colour)) return ColourListError{number, *problem};
    colours.push_back(std::get<Rgb6>(colour));
  }
  if (colours.empty()) return ColourListError{0, "it holds no colour; " + std::string(kForms) + ", one a line"};
  return colours;
}

}  // namespace greltix::authoring
