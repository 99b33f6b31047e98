#include "platform/NumberField.h"

#include <cstring>

namespace greltix {

namespace {

constexpr std::size_t kFieldWidth = 8;

// "00" to "99": the digits are formed two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

}  // namespace

NumberFieldText::NumberFieldText(std::int32_t value) {
  // Unsigned: the most negative value has no positive counterpart in 32 bits.
  std::uint32_t rest = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // Blanks first, so a short value needs no padding loop.
  std::memset(chars_.data(), ' ', kMaxBytes);
  std::size_t at = kMaxBytes;
  while (rest >= 100) {
    at -= 2;
    std::memcpy(&chars_[at], &kDigitPairs[2 * (rest % 100)], 2);
    rest /= 100;
  }
  if (rest >= 10) {
    at -= 2;
    std::memcpy(&chars_[at], &kDigitPairs[2 * rest], 2);
  } else {
    chars_[--at] = static_cast<char>('0' + rest);
  }
  if (value < 0) chars_[--at] = '-';
  if (kMaxBytes - at <= kFieldWidth) {
    at = kMaxBytes - kFieldWidth;
  } else {
    chars_[--at] = '%';
  }
  first_ = at;
}

ByteString numberField(std::int32_t value) { return ByteString(NumberFieldText(value).view()); }

}  // namespace greltix
