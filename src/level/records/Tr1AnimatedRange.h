// SPDX-License-Identifier: MIT
#pragma once
/// A range of animated textures: object textures the game shows in turn on
/// every face that names one of them.

#include <cstdint>
#include <vector>

namespace greltix {

struct Tr1AnimatedRange {
  std::int64_t position = 0;  ///< 1-based, of the word that holds its length
  std::vector<std::uint16_t> textures;
};

}  // namespace greltix
