// SPDX-License-Identifier: MIT
#include "patch/LowerRows.h"

#include "patch/LevelFormat.h"
#include "patch/SameBytes.h"

namespace greltix {

LowerRows::LowerRows(BinaryFile& files, int fileNumber, int width, int rows)
    : files_(files), fileNumber_(fileNumber), width_(static_cast<std::size_t>(width)), rows_(rows) {}

ByteView LowerRows::readUpTo(int k) {
  while (readRows_ < k && !cut_) {
    const ByteView next = files_.viewBytes(fileNumber_, static_cast<int>(width_));
    read_ += next;
    ++readRows_;
    cut_ = next.size() < width_;
  }
  // A row past a cut is empty: it never matches, as the cut row itself.
  if (k > readRows_) return {};
  return ByteView(read_).substr(static_cast<std::size_t>(k - 1) * width_, width_);
}

bool LowerRows::holds(int k, ByteView levelRow, int column) {
  const ByteView pattern = row(k);
  if (pattern.size() < width_) return false;
  // An empty row is everywhere, even past the level's end.
  if (width_ == 0) return true;
  const auto offset = static_cast<std::size_t>(column - 1);
  if (offset >= levelRow.size() || levelRow.size() - offset < width_) return false;
  return sameBytes(levelRow.data() + offset, pattern.data(), width_);
}

LowerRows::Verdict LowerRows::compare(const char* below, int column, Reading reading) {
  const auto offset = static_cast<std::size_t>(column - 1);
  const auto holdsAt = [&](int k) {
    const ByteView pattern = row(k);
    if (pattern.size() < width_) return false;
    const char* level = below + static_cast<std::size_t>(k - 1) * levelformat::kRowBytes + offset;
    return sameBytes(level, pattern.data(), width_);
  };
  // The row that turned the last candidate down has been read: comparing
  // it first reads nothing that the rows in order would not.
  if (lastTurnedDown_ > 0 && !holdsAt(lastTurnedDown_)) return Verdict::TurnedDown;
  for (int k = 1; k < rows_; ++k) {
    if (k == lastTurnedDown_) continue;
    if (k > readRows_ && !cut_ && reading == Reading::Off) return Verdict::Unread;
    if (!holdsAt(k)) {
      lastTurnedDown_ = k;
      return Verdict::TurnedDown;
    }
  }
  return Verdict::Holds;
}

}  // namespace greltix
