// SPDX-License-Identifier: MIT
#include "support/JsonValue.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace greltix::test {

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue value = read(0);
    blanks();
    if (at_ != text_.size()) fail("text after the value");
    return value;
  }
  std::size_t at() const { return at_; }

 private:
  // Being noreturn, it can end a branch without a value after it, as in the default case of the
  // escapes.
  [[noreturn]] void fail(const std::string& why) { throw Failure(why); }
  bool more() const { return at_ < text_.size(); }
  // The end of the text reads as a zero byte, which matches no token. Empty text thus reaches
  // number() and fails there with "expected a value".
  char peek() const { return more() ? text_[at_] : '\0'; }
  void blanks() {
    while (more() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')) ++at_;
  }
  void expect(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) fail("expected " + std::string(word));
    at_ += word.size();
  }

  JsonValue read(int depth) {
    // Bounds the recursion, and so the stack. The outermost value has depth 0, so a value inside
    // 64 containers is still read and one inside 65 is refused.
    if (depth > 64) fail("nested too deep");
    blanks();
    switch (peek()) {
      case '{': return object(depth);
      case '[': return array(depth);
      case '"': return JsonValue{string()};
      case 't': expect("true"); return JsonValue{true};
      case 'f': expect("false"); return JsonValue{false};
      case 'n': expect("null"); return JsonValue{nullptr};
      default: return number();
    }
  }

  JsonValue object(int depth) {
    JsonValue::Object members;
    ++at_;
    blanks();
    if (peek() == '}') {
      ++at_;
      return JsonValue{members};
    }
    for (;;) {
      blanks();
      // This also refuses a trailing comma: after "," a "}" is not a key. In an array, "]" after a
      // comma ends up in number() and fails there.
      if (peek() != '"') fail("expected a key");
      std::string key = string();
      if (members.count(key) > 0) fail("key \"" + key + "\" twice");
      blanks();
      expect(":");
      members[key] = read(depth + 1);
      blanks();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect("}");
      return JsonValue{members};
    }
  }

  JsonValue array(int depth) {
    JsonValue::Array items;
    ++at_;
    blanks();
    if (peek() == ']') {
      ++at_;
      return JsonValue{items};
    }
    for (;;) {
      items.push_back(read(depth + 1));
      blanks();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect("]");
      return JsonValue{items};
    }
  }

  // Writes one code point as one to four bytes, the lead byte telling the length. U+00E9 takes the
  // second branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9. Surrogates must be combined or
  // refused before this call, as string() does.
  void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  char32_t hex4() {
    if (at_ + 4 > text_.size()) fail("short \\u escape");
    char32_t c = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      c <<= 4;
      if (h >= '0' && h <= '9')
        c |= static_cast<char32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        c |= static_cast<char32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        c |= static_cast<char32_t>(h - 'A' + 10);
      else
        fail("bad \\u escape");
    }
    return c;
  }

  std::string string() {
    std::string out;
    ++at_;
    for (;;) {
      if (!more()) fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return out;
      // The byte is unsigned here, so bytes from 0x80 up are not taken for control bytes; they are
      // copied as they stand.
      if (c < 0x20) fail("control byte in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (!more()) fail("unterminated escape");
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t code = hex4();
          if (code >= 0xD800 && code <= 0xDBFF) {
            expect("\\u");
            const char32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            fail("lone surrogate");
          }
          appendUtf8(code, out);
          break;
        }
        default: fail("bad escape");
      }
    }
  }

  JsonValue number() {
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    if (!more() || peek() < '0' || peek() > '9') fail("expected a value");
    // A leading zero stands alone: in "01" the number ends after the 0, and the caller then fails
    // on the 1.
    if (peek() == '0') {
      ++at_;
    } else {
      while (more() && peek() >= '0' && peek() <= '9') ++at_;
    }
    bool integral = true;
    if (peek() == '.') {
      integral = false;
      ++at_;
      if (!more() || peek() < '0' || peek() > '9') fail("digits after '.'");
      while (more() && peek() >= '0' && peek() <= '9') ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      integral = false;
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!more() || peek() < '0' || peek() > '9') fail("digits in the exponent");
      while (more() && peek() >= '0' && peek() <= '9') ++at_;
    }
    // The C conversions need a terminated string, which a view into the text does not promise,
    // hence the copy.
    const std::string literal(text_.substr(start, at_ - start));
    if (integral) {
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
      // make a good number fail. A fraction or exponent makes the value a double, even for 1.0 or
      // 1e3.
      errno = 0;
      const long long n = std::strtoll(literal.c_str(), nullptr, 10);
      if (errno == ERANGE) fail("integer out of range");
      return JsonValue{static_cast<std::int64_t>(n)};
    }
    return JsonValue{std::strtod(literal.c_str(), nullptr)};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

JsonParse parseJson(std::string_view text) {
  // Declared outside the try block so that the handler can still ask where reading stopped.
  Reader reader(text);
  try {
    return {reader.document(), {}};
  } catch (const Failure& failure) {
    return {std::nullopt, "at byte " + std::to_string(reader.at()) + ": " + failure.what()};
  }
}

}  // namespace greltix::test
