// SPDX-License-Identifier: MIT
#pragma once
/// The 8-column number field "########": the sign and digits of a value,
/// blank-padded on the left to 8 characters, or "%" and the sign and digits
/// when they need more than 8.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Bytes.h"

namespace greltix {

namespace numberfield {
inline constexpr std::size_t kFieldWidth = 8;
// "00" to "99": the digits are formed two at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// The largest value whose field is 8 digits at most, without a sign.
inline constexpr std::int32_t kLargestPlain = 99'999'999;

/// The 8 decimal digits of a value from 0 to kLargestPlain, leading zeros
/// too, one a byte (0 to 9), the most significant in the lowest byte:
/// formed in a register, all digits at once, since bytes stored one by one
/// and then read as a word stall the processor.
inline std::uint64_t plainDigits(std::uint32_t value) {
  // Two groups of four digits, then four groups of two, then eight digits.
  const std::uint64_t merged = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t hundreds = ((merged * 10486u) >> 20) & ((std::uint64_t{0x7F} << 32) | 0x7F);
  const std::uint64_t pairs = ((merged - 100u * hundreds) << 16) + hundreds;
  std::uint64_t digits = ((pairs * 103u) >> 10) &
                         ((std::uint64_t{0xF} << 48) | (std::uint64_t{0xF} << 32) | (std::uint64_t{0xF} << 16) | 0xF);
  digits += (pairs - 10u * digits) << 8;
  return digits;
}

/// The digits of the sum of two values given as plainDigits gives them; the
/// sum must stay below 10^8. A scan's counters go up a row at a time, and
/// adding the row's digits is cheaper than forming the new ones.
inline std::uint64_t addPlainDigits(std::uint64_t digits, std::uint64_t more) {
  // Least significant digit lowest, each byte raised by 246 so that a sum of
  // 10 or more carries into the next byte by itself; a byte that did not
  // carry gives the 246 back.
  const std::uint64_t sum = __builtin_bswap64(digits) + 0xF6F6F6F6F6F6F6F6u + __builtin_bswap64(more);
  const std::uint64_t uncarried = (sum >> 7) & 0x0101010101010101u;
  return __builtin_bswap64(sum - uncarried * 0xF6u);
}

/// The bytes of the field that are blanks: the leading zeros of the digits,
/// all but the last digit.
inline std::uint64_t plainBlanks(std::uint64_t digits) {
  const unsigned leading = static_cast<unsigned>(std::countr_zero(digits | (std::uint64_t{1} << 56))) / 8;
  return leading == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * leading);
}

/// The field's 8 characters, in the order they stand in memory on a
/// little-endian machine.
inline std::uint64_t plainChars(std::uint64_t digits, std::uint64_t blanks) {
  return ((digits + 0x3030303030303030u) & ~blanks) | (0x2020202020202020u & blanks);
}

}  // namespace numberfield

/// The characters of the field for a value, formed in place: a scan prints
/// one field for every pass, and none of them needs the heap (nor a call).
class NumberFieldText {
 public:
  /// The most characters a field takes: "%", the sign and 10 digits.
  static constexpr std::size_t kMaxBytes = 12;

  explicit NumberFieldText(std::int32_t value) {
    using numberfield::kDigitPairs;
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
    if (kMaxBytes - at <= numberfield::kFieldWidth) {
      at = kMaxBytes - numberfield::kFieldWidth;
    } else {
      chars_[--at] = '%';
    }
    first_ = at;
  }
  /// 8 characters, or 10 to 12 with the "%".
  ByteView view() const { return ByteView(chars_.data() + first_, kMaxBytes - first_); }

 private:
  std::array<char, kMaxBytes> chars_;
  std::size_t first_;  // the characters are chars_[first_] to the end
};

/// The characters of the field for `value` (8, or 10 to 12 with the "%").
ByteString numberField(std::int32_t value);

}  // namespace greltix
