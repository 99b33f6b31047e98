// SPDX-License-Identifier: MIT
#pragma once
/// A rectangle of pixels on one texture page: from column x and row y,
/// width wide and height high (both may be 0 for a record that covers no
/// pixel).

#include <cstdint>

namespace greltix {

struct Tr1PageArea {
  std::int64_t page = 0;
  int x = 0, y = 0, width = 0, height = 0;

  bool holds(std::int64_t onPage, int column, int row) const {
    return onPage == page && column >= x && column < x + width && row >= y && row < y + height;
  }
  friend bool operator==(const Tr1PageArea&, const Tr1PageArea&) = default;
};

}  // namespace greltix
