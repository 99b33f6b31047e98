// SPDX-License-Identifier: MIT
#pragma once
/// Whether two short runs of bytes are the same: the compare that the
/// texture scan makes at every candidate, for a few dozen bytes, in place
/// rather than by a call.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace greltix {

/// Whether the n bytes at a and b are the same.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xFFFF) return false;
    }
    if (i == n) return true;
    // The last 16 bytes, overlapping those already compared.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 16));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n - 16));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) == 0xFFFF;
  }
#endif
  if (n >= 8) {
    std::uint64_t x0, y0, x1, y1;
    std::memcpy(&x0, a, 8);
    std::memcpy(&y0, b, 8);
    std::memcpy(&x1, a + n - 8, 8);
    std::memcpy(&y1, b + n - 8, 8);
    if (n <= 16) return x0 == y0 && x1 == y1;
    return x0 == y0 && x1 == y1 && std::memcmp(a + 8, b + 8, n - 16) == 0;
  }
  if (n >= 4) {
    std::uint32_t x0, y0, x1, y1;
    std::memcpy(&x0, a, 4);
    std::memcpy(&y0, b, 4);
    std::memcpy(&x1, a + n - 4, 4);
    std::memcpy(&y1, b + n - 4, 4);
    return x0 == y0 && x1 == y1;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace greltix
