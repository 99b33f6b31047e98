#include "platform/NumberField.h"

namespace greltix {

namespace {
constexpr std::size_t kFieldWidth = 8;
}

NumberFieldText::NumberFieldText(std::int32_t value) {
  // Unsigned: the most negative value has no positive counterpart in 32 bits.
  std::uint32_t rest = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::size_t at = kMaxBytes;
  do {
    chars_[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) chars_[--at] = '-';
  if (kMaxBytes - at <= kFieldWidth) {
    while (kMaxBytes - at < kFieldWidth) chars_[--at] = ' ';
  } else {
    chars_[--at] = '%';
  }
  first_ = at;
}

ByteString numberField(std::int32_t value) { return ByteString(NumberFieldText(value).view()); }

}  // namespace greltix
