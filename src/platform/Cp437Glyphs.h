// SPDX-License-Identifier: MIT
#pragma once
/// The picture that a text screen shows for each byte of code page 437, and
/// how to send it to a terminal: as UTF-8, or as plain ASCII with "?" for
/// every byte outside 0x20-0x7E. The same table, read backwards, gives the
/// byte of each character a user can type.

#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix {

/// The Unicode code point of the glyph of a code page 437 byte. The control
/// bytes show their pictures (0x01 is a smiling face, 0x7F a house); 0x00
/// shows as a blank, as on the screen.
char32_t cp437Glyph(unsigned char byte);

/// The code page 437 byte of a character: ASCII, control characters
/// included, is itself; any other character is the byte whose glyph it is
/// ("\u00E0" is 0x85, "\u263A" is 0x01). nullopt when no byte shows it.
std::optional<unsigned char> cp437ByteOf(char32_t character);

/// Appends the bytes that make a terminal show the glyph of `byte`.
void appendGlyph(unsigned char byte, bool utf8, ByteString& out);

/// Appends the UTF-8 form of a code point (below 0x110000).
void appendUtf8(char32_t codePoint, ByteString& out);

}  // namespace greltix
