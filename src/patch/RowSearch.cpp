// SPDX-License-Identifier: MIT
#include "patch/RowSearch.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "patch/SameBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(GRELTIX_WIDE_PROBES)
#include <immintrin.h>
#endif

namespace greltix {

namespace {

constexpr std::size_t kWholeRow = 256;

// The smallest p such that the pattern's bytes repeat every p bytes (its
// length when none is shorter), from its longest border: the longest start
// that is also an end.
std::size_t smallestPeriod(ByteView pattern) {
  const std::size_t n = pattern.size();
  if (n == 0) return 0;
  std::vector<std::size_t> border(n + 1, 0);
  std::size_t k = 0;
  for (std::size_t i = 1; i < n; ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k];
    if (pattern[i] == pattern[k]) ++k;
    border[i + 1] = k;
  }
  return n - border[n];
}

}  // namespace

RowSearch::RowSearch(ByteView pattern, int width, [[maybe_unused]] Vectors vectors) : pattern_(pattern), width_(width) {
#if defined(__SSE2__)
  vectorBytes_ = vectors == Vectors::None ? 1 : 16;
#endif
#if defined(GRELTIX_WIDE_PROBES)
  if (vectors == Vectors::Widest && __builtin_cpu_supports("avx2")) vectorBytes_ = 32;
#endif
  period_ = smallestPeriod(pattern_);
  // Place 32j + b of a 256-byte row fits the pattern when it is at most 256 - n.
  for (std::size_t j = 0; j < fitting_.size() && pattern_.size() <= kWholeRow; ++j) {
    const std::size_t fit = kWholeRow - pattern_.size();  // the last place that fits
    if (32 * j > fit) continue;
    const std::size_t places = fit - 32 * j + 1;
    fitting_[j] = places >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << places) - 1;
  }
  if (pattern_.size() < 2) return;
  // The bytes a row holds often (index 0 of unused space, the one colour of
  // a frame) are likely to be often in the level too: the probes take the
  // rarest, two different ones where there are, as far apart as the choice
  // allows, since neighbouring bytes of a texture often repeat each other.
  std::array<int, 256> count{};
  for (const char c : pattern_) ++count[static_cast<unsigned char>(c)];
  const auto countAt = [&](std::size_t i) { return count[static_cast<unsigned char>(pattern_[i])]; };
  const std::size_t n = pattern_.size();
  for (std::size_t i = 1; i < n; ++i) {
    if (countAt(i) < countAt(probeA_)) probeA_ = i;
  }
  const auto distance = [&](std::size_t i) { return i > probeA_ ? i - probeA_ : probeA_ - i; };
  // Better as the second probe: a byte other than the first's, then a rarer
  // one, then one farther away.
  const auto better = [&](std::size_t i, std::size_t than) {
    const bool iDiffers = pattern_[i] != pattern_[probeA_];
    const bool thanDiffers = pattern_[than] != pattern_[probeA_];
    if (iDiffers != thanDiffers) return iDiffers;
    if (countAt(i) != countAt(than)) return countAt(i) < countAt(than);
    return distance(i) > distance(than);
  };
  probeB_ = probeA_ == 0 ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i != probeA_ && better(i, probeB_)) probeB_ = i;
  }
}

int RowSearch::findAfter(ByteView row, int column) const {
  const auto at = static_cast<std::size_t>(column - 1);
  const std::size_t n = pattern_.size();
  // Between the two, a place would make a shorter period.
  const std::size_t next = at + period_;
  if (period_ == n || n == 0) return find(row, static_cast<int>(next) + 1);
  if (next + n > row.size()) return 0;
  if (sameBytes(row.data() + at + n, pattern_.data() + n - period_, period_)) return static_cast<int>(next) + 1;
  return find(row, static_cast<int>(next) + 2);
}

int RowSearch::find(ByteView row, int start) const {
  // The cases findInRow settles before it searches, settled the same way.
  if (row.empty()) return 0;
  if (pattern_.size() < static_cast<std::size_t>(width_)) return 0;
  const auto from = static_cast<std::size_t>(start - 1);
  if (pattern_.empty()) return from < row.size() ? start : 0;
  if (from >= row.size() || row.size() - from < pattern_.size()) return 0;
  return findFrom(row.data(), row.size(), from);
}

namespace {

// The places, of the 16 from `at` on, whose two probes both hold the
// pattern's bytes; the loads stay inside the row when the pattern fits at
// all 16 places.
#if defined(__SSE2__)
inline unsigned probed16(const char* row, std::size_t at, std::size_t probeA, std::size_t probeB, __m128i byteA,
                         __m128i byteB) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at + probeA));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at + probeB));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, byteA), _mm_cmpeq_epi8(b, byteB))));
}
#endif

#if defined(GRELTIX_WIDE_PROBES)
// The same for 32 places, where the processor has 32-byte vectors.
__attribute__((target("avx2"))) inline std::uint32_t probed32(const char* row, std::size_t at, std::size_t probeA,
                                                              std::size_t probeB, __m256i byteA, __m256i byteB) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at + probeA));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at + probeB));
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, byteA), _mm256_cmpeq_epi8(b, byteB))));
}

