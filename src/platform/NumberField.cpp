#include "platform/NumberField.h"

#include <cstddef>

namespace greltix {

namespace {
constexpr std::size_t kFieldWidth = 8;
}

ByteString numberField(std::int32_t value) {
  // Widened first: the most negative value has no positive counterpart in 32 bits.
  std::int64_t rest = value;
  const bool negative = rest < 0;
  if (negative) rest = -rest;
  ByteString digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (negative) digits.insert(digits.begin(), '-');
  if (digits.size() <= kFieldWidth) return ByteString(kFieldWidth - digits.size(), ' ') + digits;
  return "%" + digits;
}

}  // namespace greltix
