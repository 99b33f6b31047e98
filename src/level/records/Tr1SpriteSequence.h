// SPDX-License-Identifier: MIT
#pragma once
/// A sprite sequence: an object shown as sprite textures, first to first +
/// count - 1. The level holds the count negated.

#include <cstdint>

namespace greltix {

struct Tr1SpriteSequence {
  std::int64_t position = 0;  ///< 1-based, of the record's first byte
  std::int32_t object = 0;
  std::int16_t negativeCount = 0;
  std::int16_t first = 0;

  std::int64_t count() const { return -std::int64_t{negativeCount}; }
};

}  // namespace greltix
