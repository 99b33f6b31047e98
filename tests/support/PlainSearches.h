// SPDX-License-Identifier: MIT
#pragma once
/// The library lookup and the texture block search written out plainly,
/// sharing nothing with the program's own code, for tests that hold whole
/// files (the bundled sample, a level after a run) against what the program
/// must find in them. Level rows are the 256-byte rows from offset 8 on.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

/// The signed 16-bit and 32-bit little-endian values at a 0-based offset;
/// the bytes must be there.
inline std::int16_t int16At(ByteView bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                              static_cast<unsigned char>(bytes[at + 1]) << 8));
}

inline std::int32_t int32At(ByteView bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return static_cast<std::int32_t>(value);
}

/// An entry as the lookup finds it: its length field and every byte after it.
struct PlainEntry {
  std::int32_t length = 0;
  ByteView data;
};

/// The first tag in the library that matches the name (cut to 12 bytes),
/// letters a to z matched in either case; nullopt when there is none, or no
/// whole length field after it.
inline std::optional<PlainEntry> plainEntry(ByteView library, ByteView name) {
  const auto upper = [](ByteView text) {
    ByteString out(text);
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  };
  ByteString tag = ">";
  tag += upper(name.substr(0, 12));
  tag.resize(13, ' ');
  tag += '<';
  const std::size_t at = upper(library).find(tag);
  if (at == ByteString::npos || at + 18 > library.size()) return std::nullopt;
  return PlainEntry{int32At(library, at + 14), library.substr(at + 18)};
}

/// The block of a texture entry: width x height bytes, row after row.
struct TextureBlock {
  std::size_t width = 0;
  std::size_t height = 0;
  ByteView rows;
};

/// A texture entry's block (a header of 8 x width and height as 16-bit
/// values, then the rows); nullopt when the entry is missing or empty, its
/// header gives no rows, or it holds fewer row bytes than the header gives.
inline std::optional<TextureBlock> textureBlock(ByteView library, ByteView name) {
  const auto entry = plainEntry(library, name);
  if (!entry || entry->length == 0 || entry->data.size() < 4) return std::nullopt;
  const int width = int16At(entry->data, 0) / 8;
  const int height = int16At(entry->data, 2);
  if (width <= 0 || height <= 0) return std::nullopt;
  TextureBlock block{static_cast<std::size_t>(width), static_cast<std::size_t>(height), {}};
  if (entry->data.size() < 4 + block.width * block.height) return std::nullopt;
  block.rows = entry->data.substr(4, block.width * block.height);
  return block;
}

/// The 0-based offsets where the block's first row stands inside a level row.
inline std::vector<std::size_t> firstRowOccurrences(ByteView level, const TextureBlock& block) {
  std::vector<std::size_t> found;
  const ByteView first = block.rows.substr(0, block.width);
  for (std::size_t rowStart = 8; rowStart < level.size(); rowStart += 256) {
    const ByteView row = level.substr(rowStart, 256);
    for (std::size_t column = row.find(first); column != ByteView::npos; column = row.find(first, column + 1)) {
      found.push_back(rowStart + column);
    }
  }
  return found;
}

/// The 0-based offsets where the whole block stands: its first row, and each
/// row below at the same column of the next level row.
inline std::vector<std::size_t> blockOccurrences(ByteView level, const TextureBlock& block) {
  std::vector<std::size_t> found;
  for (const std::size_t start : firstRowOccurrences(level, block)) {
    bool match = true;
    for (std::size_t k = 1; match && k < block.height; ++k) {
      const std::size_t at = start + 256 * k;
      match = at + block.width <= level.size() &&
              level.substr(at, block.width) == block.rows.substr(k * block.width, block.width);
    }
    if (match) found.push_back(start);
  }
  return found;
}

}  // namespace greltix::test
