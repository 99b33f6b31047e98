// SPDX-License-Identifier: MIT
#pragma once
/// The printed texts when standard output is not the screen: their bytes
/// and CR LF line ends, in order, with the redirected column (1 at start,
/// 1 after a line end, one more for every other byte) standing in for the
/// cursor column of the fit rule. Nothing wraps. The bytes wait here until
/// the console takes them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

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
  /// printNumberField for the values in turn, until all are printed or the
  /// waiting bytes reach `until`; returns how many were printed.
  std::size_t printNumberFields(std::span<const std::int32_t> values, std::size_t until);
  /// Where count number fields would leave the column, for output nobody
  /// reads: none is formed.
  void skipNumberFields(std::size_t count) {
    if (count > 0) column_ = 1;
  }
  /// Bytes as they are (the failure report); the column follows them.
  void writeDirect(ByteView bytes);

  ByteView pending() const { return ByteView(pending_.get(), pendingSize_); }
  /// Forgets the waiting bytes once they are written; the buffer is kept for the next ones.
  void clearPending() { pendingSize_ = 0; }

 private:
  void put(ByteView bytes);
  /// Room for count more bytes after the waiting ones, counted as waiting.
  char* extend(std::size_t count) {
    if (pendingCapacity_ - pendingSize_ < count) grow(count);
    char* at = pending_.get() + pendingSize_;
    pendingSize_ += count;
    return at;
  }
  void grow(std::size_t count);

  int columns_;
  int column_ = 1;
  // The last field of a value from 0 to numberfield::kLargestPlain printed
  // (-1: none yet): its digits, blanks (as long as the values stay below
  // widerFrom_) and characters; and the last step up from one such value
  // to the next (0: none yet) with its digits.
  std::int32_t plainValue_ = -1;
  std::uint64_t plainDigits_ = 0;
  std::uint64_t plainBlanks_ = 0;
  std::int32_t widerFrom_ = 0;
  std::uint64_t plainChars_ = 0;
  std::int32_t stepValue_ = 0;
  std::uint64_t stepDigits_ = 0;
  // The waiting bytes, written straight into a buffer that only grows: a
  // scan adds a short line for every pass.
  std::unique_ptr<char[]> pending_;
  std::size_t pendingSize_ = 0;
  std::size_t pendingCapacity_ = 0;
};

}  // namespace greltix
