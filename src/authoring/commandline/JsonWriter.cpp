// SPDX-License-Identifier: MIT
#include "authoring/commandline/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace greltix::authoring {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  // Unsigned, so that the comparisons with 0x80 and above hold where char is signed.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
  // For example, E0 80 AF decodes to 0x2F, below the 0x800 that three bytes need, and is refused.
  if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

/// Whether the byte stands for itself in a JSON string.
bool plainAscii(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

}  // namespace

// Alternates between copying plain runs and handling one special character or sequence, so the
// result is valid UTF-8 whatever bytes come in.
std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  out.reserve(utf8.size() + 2);
  for (std::size_t at = 0; at < utf8.size();) {
    // Long plain runs (a data URI's base 64) go in whole.
    std::size_t plain = at;
    while (plain < utf8.size() && plainAscii(static_cast<unsigned char>(utf8[plain]))) ++plain;
    if (plain > at) {
      out.append(utf8.substr(at, plain - at));
      at = plain;
      // Back to the loop condition, since the run may have reached the end of the text.
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = utf8Length(utf8, at);
    if (length == 0) {
      // U+FFFD stands for one bad byte, and decoding resumes at the very next one: F0 9F 41 gives
      // two replacements and then "A".
      out += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", c);
      out += escape;
    } else {
      out.append(utf8.substr(at, length));
    }
    at += length;
  }
  return out + "\"";
}

bool validUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Writes the comma where one is due. filled_ has one flag for each open container, telling whether
// it already holds something. A value right after a key only clears afterKey_, because the key has
// already passed through here: a second key in an object gets the comma, its value none.
void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!filled_.empty()) {
    if (filled_.back()) out_ += ',';
    filled_.back() = true;
  }
}

void JsonWriter::open(char bracket) {
  // Must come before the push: the new container is itself a value of the enclosing one, whose
  // flag decides the comma.
  beforeValue();
  out_ += bracket;
  filled_.push_back(false);
}

void JsonWriter::close(char bracket) {
  // The enclosing container was marked as filled when this one opened, so closing touches no other
  // flag. Callers must pair begin and end themselves.
  if (!filled_.empty()) filled_.pop_back();
  out_ += bracket;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonString(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::string(std::string_view utf8) {
  beforeValue();
  out_ += jsonString(utf8);
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::real(double value) {
  beforeValue();
  // JSON has no infinities: the documents never hold one, and null is no number to mistake.
  if (!std::isfinite(value)) {
    out_ += "null";
    return;
  }
  std::array<char, 32> digits{};
  // Gives the shortest digits that read back as the same double, with a point whatever the locale.
  // That takes at most 24 characters, so 32 suffice. No null is written, hence the end pointer.
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out_.append(digits.data(), end);
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

void JsonWriter::textOrNull(std::string_view utf8) {
  // Empty text counts as absent; a caller that wants "" in the document must use string().
  if (utf8.empty()) {
    null();
  } else {
    string(utf8);
  }
}

void JsonWriter::numberOrNull(const std::optional<std::int64_t>& value) {
  if (value) {
    number(*value);
  } else {
    null();
  }
}

void JsonWriter::strings(const std::vector<std::string>& texts) {
  beginArray();
  for (const std::string& text : texts) string(text);
  endArray();
}

// The closing newline is added only when no container is open, so text taken midway has none.
std::string JsonWriter::text() const { return filled_.empty() ? out_ + "\n" : out_; }

}  // namespace greltix::authoring
