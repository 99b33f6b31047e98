#pragma once
/// The printed texts when standard output is not the screen: their bytes
/// and CR LF line ends, in order, with the redirected column (1 at start,
/// 1 after a line end, one more for every other byte) standing in for the
/// cursor column of the fit rule. Nothing wraps. The bytes wait here until
/// the console takes them.

#include <cstdint>

#include "platform/Bytes.h"

namespace greltix {

class RedirectedOutput {
 public:
  /// `columns` is the width that the fit rule measures against.
  explicit RedirectedOutput(int columns) : columns_(columns) {}

  void printText(ByteView text);
  void endLine();
  /// The number field, without the fit rule, then the line end.
  void printNumberField(std::int32_t value);
  /// Bytes as they are (the failure report); the column follows them.
  void writeDirect(ByteView bytes);

  const ByteString& pending() const { return pending_; }
  /// Forgets the waiting bytes once they are written; the buffer is kept for the next ones.
  void clearPending() { pending_.clear(); }

 private:
  void put(ByteView bytes);

  int columns_;
  int column_ = 1;
  ByteString pending_;
};

}  // namespace greltix
