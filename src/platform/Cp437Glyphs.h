#pragma once
/// The picture that a text screen shows for each byte of code page 437, and
/// how to send it to a terminal: as UTF-8, or as plain ASCII with "?" for
/// every byte outside 0x20-0x7E.

#include <cstdint>

#include "platform/Bytes.h"

namespace greltix {

/// The Unicode code point of the glyph of a code page 437 byte. The control
/// bytes show their pictures (0x01 is a smiling face, 0x7F a house); 0x00
/// shows as a blank, as on the screen.
char32_t cp437Glyph(unsigned char byte);

/// Appends the bytes that make a terminal show the glyph of `byte`.
void appendGlyph(unsigned char byte, bool utf8, ByteString& out);

/// Appends the UTF-8 form of a code point (below 0x110000).
void appendUtf8(char32_t codePoint, ByteString& out);

}  // namespace greltix
