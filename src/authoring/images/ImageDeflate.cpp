// SPDX-License-Identifier: MIT
#include "authoring/images/ImageDeflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace greltix::authoring {

namespace {

constexpr std::size_t kWindow = 32768;  // the farthest a match may reach back
constexpr std::size_t kLongestMatch = 258;
constexpr std::size_t kShortestMatch = 3;
// The matcher looks for repeats of this many bytes: a match of three is rare
// in pictures and costs nearly as many bits as its literals.
constexpr std::size_t kSearched = 4;
constexpr int kHashBits = 15;
// How many places from the start of a match are seen.
constexpr std::size_t kHashedInMatch = 32;
// Tokens a block holds: a block's codes follow what its part of the image holds.
constexpr std::size_t kBlockTokens = 32768;

constexpr int kLiteralCodes = 286;  // 0-255, the end of a block (256), 29 lengths
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;
constexpr int kLongestCode = 15;
constexpr int kLongestLengthCode = 7;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The order in which a block's header gives the code lengths of the code lengths.
constexpr std::array<std::uint8_t, 19> kLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};

// The length code (0-28, of 257-285) of each match length.
constexpr std::array<std::uint8_t, kLongestMatch + 1> kLengthCode = [] {
  std::array<std::uint8_t, kLongestMatch + 1> codes{};
  for (std::size_t length = kShortestMatch; length <= kLongestMatch; ++length) {
    std::size_t code = 0;
    while (code + 1 < kLengthBase.size() && kLengthBase[code + 1] <= length) ++code;
    codes[length] = static_cast<std::uint8_t>(code);
  }
  return codes;
}();

int distanceCode(std::uint32_t distance) {
  const std::uint32_t d = distance - 1;
  if (d < 4) return static_cast<int>(d);
  const int top = std::bit_width(d) - 1;  // at least 2
  return 2 * top + static_cast<int>((d >> (top - 1)) & 1);
}

int distanceExtra(int code) { return code < 4 ? 0 : code / 2 - 1; }

// A token: a literal byte, or a match (kMatch set) of a length and a distance.
constexpr std::uint32_t kMatch = 0x8000'0000;

std::uint32_t matchToken(std::size_t length, std::size_t distance) {
  return kMatch | static_cast<std::uint32_t>(length) << 16 | static_cast<std::uint32_t>(distance - 1);
}

std::uint32_t load32(const unsigned char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

std::size_t hashOf(std::uint32_t four) { return (four * 2654435761u) >> (32 - kHashBits); }

// How many bytes from a and b on are the same, up to most.
std::size_t sameBytes(const unsigned char* a, const unsigned char* b, std::size_t most) {
  std::size_t n = 0;
  while (n + 8 <= most) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        return n + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
      } else {
        return n + static_cast<std::size_t>(std::countl_zero(x ^ y)) / 8;
      }
    }
    n += 8;
  }
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// Bits put out least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(ByteString& out) : out_(out) {}
  void put(std::uint32_t bits, int count) {
    buffer_ |= std::uint64_t{bits} << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      char four[4];
      for (int i = 0; i < 4; ++i) four[i] = static_cast<char>(buffer_ >> (8 * i));
      out_.append(four, 4);
      buffer_ >>= 32;
      filled_ -= 32;
    }
  }
  /// The bits so far, and zeros up to the next byte.
  void finish() {
    while (filled_ > 0) {
      out_.push_back(static_cast<char>(buffer_));
      buffer_ >>= 8;
      filled_ = std::max(filled_ - 8, 0);
    }
  }

 private:
  ByteString& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// Bits to put out, and how many.
struct Bits {
  std::uint32_t bits = 0;
  int count = 0;
};

// A Huffman code: each symbol's length and its bits, reversed as deflate sends them.
struct Code {
  std::vector<std::uint8_t> lengths;
  std::vector<std::uint16_t> bits;
};

