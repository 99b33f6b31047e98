// SPDX-License-Identifier: MIT
#pragma once
/// Names at the boundary of a host whose names are UTF-16 (Windows).
///
/// The system's names are bytes of code page 437, and a byte's character is
/// the glyph it shows on the screen (cp437Glyph): what the user sees is what
/// the host is asked for. A character that code page cannot hold becomes
/// kUnheldCharacter, a control byte that the name rules refuse, so such a
/// name ends with "bad file name" and never reaches another file.
///
/// The host's own spellings (the current directory, directory entries) are
/// carried through the system as WTF-8: UTF-8, with a lone surrogate kept as
/// its own three bytes, so that every UTF-16 name comes back unchanged.

#include <string>
#include <string_view>

#include "platform/Bytes.h"

namespace greltix {

/// ASCII's "substitute" character.
inline constexpr char kUnheldCharacter = '\x1A';

/// One byte per character; a surrogate pair is one character.
ByteString cp437FromUtf16(std::u16string_view text);
std::u16string utf16FromCp437(ByteView bytes);

ByteString wtf8FromUtf16(std::u16string_view text);
/// Each byte that begins no character (overlong, beyond Unicode, cut off)
/// becomes U+FFFD.
std::u16string utf16FromWtf8(ByteView bytes);

}  // namespace greltix
