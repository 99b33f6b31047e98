#pragma once
/// The 8-column number field "########": the sign and digits of a value,
/// blank-padded on the left to 8 characters, or "%" and the sign and digits
/// when they need more than 8.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Bytes.h"

namespace greltix {

/// The characters of the field for a value, formed in place: a scan prints
/// one field for every pass, and none of them needs the heap.
class NumberFieldText {
 public:
  /// The most characters a field takes: "%", the sign and 10 digits.
  static constexpr std::size_t kMaxBytes = 12;

  explicit NumberFieldText(std::int32_t value);
  /// 8 characters, or 10 to 12 with the "%".
  ByteView view() const { return ByteView(chars_.data() + first_, kMaxBytes - first_); }

 private:
  std::array<char, kMaxBytes> chars_;
  std::size_t first_;  // the characters are chars_[first_] to the end
};

/// The characters of the field for `value` (8, or 10 to 12 with the "%").
ByteString numberField(std::int32_t value);

}  // namespace greltix
