// SPDX-License-Identifier: MIT
#pragma once
/// The rows of a texture block below its first, as the scan compares a
/// candidate with them. Each row is read from the library once, the first
/// time a candidate gets that far, in order, so the reads are the ones a
/// scan that reads the rows again for every candidate makes first. The row
/// that turned the last candidate down is compared first: in a level where
/// a block's first rows stand in many places, the same lower row turns one
/// candidate after another down. The order changes only how fast a
/// candidate is told apart, never whether it is.

#include <cstddef>
#include <cstdint>

#include "platform/BinaryFile.h"
#include "platform/Bytes.h"

namespace greltix {

class LowerRows {
 public:
  /// The block's rows 1 to rows - 1, read from the library's file number
  /// (from its current position) as they are needed, width bytes each.
  LowerRows(BinaryFile& files, int fileNumber, int width, int rows);

  /// Row k (1 to rows - 1) of the block, read now if no candidate needed it
  /// before; shorter than the width where the library ends.
  ByteView row(int k) {
    if (k > readRows_) return readUpTo(k);
    return ByteView(read_).substr(static_cast<std::size_t>(k - 1) * width_, width_);
  }
  /// Whether the level bytes at column (1-based) of a level row hold row k.
  /// A row cut short by the end of the library holds nothing.
  bool holds(int k, ByteView levelRow, int column);
  enum class Reading { On, Off };
  enum class Verdict {
    Holds,       ///< every lower row is there
    TurnedDown,  ///< a lower row is not
    Unread,      ///< with Reading::Off: a row to compare has not been read yet
  };
  /// Whether the rows below a candidate hold the block's lower rows:
  /// `below` is the level's rows under the candidate's row, whole, one
  /// after another (rows - 1 of them), and column the candidate's (1-based).
  /// With Reading::Off nothing is read: where a row not read yet would be
  /// compared, the verdict is Unread.
  Verdict compare(const char* below, int column, Reading reading);
  /// The row that turned a candidate down, for the next to be compared with first.
  void turnedDown(int k) { lastTurnedDown_ = k; }

 private:
  ByteView readUpTo(int k);

  BinaryFile& files_;
  int fileNumber_;
  std::size_t width_;
  int rows_;
  ByteString read_;  // rows 1 to readRows_, width bytes each (the last one shorter if cut_)
  int readRows_ = 0;
  bool cut_ = false;  // the last row read came up short: no row after it is read
  int lastTurnedDown_ = 0;
};

}  // namespace greltix