// Lengths of a Huffman code for the frequencies, none longer than longest;
// a symbol that never occurs gets none. A code of fewer than two symbols
// gets two of one bit, so that every decoder takes it.
std::vector<std::uint8_t> codeLengths(const std::uint32_t* frequencies, int symbols, int longest) {
  std::vector<std::uint8_t> lengths(static_cast<std::size_t>(symbols), 0);
  struct Used {
    std::uint32_t frequency;
    int symbol;
  };
  std::vector<Used> used;
  for (int s = 0; s < symbols; ++s) {
    if (frequencies[s] > 0) used.push_back({frequencies[s], s});
  }
  if (used.size() < 2) {
    const int first = used.empty() ? 0 : used.front().symbol;
    lengths[static_cast<std::size_t>(first)] = 1;
    lengths[first == 0 ? 1u : 0u] = 1;
    return lengths;
  }
  std::sort(used.begin(), used.end(), [](const Used& a, const Used& b) {
    return a.frequency != b.frequency ? a.frequency < b.frequency : a.symbol < b.symbol;
  });
  // Moffat and Katajainen's in-place computation of minimum-redundancy code
  // lengths, over the frequencies in increasing order.
  const auto n = static_cast<int>(used.size());
  std::vector<std::uint32_t> a(used.size());
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = used[static_cast<std::size_t>(i)].frequency;
  const auto at = [&](int i) -> std::uint32_t& { return a[static_cast<std::size_t>(i)]; };
  at(0) += at(1);
  int root = 0, leaf = 2;
  for (int next = 1; next < n - 1; ++next) {
    if (leaf >= n || at(root) < at(leaf)) {
      at(next) = at(root);
      at(root++) = static_cast<std::uint32_t>(next);
    } else {
      at(next) = at(leaf++);
    }
    if (leaf >= n || (root < next && at(root) < at(leaf))) {
      at(next) += at(root);
      at(root++) = static_cast<std::uint32_t>(next);
    } else {
      at(next) += at(leaf++);
    }
  }
  at(n - 2) = 0;
  for (int next = n - 3; next >= 0; --next) at(next) = at(static_cast<int>(at(next))) + 1;
  int available = 1, usedAtDepth = 0, depth = 0;
  root = n - 2;
  int next = n - 1;
  while (available > 0) {
    while (root >= 0 && static_cast<int>(at(root)) == depth) {
      ++usedAtDepth;
      --root;
    }
    while (available > usedAtDepth) {
      at(next--) = static_cast<std::uint32_t>(depth);
      --available;
    }
    available = 2 * usedAtDepth;
    ++depth;
    usedAtDepth = 0;
  }
  // At most `longest` bits: the codes past it are brought in, and the code
  // made whole again by lengthening shorter ones.
  std::array<int, 33> count{};
  for (int i = 0; i < n; ++i) ++count[std::min<std::size_t>(at(i), 32)];
  for (int length = longest + 1; length <= 32; ++length) {
    count[static_cast<std::size_t>(longest)] += count[static_cast<std::size_t>(length)];
    count[static_cast<std::size_t>(length)] = 0;
  }
  std::uint32_t total = 0;
  for (int length = 1; length <= longest; ++length) {
    total += static_cast<std::uint32_t>(count[static_cast<std::size_t>(length)]) << (longest - length);
  }
  while (total > (1u << longest)) {
    --count[static_cast<std::size_t>(longest)];
    for (int length = longest - 1; length > 0; --length) {
      if (count[static_cast<std::size_t>(length)] > 0) {
        --count[static_cast<std::size_t>(length)];
        count[static_cast<std::size_t>(length) + 1] += 2;
        break;
      }
    }
    --total;
  }
  // The most frequent symbols take the shortest codes.
  int symbol = n;
  for (int length = 1; length <= longest; ++length) {
    for (int k = count[static_cast<std::size_t>(length)]; k > 0; --k) {
      lengths[static_cast<std::size_t>(used[static_cast<std::size_t>(--symbol)].symbol)] =
          static_cast<std::uint8_t>(length);
    }
  }
  return lengths;
}

// The canonical code of the lengths, its bits reversed.
Code canonical(std::vector<std::uint8_t> lengths) {
  Code code;
  code.bits.assign(lengths.size(), 0);
  std::array<std::uint16_t, kLongestCode + 2> count{}, next{};
  for (const std::uint8_t length : lengths) ++count[length];
  count[0] = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    next[static_cast<std::size_t>(length) + 1] = static_cast<std::uint16_t>(
        (next[static_cast<std::size_t>(length)] + count[static_cast<std::size_t>(length)]) << 1);
  }
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    const int length = lengths[s];
    if (length == 0) continue;
    const std::uint16_t value = next[static_cast<std::size_t>(length)]++;
    std::uint16_t reversed = 0;
    for (int b = 0; b < length; ++b)
      reversed = static_cast<std::uint16_t>(reversed | ((value >> b) & 1) << (length - 1 - b));
    code.bits[s] = reversed;
  }
  code.lengths = std::move(lengths);
  return code;
}

