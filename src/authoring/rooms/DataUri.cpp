// SPDX-License-Identifier: MIT
#include "authoring/rooms/DataUri.h"

#include <cstdint>

namespace greltix::authoring {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string dataUri(std::string_view mediaType, ByteView bytes) {
  const std::string head = "data:" + std::string(mediaType) + ";base64,";
  std::string out(head.size() + (bytes.size() + 2) / 3 * 4, '=');
  out.replace(0, head.size(), head);
  std::size_t to = head.size();
  const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[i])}; };
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t group = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
    for (const int shift : {18, 12, 6, 0}) out[to++] = kAlphabet[(group >> shift) & 0x3F];
  }
  // The last one or two bytes, padded with '=' to four characters.
  const std::size_t left = bytes.size() - at;
  if (left > 0) {
    const std::uint32_t group = byte(at) << 16 | (left == 2 ? byte(at + 1) << 8 : 0);
    out[to++] = kAlphabet[(group >> 18) & 0x3F];
    out[to++] = kAlphabet[(group >> 12) & 0x3F];
    if (left == 2) out[to] = kAlphabet[(group >> 6) & 0x3F];
  }
  return out;
}

}  // namespace greltix::authoring
