// SPDX-License-Identifier: MIT
// The PNG data stream made for speed: whatever the rows hold, zlib inflates
// it (checksum and all) to each row after its filter byte 0, on the shapes
// that take the encoder's different paths: no rows, rows too short for a
// match, rows that repeat the one above, rows wider than the window, data
// that fills many blocks, and bytes so unevenly frequent that their codes
// must be held to 15 bits.

#include "authoring/images/ImageDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace greltix::authoring {
namespace {

struct Rows {
  const char* label;
  std::size_t rowBytes;
  std::size_t rows;
  std::function<unsigned char(std::size_t x, std::size_t y, std::mt19937& random)> byte;
};

void PrintTo(const Rows& c, std::ostream* out) { *out << c.label; }

ByteString pixelsOf(const Rows& c) {
  std::mt19937 random(7);
  ByteString pixels(c.rowBytes * c.rows, '\0');
  for (std::size_t y = 0; y < c.rows; ++y) {
    for (std::size_t x = 0; x < c.rowBytes; ++x) pixels[y * c.rowBytes + x] = static_cast<char>(c.byte(x, y, random));
  }
  return pixels;
}

ByteString withFilterBytes(const ByteString& pixels, std::size_t rowBytes) {
  ByteString stream;
  for (std::size_t at = 0; at < pixels.size(); at += rowBytes) {
    stream.push_back('\0');
    stream += pixels.substr(at, rowBytes);
  }
  return stream;
}

class ImageDeflateRows : public testing::TestWithParam<Rows> {};

TEST_P(ImageDeflateRows, InflateToTheRowsEachAfterFilterByteZero) {
  const Rows& c = GetParam();
  const ByteString pixels = pixelsOf(c);
  const ByteString expected = withFilterBytes(pixels, c.rowBytes);
  const ByteString deflated = deflateImageRows(pixels, c.rowBytes);
  // One byte more than expected: a stream that inflates to too much fails.
  ByteString inflated(expected.size() + 1, '\0');
  uLongf size = inflated.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(deflated.data()), deflated.size()),
            Z_OK);
  inflated.resize(size);
  EXPECT_TRUE(inflated == expected) << "inflated to " << size << " bytes, " << expected.size() << " expected";
}

unsigned char noise(std::size_t, std::size_t, std::mt19937& random) { return static_cast<unsigned char>(random()); }

INSTANTIATE_TEST_SUITE_P(
    Table, ImageDeflateRows,
    testing::Values(Rows{"NoRows", 16, 0, noise},
                    Rows{"OneByte", 1, 1, [](std::size_t, std::size_t, std::mt19937&) -> unsigned char { return 9; }},
                    // A row of one byte and its filter byte is shorter than any match.
                    Rows{"RowsOfOneByteRepeated", 1, 50,
                         [](std::size_t, std::size_t, std::mt19937&) -> unsigned char { return 4; }},
                    Rows{"RowsOfTwoBytesRepeated", 2, 50,
                         [](std::size_t x, std::size_t, std::mt19937&) -> unsigned char { return x == 0 ? 1 : 2; }},
                    Rows{"OneColour", 512, 512,
                         [](std::size_t, std::size_t, std::mt19937&) -> unsigned char { return 0; }},
                    // Texels drawn at 2 x: runs across, each row twice.
                    Rows{"TexelsAtTwice", 512, 512,
                         [](std::size_t x, std::size_t y, std::mt19937&) -> unsigned char {
                           return static_cast<unsigned char>((x / 2 * 31 + y / 2 * 17) % 251);
                         }},
                    // Each row the one above with one byte changed: no whole-row repeat.
                    Rows{"RowsAlmostRepeated", 300, 200,
                         [](std::size_t x, std::size_t y, std::mt19937&) -> unsigned char {
                           return x == y % 300 ? 255 : static_cast<unsigned char>(x % 200);
                         }},
                    // Rows that repeat, each farther back than a match may reach.
                    Rows{"RowsWiderThanTheWindow", 40000, 3,
                         [](std::size_t x, std::size_t, std::mt19937&) -> unsigned char {
                           return static_cast<unsigned char>(x % 97);
                         }},
                    Rows{"NoiseOfManyBlocks", 1000, 300, noise},
                    // Byte k about twice as rare as k - 1: codes far longer than 15 bits before they are held.
                    Rows{"UnevenBytes", 1024, 256,
                         [](std::size_t, std::size_t, std::mt19937& random) -> unsigned char {
                           std::uint32_t bits = static_cast<std::uint32_t>(random()) | 0x8000'0000u;
                           unsigned char k = 0;
                           while ((bits & 1) == 0) {
                             ++k;
                             bits >>= 1;
                           }
                           return k;
                         }}),
    [](const testing::TestParamInfo<Rows>& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace greltix::authoring
