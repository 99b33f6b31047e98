// SPDX-License-Identifier: MIT
#pragma once
/// A rectangle of the texture pages as greltix's texture patch sees them:
/// rows of 256 bytes from position 9, counted from 0 across the pages (row
/// 256 is row 0 of page 1), columns 0 to 255. A block's rows never cross
/// from one level row into the next, so any such rectangle is one texture
/// entry's place.

#include <cstdint>

#include "patch/LevelFormat.h"
#include "platform/Bytes.h"
#include "platform/OverlayFile.h"

namespace greltix::authoring {

struct PageBlock {
  std::int64_t row = 0, column = 0, width = 0, height = 0;

  /// The 1-based position of its first byte.
  std::int64_t position() const {
    return levelformat::kFirstRowPosition + std::int64_t{levelformat::kRowBytes} * row + column;
  }
  std::int64_t area() const { return width * height; }
  std::int64_t right() const { return column + width; }  ///< one past its last column
  std::int64_t bottom() const { return row + height; }   ///< one past its last row
  bool overlaps(const PageBlock& other) const {
    return column < other.right() && other.column < right() && row < other.bottom() && other.row < bottom();
  }
  /// The smallest block that holds both.
  PageBlock joinedWith(const PageBlock& other) const;
  /// Its bytes in a level, row by row; rows the level does not hold whole are cut short.
  ByteString bytesOf(ByteView level) const;
  ByteString bytesOf(const OverlayFile& level) const;
  friend bool operator==(const PageBlock&, const PageBlock&) = default;
};

}  // namespace greltix::authoring
