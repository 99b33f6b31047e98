/*
 * Turns raw bytes, failure codes and page positions into text for messages. Raw bytes go through
 * printable, which quoted wraps in quotation marks, while failure texts are converted glyph by
 * glyph instead.
 */
#include "authoring/MessageText.h"

#include <cstdio>

#include "library/LevelFormat.h"
#include "platform/Cp437Glyphs.h"
#include "platform/Failure.h"

namespace greltix::authoring {

std::string printable(ByteView bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so a backslash in the result can only begin an escape.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      // Room for four characters and the terminating null: byte 0x0A becomes \x0A.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string quoted(ByteView bytes) {
  std::string text = "\"";
  text += printable(bytes);
  text += '"';
  return text;
}

std::string failureDescription(std::uint16_t code) {
  ByteString text;
  for (const char c : failureText(code)) appendGlyph(static_cast<unsigned char>(c), true, text);
  if (code == failure::kStop) return "STOP";
  return "failure " + std::to_string(code) + " \"" + text + "\"";
}

std::string pagePlaceText(std::int64_t position) {
  const levelformat::PagePlace place = levelformat::pagePlace(position);
  return "page " + std::to_string(place.page) + " x " + std::to_string(place.x) + " y " + std::to_string(place.y);
}

}  // namespace greltix::authoring
