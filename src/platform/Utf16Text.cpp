// SPDX-License-Identifier: MIT
#include "platform/Utf16Text.h"

#include "platform/Cp437Glyphs.h"

namespace greltix {

namespace {

// Converts between UTF-16 and the two byte forms, code page 437 and WTF-8. Both conversions from
// UTF-16 go through forEachCodePoint, which joins surrogate pairs before a character is mapped or
// encoded; the way back from WTF-8 decodes and checks each sequence, then splits large code points
// again with appendUtf16. Bad input never stops a conversion: a substitute goes out and the loop
// carries on.
constexpr char16_t kReplacement = 0xFFFD;

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls each(code point) for every character of text; a surrogate pair is
// one code point above 0xFFFF, a lone surrogate stands for itself.
template <typename Each>
void forEachCodePoint(std::u16string_view text, Each each) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      each(0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else {
      each(unit);
    }
  }
}

void appendUtf16(char32_t codePoint, std::u16string& out) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
  } else {
    // The inverse of the joining above: 0x1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D
    // and lower ten bits 0x200 give DE00.
    const char32_t above = codePoint - 0x10000;
    out += static_cast<char16_t>(0xD800 + (above >> 10));
    out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
  }
}

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

ByteString cp437FromUtf16(std::u16string_view text) {
  ByteString out;
  out.reserve(text.size());
  forEachCodePoint(text, [&out](char32_t codePoint) {
    const auto byte = cp437ByteOf(codePoint);
    out += byte ? static_cast<char>(*byte) : kUnheldCharacter;
  });
  return out;
}

std::u16string utf16FromCp437(ByteView bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) out += static_cast<char16_t>(cp437Glyph(static_cast<unsigned char>(byte)));
  return out;
}

ByteString wtf8FromUtf16(std::u16string_view text) {
  ByteString out;
  out.reserve(text.size());
  forEachCodePoint(text, [&out](char32_t codePoint) { appendUtf8(codePoint, out); });
  return out;
}

std::u16string utf16FromWtf8(ByteView bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      length = 1;
      codePoint = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1Fu;
      smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0Fu;
      smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07u;
      smallest = 0x10000;
    }
    // A length of 0 means the byte can't lead a sequence; the size test comes before the loop so
    // that a cut-off sequence is not read past the end.
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = isContinuation(next);
      // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Overlong forms and code points beyond Unicode are no character.
    if (valid && (codePoint < smallest || codePoint > 0x10FFFF)) valid = false;
    if (!valid) {
      out += kReplacement;
      // Only one byte is skipped, so the bytes after a bad lead are tried afresh: E0 80 80 gives
      // three replacements.
      ++i;
      continue;
    }
    // Surrogate values pass the checks on purpose: ED A0 80 comes back as the lone unit D800.
    appendUtf16(codePoint, out);
    i += length;
  }
  return out;
}

}  // namespace greltix
