// SPDX-License-Identifier: MIT
#pragma once
/// 32-bit values as bytes little-endian, whatever the host: the byte order
/// of glTF's buffers and of the typed arrays the studio's page reads.
/// Written four bytes at a time, into a string made to its size or onto
/// its end, as a scene's arrays run to megabytes.

#include <bit>
#include <cstdint>

#include "platform/Bytes.h"

namespace greltix::authoring {

/// The value into the four bytes from `at`.
inline void putLittleEndian(char* at, std::uint32_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>((value >> 8) & 0xFF);
  at[2] = static_cast<char>((value >> 16) & 0xFF);
  at[3] = static_cast<char>((value >> 24) & 0xFF);
}

inline void appendLittleEndian(ByteString& bytes, std::uint32_t value) {
  char four[4];
  putLittleEndian(four, value);
  bytes.append(four, 4);
}

inline void appendLittleEndian(ByteString& bytes, float value) {
  appendLittleEndian(bytes, std::bit_cast<std::uint32_t>(value));
}

}  // namespace greltix::authoring
