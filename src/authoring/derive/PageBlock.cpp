// SPDX-License-Identifier: MIT
#include "authoring/derive/PageBlock.h"

#include <algorithm>

namespace greltix::authoring {

// Finds the smallest rectangle around two blocks, and copies a block's bytes out of a level, plain
// or overlaid, into one string with its rows end to end.
PageBlock PageBlock::joinedWith(const PageBlock& other) const {
  const std::int64_t top = std::min(row, other.row), left = std::min(column, other.column);
  return {top, left, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

ByteString PageBlock::bytesOf(ByteView level) const {
  ByteString bytes;
  for (std::int64_t k = 0; k < height; ++k) {
    // Position is 1-based, the offset 0-based: row 2, column 5, k = 1 gives 526 - 1 + 256 = 781.
    const auto at = static_cast<std::size_t>(position() - 1 + std::int64_t{levelformat::kRowBytes} * k);
    if (at >= level.size()) break;
    bytes += level.substr(at, static_cast<std::size_t>(width));
  }
  return bytes;
}

ByteString PageBlock::bytesOf(const OverlayFile& level) const {
  ByteString bytes;
  for (std::int64_t k = 0; k < height; ++k) {
    const std::int64_t at = position() - 1 + std::int64_t{levelformat::kRowBytes} * k;
    // Later rows start further on still, so the first one past the end finishes the copy, leaving
    // fewer than area() bytes.
    if (at >= level.size()) break;
    bytes += level.bytes(at, width);
  }
  return bytes;
}

}  // namespace greltix::authoring