// The code lengths of a block's two codes as run-length symbols: 0-15 a
// length, 16 the last one again 3-6 times, 17 3-10 zeros, 18 11-138 zeros;
// each with its extra bits.
struct LengthSymbol {
  std::uint8_t symbol;
  std::uint8_t extra;
};

std::vector<LengthSymbol> runLengths(const std::vector<std::uint8_t>& lengths) {
  std::vector<LengthSymbol> out;
  for (std::size_t i = 0; i < lengths.size();) {
    const std::uint8_t length = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == length) ++run;
    i += run;
    if (length == 0) {
      while (run >= 11) {
        const std::size_t n = std::min<std::size_t>(run, 138);
        out.push_back({18, static_cast<std::uint8_t>(n - 11)});
        run -= n;
      }
      if (run >= 3) {
        out.push_back({17, static_cast<std::uint8_t>(run - 3)});
        run = 0;
      }
    } else {
      out.push_back({length, 0});
      --run;
      while (run >= 3) {
        const std::size_t n = std::min<std::size_t>(run, 6);
        out.push_back({16, static_cast<std::uint8_t>(n - 3)});
        run -= n;
      }
    }
    for (; run > 0; --run) out.push_back({length, 0});
  }
  return out;
}

class Deflater {
 public:
  explicit Deflater(ByteString& out) : bits_(out) { tokens_.reserve(kBlockTokens); }

  void literal(unsigned char byte) {
    tokens_.push_back(byte);
    ++literals_[byte];
    if (tokens_.size() == kBlockTokens) writeBlock(false);
  }
  void match(std::size_t length, std::size_t distance) {
    tokens_.push_back(matchToken(length, distance));
    ++literals_[257 + kLengthCode[length]];
    ++distances_[static_cast<std::size_t>(distanceCode(static_cast<std::uint32_t>(distance)))];
    if (tokens_.size() == kBlockTokens) writeBlock(false);
  }
  void finish() {
    writeBlock(true);
    bits_.finish();
  }

