// SPDX-License-Identifier: MIT
#include "authoring/rooms/DataUri.h"

#include <cstdint>

namespace greltix::authoring {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// `head` followed by the bytes in base 64.
std::string encoded(std::string_view head, ByteView bytes) {
  std::string out(head.size() + (bytes.size() + 2) / 3 * 4, '=');
  out.replace(0, head.size(), head);
  // Through plain pointers: a scene's buffer runs to megabytes.
  char* to = out.data() + head.size();
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = from + bytes.size();
  for (; end - from >= 3; from += 3) {
    const std::uint32_t group = std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
    *to++ = kAlphabet[(group >> 18) & 0x3F];
    *to++ = kAlphabet[(group >> 12) & 0x3F];
    *to++ = kAlphabet[(group >> 6) & 0x3F];
    *to++ = kAlphabet[group & 0x3F];
  }
  // The last one or two bytes, padded with '=' to four characters.
  const auto left = end - from;
  if (left > 0) {
    const std::uint32_t group = std::uint32_t{from[0]} << 16 | (left == 2 ? std::uint32_t{from[1]} << 8 : 0);
    *to++ = kAlphabet[(group >> 18) & 0x3F];
    *to++ = kAlphabet[(group >> 12) & 0x3F];
    if (left == 2) *to = kAlphabet[(group >> 6) & 0x3F];
  }
  return out;
}

}  // namespace

std::string base64(ByteView bytes) { return encoded({}, bytes); }

std::string dataUri(std::string_view mediaType, ByteView bytes) {
  return encoded("data:" + std::string(mediaType) + ";base64,", bytes);
}

}  // namespace greltix::authoring
