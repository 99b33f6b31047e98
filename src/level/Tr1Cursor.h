// SPDX-License-Identifier: MIT
#pragma once
/// Reads the records of one part of a level file in order, never beyond
/// the part's end: a read that does not fit gives nothing and leaves the
/// cursor where it was. Positions are 0-based offsets into the file.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/Bytes.h"
#include "platform/LittleEndian.h"

namespace greltix {

class Tr1Cursor {
 public:
  /// The part [begin, end) of the file, cut to the file.
  Tr1Cursor(ByteView file, std::int64_t begin, std::int64_t end)
      : file_(file),
        offset_(std::max<std::int64_t>(begin, 0)),
        end_(std::min<std::int64_t>(end, static_cast<std::int64_t>(file.size()))) {}

  std::int64_t offset() const { return offset_; }
  std::int64_t left() const { return std::max<std::int64_t>(end_ - offset_, 0); }

  /// An unsigned little-endian number of 1 to 4 bytes.
  std::optional<std::uint32_t> number(int width) {
    if (width > left()) return std::nullopt;
    const auto value = littleEndianAt(file_, offset_, width);
    if (value) offset_ += width;
    return value;
  }
  std::optional<std::int16_t> signed16() {
    const auto value = number(2);
    if (!value) return std::nullopt;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*value));
  }
  std::optional<std::int32_t> signed32() {
    const auto value = number(4);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
  }
  /// Passes over `bytes` bytes; false, and the cursor unmoved, when they do not fit or are negative.
  bool skip(std::int64_t bytes) {
    if (bytes < 0 || bytes > left()) return false;
    offset_ += bytes;
    return true;
  }

 private:
  ByteView file_;
  std::int64_t offset_;
  std::int64_t end_;
};

}  // namespace greltix