 private:
  void writeBlock(bool last) {
    literals_[kEndOfBlock] = 1;
    const Code literal = canonical(codeLengths(literals_.data(), kLiteralCodes, kLongestCode));
    const Code distance = canonical(codeLengths(distances_.data(), kDistanceCodes, kLongestCode));
    int literalCount = kLiteralCodes, distanceCount = kDistanceCodes;
    while (literalCount > 257 && literal.lengths[static_cast<std::size_t>(literalCount) - 1] == 0) --literalCount;
    while (distanceCount > 1 && distance.lengths[static_cast<std::size_t>(distanceCount) - 1] == 0) --distanceCount;
    std::vector<std::uint8_t> both(literal.lengths.begin(), literal.lengths.begin() + literalCount);
    both.insert(both.end(), distance.lengths.begin(), distance.lengths.begin() + distanceCount);
    const std::vector<LengthSymbol> runs = runLengths(both);
    std::array<std::uint32_t, 19> lengthFrequencies{};
    for (const LengthSymbol& run : runs) ++lengthFrequencies[run.symbol];
    const Code lengthCode = canonical(codeLengths(lengthFrequencies.data(), 19, kLongestLengthCode));
    int lengthCount = 19;
    while (lengthCount > 4 && lengthCode.lengths[kLengthOrder[static_cast<std::size_t>(lengthCount) - 1]] == 0) {
      --lengthCount;
    }

    bits_.put(last ? 1 : 0, 1);
    bits_.put(2, 2);  // dynamic Huffman codes
    bits_.put(static_cast<std::uint32_t>(literalCount - 257), 5);
    bits_.put(static_cast<std::uint32_t>(distanceCount - 1), 5);
    bits_.put(static_cast<std::uint32_t>(lengthCount - 4), 4);
    for (int i = 0; i < lengthCount; ++i) bits_.put(lengthCode.lengths[kLengthOrder[static_cast<std::size_t>(i)]], 3);
    for (const LengthSymbol& run : runs) {
      bits_.put(lengthCode.bits[run.symbol], lengthCode.lengths[run.symbol]);
      if (run.symbol == 16) bits_.put(run.extra, 2);
      if (run.symbol == 17) bits_.put(run.extra, 3);
      if (run.symbol == 18) bits_.put(run.extra, 7);
    }
    // Each literal's bits, each length's code with its extra bits, each
    // distance code's bits: one put a literal, two a match.
    std::array<Bits, 256> literalBits;
    for (std::size_t b = 0; b < 256; ++b) literalBits[b] = {literal.bits[b], literal.lengths[b]};
    std::array<Bits, kLongestMatch + 1> lengthBits{};
    for (std::size_t length = kShortestMatch; length <= kLongestMatch; ++length) {
      const std::size_t code = kLengthCode[length];
      lengthBits[length] = {literal.bits[257 + code] | static_cast<std::uint32_t>(length - kLengthBase[code])
                                                           << literal.lengths[257 + code],
                            literal.lengths[257 + code] + kLengthExtra[code]};
    }
    for (const std::uint32_t token : tokens_) {
      if ((token & kMatch) == 0) {
        bits_.put(literalBits[token].bits, literalBits[token].count);
        continue;
      }
      const Bits& length = lengthBits[token >> 16 & 0x1FF];
      bits_.put(length.bits, length.count);
      const std::uint32_t d = (token & 0xFFFF) + 1;
      const auto dc = static_cast<std::size_t>(distanceCode(d));
      const int extra = distanceExtra(static_cast<int>(dc));
      bits_.put(distance.bits[dc] | (d - kDistanceBase[dc]) << distance.lengths[dc], distance.lengths[dc] + extra);
    }
    bits_.put(literal.bits[kEndOfBlock], literal.lengths[kEndOfBlock]);
    tokens_.clear();
    literals_.fill(0);
    distances_.fill(0);
  }

  BitWriter bits_;
  std::vector<std::uint32_t> tokens_;
  std::array<std::uint32_t, kLiteralCodes> literals_{};
  std::array<std::uint32_t, kDistanceCodes> distances_{};
};

// The Adler-32 checksum after `adler` of the bytes: 16 bytes at a time
// where the processor has SSE2, which is every x86-64.
constexpr std::uint32_t kAdlerBase = 65521;
constexpr std::size_t kAdlerStretch = 5552;  // bytes summed before the sums must be reduced

std::uint32_t adlerOf(std::uint32_t adler, const unsigned char* p, std::size_t n) {
  std::uint64_t a = adler & 0xFFFF, b = adler >> 16;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  const auto total = [](__m128i lanes) {
    std::uint32_t four[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(four), lanes);
    return std::uint64_t{four[0]} + four[1] + four[2] + four[3];
  };
  while (n >= 16) {
    std::size_t blocks = std::min(n, kAdlerStretch) / 16;
    n -= 16 * blocks;
    b += a * 16 * blocks;
    // The byte sums, the sums of them at the start of each 16, and the bytes weighed by 16 down to 1.
    __m128i sums = zero, earlier = zero, weighed = zero;
    do {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      earlier = _mm_add_epi32(earlier, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
      weighed = _mm_add_epi32(weighed, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstWeights));
      weighed = _mm_add_epi32(weighed, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), lastWeights));
      p += 16;
    } while (--blocks > 0);
    a = (a + total(sums)) % kAdlerBase;
    b = (b + 16 * total(earlier) + total(weighed)) % kAdlerBase;
  }
#endif
  while (n > 0) {
    const std::size_t stretch = std::min(n, kAdlerStretch);
    for (std::size_t i = 0; i < stretch; ++i) {
      a += p[i];
      b += a;
    }
    p += stretch;
    n -= stretch;
    a %= kAdlerBase;
    b %= kAdlerBase;
  }
  return static_cast<std::uint32_t>(b << 16 | a);
}

// A run of `length` bytes that repeat those `distance` before, as matches.
void repeat(Deflater& deflater, std::size_t length, std::size_t distance) {
  while (length > 0) {
    std::size_t n = std::min(length, kLongestMatch);
    // No match is shorter than three: the one before leaves it room.
    if (length - n > 0 && length - n < kShortestMatch) n = length - kShortestMatch;
    deflater.match(n, distance);
    length -= n;
  }
}

}  // namespace

