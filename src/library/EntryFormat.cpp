// SPDX-License-Identifier: MIT
#include "library/EntryFormat.h"

#include <algorithm>

#include "platform/LittleEndian.h"

namespace greltix::entryformat {

namespace {

// Turns names, header values and data into library entry bytes, and reads such bytes back. The
// entry encoders all put encodeHead's tag and length field before the data, and numbers go out low
// byte first through one helper. The decoders report short input in their result instead of
// raising a failure.
void appendLittleEndian(ByteString& out, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

}  // namespace

ByteString storedTag(ByteView name) {
  ByteString tag(1, kTagOpen);
  tag += name.substr(0, kNameBytes);
  // The name is already cut to 12 bytes, so this only pads: "AB" gains ten blanks, an empty name
  // twelve.
  tag.resize(1 + kNameBytes, ' ');
  tag += kTagClose;
  return tag;
}

ByteString lookupTag(ByteView name) { return foldLetters(storedTag(name)); }

ByteString encodeHead(ByteView name, std::int32_t lengthField) {
  ByteString head = storedTag(name);
  appendLittleEndian(head, static_cast<std::uint32_t>(lengthField), kLengthFieldBytes);
  return head;
}

ByteString encodeTextureData(TextureHeader header, ByteView rows) {
  ByteString data;
  appendLittleEndian(data, static_cast<std::uint16_t>(header.first), 2);
  appendLittleEndian(data, static_cast<std::uint16_t>(header.second), 2);
  data += rows;
  return data;
}

ByteString encodeTextureEntry(ByteView name, TextureHeader header, ByteView rows) {
  const ByteString data = encodeTextureData(header, rows);
  return encodeHead(name, static_cast<std::int32_t>(data.size())) + data;
}

ByteString encodeTextureEntry(ByteView name, int width, int height, ByteView rows) {
  // Width 64 is stored as 512; widths must stay below 4096, as 8 x 4096 exceeds a signed 16-bit
  // value.
  return encodeTextureEntry(name, TextureHeader{TextureHeader::firstValueFor(width), static_cast<std::int16_t>(height)},
                            rows);
}

ByteString encodeColourEntry(ByteView name, ByteView data) {
  return encodeHead(name, static_cast<std::int32_t>(data.size())) + ByteString(data);
}

std::optional<std::int16_t> decodeInt16(ByteView bytes) { return signed16At(bytes, 0); }

std::int32_t decodeLengthField(ByteView bytes) {
  std::uint32_t value = 0;
  // Runs from the highest byte present down to the lowest: 2C 01 alone gives 300. Bytes after the
  // fourth are ignored.
  for (std::size_t i = std::min(bytes.size(), kLengthFieldBytes); i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return static_cast<std::int32_t>(value);
}

std::optional<TextureHeader> decodeTextureHeader(ByteView data) {
  const auto first = decodeInt16(data);
  // The clamp keeps the start within data, since substr throws beyond its end.
  const auto second = decodeInt16(data.substr(std::min<std::size_t>(2, data.size())));
  if (!first || !second) return std::nullopt;
  return TextureHeader{*first, *second};
}

}  // namespace greltix::entryformat
