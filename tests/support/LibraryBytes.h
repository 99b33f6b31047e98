// SPDX-License-Identifier: MIT
#pragma once
// Builds patch library bytes for tests: entries as the lookup expects them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

/// ">" + name blank-padded (or cut) to 12 bytes + "<" + the length field, little-endian.
inline ByteString entryHead(ByteView name, std::int32_t length) {
  ByteString head = ">";
  head += name.substr(0, 12);
  head.resize(13, ' ');
  head += '<';
  for (int i = 0; i < 4; ++i) head += static_cast<char>((static_cast<std::uint32_t>(length) >> (8 * i)) & 0xFF);
  return head;
}

inline ByteString int16Bytes(std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

/// A texture entry: header 8*w (or the raw first header value), h, then the rows.
inline ByteString textureEntry(ByteView name, const std::vector<ByteString>& rows) {
  const auto width = rows.empty() ? 0 : rows.front().size();
  ByteString data =
      int16Bytes(static_cast<std::int16_t>(8 * width)) + int16Bytes(static_cast<std::int16_t>(rows.size()));
  for (const ByteString& row : rows) data += row;
  return entryHead(name, static_cast<std::int32_t>(data.size())) + data;
}

/// A texture entry with the header values given as they are stored.
inline ByteString rawTextureEntry(ByteView name, std::int16_t header1, std::int16_t header2, ByteView rows) {
  ByteString data = int16Bytes(header1) + int16Bytes(header2) + ByteString(rows);
  return entryHead(name, static_cast<std::int32_t>(data.size())) + data;
}

/// A colour entry whose length field is the number of data bytes.
inline ByteString colourEntry(ByteView name, ByteView data) {
  return entryHead(name, static_cast<std::int32_t>(data.size())) + ByteString(data);
}

}  // namespace greltix::test
