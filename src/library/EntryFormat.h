// SPDX-License-Identifier: MIT
#pragma once
/// The layout of a patch library entry, the one place that spells it:
/// ">" + the name blank-padded (or cut) to 12 bytes + "<" (the 14-byte tag),
/// a signed 32-bit little-endian length field, then the entry data. A length
/// field of 0, and only 0, means the entry is absent. Texture data begin with
/// two signed 16-bit little-endian header values (8 times the row length, the
/// row count), then the rows; a colour entry's count is the lower 16 bits of
/// its length field, read as a signed number. The lookup scans the library
/// in windows of 100 bytes stepped by 80.
///
/// Encoders here build entries for every writer of libraries (the companion
/// tool, the sample and benchmark generators); decoders read them from bytes
/// without failing, for the tools that inspect a library.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix::entryformat {

inline constexpr char kTagOpen = '>';
inline constexpr char kTagClose = '<';
inline constexpr std::size_t kNameBytes = 12;
inline constexpr std::size_t kTagBytes = 1 + kNameBytes + 1;
inline constexpr std::size_t kLengthFieldBytes = 4;
/// The tag and the length field: the data begin this many bytes after the tag's ">".
inline constexpr std::size_t kHeadBytes = kTagBytes + kLengthFieldBytes;
inline constexpr int kTextureHeaderBytes = 4;

/// The lookup's windows: 100 bytes, stepped by 80, so neighbouring windows
/// overlap by 20 bytes and every 14-byte tag lies wholly inside one of them.
inline constexpr int kLookupWindow = 100;
inline constexpr int kLookupStep = 80;
static_assert(kLookupWindow - kLookupStep >= static_cast<int>(kTagBytes));

/// Whether a length field, as the lookup returns it, names an entry that is there.
constexpr bool present(std::int32_t lengthField) { return lengthField != 0; }

/// The colour patch's count: the lower 16 bits of the `.org` length field, signed.
constexpr std::int16_t colourCount(std::int32_t lengthField) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(lengthField) & 0xFFFFu);
}

/// The two header values of a texture entry, as stored.
struct TextureHeader {
  std::int16_t first = 0;   ///< 8 times the row length
  std::int16_t second = 0;  ///< the row count

  /// The row length: the first value divided by 8, truncated toward zero.
  constexpr int width() const { return first / 8; }
  constexpr int rows() const { return second; }
  /// Whether a patch takes two headers as agreeing: same row length and row count.
  constexpr bool sameShape(const TextureHeader& other) const {
    return width() == other.width() && rows() == other.rows();
  }
  /// The first header value that stores a row length.
  static constexpr std::int16_t firstValueFor(int width) { return static_cast<std::int16_t>(8 * width); }

  friend bool operator==(const TextureHeader&, const TextureHeader&) = default;
};

/// The tag of a name as the lookup compares it: 14 bytes, a to z upper-cased.
ByteString lookupTag(ByteView name);
/// The tag as a library stores it: the name as given, cut or padded to 12 bytes.
ByteString storedTag(ByteView name);

/// The tag and a length field.
ByteString encodeHead(ByteView name, std::int32_t lengthField);
/// A texture entry of rows of `width` bytes: the header (8 x width, height),
/// then `rows` as given; the length field counts the data bytes.
ByteString encodeTextureEntry(ByteView name, int width, int height, ByteView rows);
/// A texture entry whose header values are given as they are to be stored.
ByteString encodeTextureEntry(ByteView name, TextureHeader header, ByteView rows);
/// The data of a texture entry alone: the header values, then the rows.
ByteString encodeTextureData(TextureHeader header, ByteView rows);
/// A colour entry: the length field is the number of data bytes.
ByteString encodeColourEntry(ByteView name, ByteView data);

/// The signed little-endian values at the start of bytes; nullopt when they are not all there.
std::optional<std::int16_t> decodeInt16(ByteView bytes);
/// A length field cut short counts its missing high bytes as 0, as the lookup reads it.
std::int32_t decodeLengthField(ByteView bytes);
/// The header at the start of a texture entry's data; nullopt when fewer than 4 bytes remain.
std::optional<TextureHeader> decodeTextureHeader(ByteView data);

}  // namespace greltix::entryformat
