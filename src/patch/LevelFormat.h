// SPDX-License-Identifier: MIT
#pragma once
/// How the patches see a level file, the one place that spells it. From
/// byte offset 8 (position 9) on, the file is rows of 256 bytes, the last one
/// possibly shorter; in a game level the texture pages of 256 x 256 bytes
/// (65,536) follow the first 8 bytes, whose second 32-bit value counts them.
/// The colour patch searches the whole file in windows of 1000 bytes stepped
/// by 800. Positions are 1-based, as the program counts them.

#include <cstdint>

namespace greltix::levelformat {

/// The version word and the page count come before the first row.
inline constexpr std::int64_t kHeaderBytes = 8;
inline constexpr std::int32_t kFirstRowPosition = kHeaderBytes + 1;
inline constexpr int kRowBytes = 256;
inline constexpr int kPageRows = 256;
inline constexpr std::int64_t kPageBytes = std::int64_t{kRowBytes} * kPageRows;
/// The 0-based offset of the 32-bit little-endian texture page count.
inline constexpr std::int64_t kPageCountOffset = 4;

/// The colour patch's windows: 1000 bytes stepped by 800, overlapping by 200,
/// so a run of up to 201 bytes always lies wholly inside one of them.
inline constexpr int kColourWindow = 1000;
inline constexpr int kColourStep = 800;
inline constexpr int kColourAlwaysFound = kColourWindow - kColourStep + 1;

/// A place on the texture pages: page, column (x) and row (y) count from 0.
struct PagePlace {
  std::int64_t page = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const PagePlace&, const PagePlace&) = default;
};

/// The position of pixel (x, y) of a texture page.
constexpr std::int64_t pixelPosition(const PagePlace& place) {
  return kFirstRowPosition + kPageBytes * place.page + std::int64_t{kRowBytes} * place.y + place.x;
}

/// The page place of a position from kFirstRowPosition on.
constexpr PagePlace pagePlace(std::int64_t position) {
  const std::int64_t offset = position - kFirstRowPosition;
  return {offset / kPageBytes, offset % kRowBytes, offset % kPageBytes / kRowBytes};
}

}  // namespace greltix::levelformat
