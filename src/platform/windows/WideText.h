// SPDX-License-Identifier: MIT
#pragma once
/// Windows' wide strings are UTF-16 in wchar_t; the portable conversions
/// (Utf16Text) take char16_t. These copy between the two, and between the
/// wide strings and the system's forms of names.

#include <string>
#include <string_view>

#include "platform/Bytes.h"
#include "platform/Utf16Text.h"

namespace greltix {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t is a UTF-16 unit");

inline std::u16string utf16Of(std::wstring_view wide) { return std::u16string(wide.begin(), wide.end()); }

inline std::wstring wideOf(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

/// A host spelling (WTF-8) as the wide functions take it, and back.
inline std::wstring wideOfHost(ByteView spelling) { return wideOf(utf16FromWtf8(spelling)); }
inline ByteString hostOfWide(std::wstring_view wide) { return wtf8FromUtf16(utf16Of(wide)); }

/// What DOS would have handed over for a text the user typed: code page 437.
inline ByteString cp437OfWide(std::wstring_view wide) { return cp437FromUtf16(utf16Of(wide)); }

}  // namespace greltix
