// SPDX-License-Identifier: MIT
#pragma once
/// Whether a text is printed on the rest of the current line: it fits when
/// its length is at most the cells left (columns - column + 1), and a text
/// of 256 bytes or more never fits. A text that does not fit, with the
/// column not at 1, is preceded by a line end.

#include <cstddef>

namespace greltix {

inline constexpr std::size_t kNeverFits = 256;

constexpr bool textFits(std::size_t length, int column, int columns) {
  if (length >= kNeverFits) return false;
  // Signed: past the right edge (redirected output) nothing is left, not even 0.
  return static_cast<long>(length) <= static_cast<long>(columns) - column + 1;
}

}  // namespace greltix