__attribute__((target("avx2"))) int findWide(const char* row, std::size_t from, std::size_t last, const char* pattern,
                                             std::size_t n, std::size_t probeA, std::size_t probeB) {
  const __m256i byteA = _mm256_set1_epi8(pattern[probeA]);
  const __m256i byteB = _mm256_set1_epi8(pattern[probeB]);
  std::size_t place = from;
  for (; place + 31 <= last; place += 32) {
    for (std::uint32_t found = probed32(row, place, probeA, probeB, byteA, byteB); found != 0; found &= found - 1) {
      const std::size_t at = place + static_cast<std::size_t>(__builtin_ctz(found));
      if (sameBytes(row + at, pattern, n)) return static_cast<int>(at) + 1;
    }
  }
  if (place > last) return 0;
  // Fewer than 32 places are left: the 32 that end at the last one (the
  // caller sees to it that there are), those before place masked off.
  const std::size_t at0 = last - 31;
  for (std::uint32_t found = probed32(row, at0, probeA, probeB, byteA, byteB) & (~std::uint32_t{0} << (place - at0));
       found != 0; found &= found - 1) {
    const std::size_t at = at0 + static_cast<std::size_t>(__builtin_ctz(found));
    if (sameBytes(row + at, pattern, n)) return static_cast<int>(at) + 1;
  }
  return 0;
}

// The first place before end, of rows of 256 bytes from `rows` on, where the
// pattern stands wholly inside a row (fitting: which places of each 32 of a
// row it fits at); end when there is none. The probes of the places before
// end read up to n - 1 + 31 bytes past them: the caller sees to it that
// they are there.
__attribute__((target("avx2"))) std::size_t sweepWide(const char* rows, std::size_t end, const char* pattern,
                                                      std::size_t n, std::size_t probeA, std::size_t probeB,
                                                      const std::array<std::uint32_t, 8>& fitting) {
  const __m256i byteA = _mm256_set1_epi8(pattern[probeA]);
  const __m256i byteB = _mm256_set1_epi8(pattern[probeB]);
  for (std::size_t place = 0; place < end; place += 32) {
    std::uint32_t found = probed32(rows, place, probeA, probeB, byteA, byteB);
    for (found &= fitting[(place % kWholeRow) / 32]; found != 0; found &= found - 1) {
      const std::size_t at = place + static_cast<std::size_t>(__builtin_ctz(found));
      if (sameBytes(rows + at, pattern, n)) return at;
    }
  }
  return end;
}
#endif

}  // namespace

int RowSearch::findFrom(const char* row, std::size_t size, std::size_t from) const {
  const std::size_t n = pattern_.size();
  const char* const pattern = pattern_.data();
  const std::size_t last = size - n;  // the last place the pattern fits
  if (n == 1) {
    const void* at = std::memchr(row + from, pattern[0], last - from + 1);
    return at == nullptr ? 0 : static_cast<int>(static_cast<const char*>(at) - row) + 1;
  }
#if defined(GRELTIX_WIDE_PROBES)
  if (vectorBytes_ == 32 && last >= 31) return findWide(row, from, last, pattern, n, probeA_, probeB_);
#endif
  std::size_t place = from;
#if defined(__SSE2__)
  if (vectorBytes_ >= 16 && last >= 15) {
    const __m128i byteA = _mm_set1_epi8(pattern[probeA_]);
    const __m128i byteB = _mm_set1_epi8(pattern[probeB_]);
    for (; place + 15 <= last; place += 16) {
      for (unsigned found = probed16(row, place, probeA_, probeB_, byteA, byteB); found != 0; found &= found - 1) {
        const std::size_t at = place + static_cast<std::size_t>(__builtin_ctz(found));
        if (sameBytes(row + at, pattern, n)) return static_cast<int>(at) + 1;
      }
    }
    if (place > last) return 0;
    // Fewer than 16 places are left: the 16 that end at the last one,
    // those before place masked off.
    const std::size_t at0 = last - 15;
    for (unsigned found = probed16(row, at0, probeA_, probeB_, byteA, byteB) & (0xFFFFu << (place - at0)); found != 0;
         found &= found - 1) {
      const std::size_t at = at0 + static_cast<std::size_t>(__builtin_ctz(found));
      if (sameBytes(row + at, pattern, n)) return static_cast<int>(at) + 1;
    }
    return 0;
  }
#endif
  const char a = pattern[probeA_];
  const char b = pattern[probeB_];
  for (; place <= last; ++place) {
    if (row[place + probeA_] == a && row[place + probeB_] == b && sameBytes(row + place, pattern, n)) {
      return static_cast<int>(place) + 1;
    }
  }
  return 0;
}

RowSearch::Place RowSearch::findInRows(const char* rows, std::size_t count) const {
#if defined(GRELTIX_WIDE_PROBES)
  // All rows but the last in one sweep, 32 places at a time: the probes of
  // a row's last places read into the next row, which is there.
  const std::size_t n = pattern_.size();
  if (vectorBytes_ == 32 && count >= 2 && n >= 2 && n <= kWholeRow &&
      pattern_.size() == static_cast<std::size_t>(width_)) {
    const std::size_t end = kWholeRow * (count - 1);
    if (const std::size_t at = sweepWide(rows, end, pattern_.data(), n, probeA_, probeB_, fitting_); at < end) {
      return {at / kWholeRow, static_cast<int>(at % kWholeRow) + 1};
    }
    const int column = find(ByteView(rows + end, kWholeRow), 1);
    return column > 0 ? Place{count - 1, column} : Place{count, 0};
  }
#endif
  for (std::size_t row = 0; row < count; ++row) {
    if (const int column = find(ByteView(rows + kWholeRow * row, kWholeRow), 1); column > 0) return {row, column};
  }
  return {count, 0};
}

}  // namespace greltix
