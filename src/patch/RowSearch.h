// SPDX-License-Identifier: MIT
#pragma once
/// The first row of a texture block, made ready to be looked for in many
/// level rows: find gives what findInRow gives for the same row, pattern,
/// width and start, and is much faster where the rows hold the pattern's
/// bytes often (real pages are full of repeated indices). Two bytes of the
/// pattern are compared at 16 places at once, the two the pattern itself
/// holds least often, and only a place where both are there is compared
/// whole.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Bytes.h"

// 32 places at once where the processor has 32-byte vectors (asked at run
// time), 16 on every other x86-64 processor.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRELTIX_WIDE_PROBES 1
#endif

namespace greltix {

class RowSearch {
 public:
  /// How many places are probed at once: as many as the processor's
  /// widest vectors hold (asked at run time), 16, or one at a time. Every
  /// choice finds the same; tests hold each to that.
  enum class Vectors { Widest, Sixteen, None };

  /// The pattern is copied; width is the block's width (the pattern is
  /// shorter only where the library ended).
  RowSearch(ByteView pattern, int width, Vectors vectors = Vectors::Widest);

  /// First column (1-based) at or after start at which the pattern occurs
  /// wholly in row, or 0; see findInRow.
  int find(ByteView row, int start) const;
  /// find(row, column + 1), where the pattern is known to occur at column:
  /// the next place it can occur is a period of the pattern further on,
  /// and there only the bytes past the known ones need comparing (a row of
  /// one repeated byte is found again at the next column by one byte).
  int findAfter(ByteView row, int column) const;

  /// The first of `count` whole rows (256 bytes each, one after another) in
  /// which the pattern occurs, and the column: as find(row, 1) on each row
  /// in turn, searched in one sweep. {count, 0} when it occurs in none.
  struct Place {
    std::size_t row;
    int column;
  };
  Place findInRows(const char* rows, std::size_t count) const;

 private:
  int findFrom(const char* row, std::size_t size, std::size_t from) const;

  ByteString pattern_;
  int width_;
  std::size_t probeA_ = 0;
  std::size_t probeB_ = 0;
  std::size_t period_ = 0;       // the pattern's smallest period (its length when it has none shorter)
  std::size_t vectorBytes_ = 1;  // the places probed at once: 32, 16 or 1
  // For the sweep over whole rows: of each 32 places of a row, those where
  // the pattern fits in the row.
  std::array<std::uint32_t, 8> fitting_{};
};

}  // namespace greltix
