#pragma once
/// The two header values at the start of a texture entry's data, read as the
/// texture patch reads them: signed 16-bit little-endian each, the first being
/// 8 times the row length (divided with truncation toward zero), the second
/// the row count. A value cut short by the end of the library ends the run
/// with failure 5.

#include <cstdint>

#include "platform/BinaryFile.h"

namespace greltix {

struct TextureHeader {
  std::int16_t first = 0;   ///< 8 times the row length, as stored
  std::int16_t second = 0;  ///< the row count, as stored

  int width() const { return first / 8; }
  int rows() const { return second; }
  /// Whether a patch takes the two headers as agreeing: same row length and row count.
  bool sameShape(const TextureHeader& other) const {
    return width() == other.width() && rows() == other.rows();
  }
};

/// Reads both values from the current position of the file.
TextureHeader readTextureHeader(BinaryFile& files, int number);

}  // namespace greltix
