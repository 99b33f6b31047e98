// SPDX-License-Identifier: MIT
#pragma once
// Byte strings: level data, library entries, names and the system's texts
// (code page 437) are plain 8-bit bytes, never text in the host's encoding.

#include <string>
#include <string_view>

namespace greltix {

/// An owned byte string of 0 to 32,767 bytes.
using ByteString = std::string;
/// A borrowed byte string.
using ByteView = std::string_view;

/// Maps the bytes a to z onto A to Z and leaves every other byte alone.
constexpr char foldLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

inline ByteString foldLetters(ByteView text) {
  ByteString out(text);
  for (char& c : out) c = foldLetter(c);
  return out;
}

}  // namespace greltix