ByteString deflateImageRows(ByteView pixels, std::size_t rowBytes) {
  const std::size_t rows = rowBytes == 0 ? 0 : pixels.size() / rowBytes;
  // The stream holds each row after its filter byte; the matcher reads the
  // rows where they are, a place in them a pixel, and each match stays
  // inside one row on both sides, so that no filter byte falls in one.
  const std::size_t stride = rowBytes + 1;
  ByteString out;
  out.reserve(rows * stride / 8 + 1024);
  out += "\x78\x01";  // deflate, a 32 KiB window, compressed for speed
  Deflater deflater(out);
  // Where each hash of four bytes was seen last; a stale place only costs a comparison.
  std::vector<std::uint32_t> seen(std::size_t{1} << kHashBits, 0);
  uLong adler = adler32(0L, Z_NULL, 0);
  uLong rowAdler = 0;
  constexpr std::uint32_t kAfterFilterByte = 0x0001'0001;  // the checksum of the one byte 0
  const auto* s = reinterpret_cast<const unsigned char*>(pixels.data());
  // Inside a run of one byte only its first four are seen: a row shifted
  // from the one before it matches it from there on, not from its end.
  const auto startsRun = [s](std::size_t p) { return p == 0 || load32(s + p - 1) != load32(s + p); };
  // The row of a place, without a division at every match.
  const double perRow = rowBytes == 0 ? 0.0 : 1.0 / static_cast<double>(rowBytes);
  const auto rowOf = [rowBytes, perRow](std::size_t place) {
    auto row = static_cast<std::size_t>(static_cast<double>(place) * perRow);
    if (row * rowBytes > place) --row;
    if ((row + 1) * rowBytes <= place) ++row;
    return row;
  };
  for (std::size_t y = 0; y < rows; ++y) {
    const std::size_t start = y * rowBytes, end = start + rowBytes;
    deflater.literal(0);
    if (y > 0 && stride <= kWindow && rowBytes >= kShortestMatch &&
        std::memcmp(s + start, s + start - rowBytes, rowBytes) == 0) {
      repeat(deflater, rowBytes, stride);
      adler = adler32_combine(adler, rowAdler, static_cast<z_off_t>(stride));
      continue;
    }
    rowAdler = adlerOf(kAfterFilterByte, s + start, rowBytes);
    adler = adler32_combine(adler, rowAdler, static_cast<z_off_t>(stride));
    std::size_t p = start;
    while (p < end) {
      if (end - p >= kSearched) {
        const std::uint32_t four = load32(s + p);
        std::uint32_t& place = seen[hashOf(four)];
        const std::size_t candidate = place;
        if (startsRun(p)) place = static_cast<std::uint32_t>(p);
        if (candidate < p && load32(s + candidate) == four) {
          // In the stream the rows between stand one filter byte apart.
          const std::size_t candidateRow = rowOf(candidate);
          const std::size_t distance = p - candidate + (y - candidateRow);
          if (distance <= kWindow) {
            const std::size_t most = std::min({end - p, (candidateRow + 1) * rowBytes - candidate, kLongestMatch});
            const std::size_t length =
                kSearched + sameBytes(s + candidate + kSearched, s + p + kSearched, most - kSearched);
            deflater.match(length, distance);
            // The first places inside the match are seen too: the next row
            // is most often this one shifted a little, and found only from a
            // place near its start.
            const std::size_t matchEnd = p + length;
            const std::size_t lastHashed = std::min({matchEnd, p + kHashedInMatch, end - kSearched + 1});
            for (++p; p < lastHashed; ++p) {
              if (startsRun(p)) seen[hashOf(load32(s + p))] = static_cast<std::uint32_t>(p);
            }
            p = matchEnd;
            continue;
          }
        }
      }
      deflater.literal(s[p]);
      ++p;
      // Drawn at 2 x and more, a byte that found no match most often stands
      // in a pair: the second is no place to look from either.
      if (p < end && s[p] == s[p - 1]) {
        deflater.literal(s[p]);
        ++p;
      }
    }
  }
  deflater.finish();
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(adler >> shift));
  return out;
}

}  // namespace greltix::authoring
