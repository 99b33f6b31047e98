// SPDX-License-Identifier: MIT
#include "library/EntryFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace greltix::test {
namespace {

using namespace std::string_literals;

// A tag is ">", twelve characters and "<". Shorter names are filled up with blanks and longer ones
// cut, so two names that agree in their first twelve characters share a tag. The lookup form is in
// capitals, while the stored form keeps the name's case.
TEST(EntryTag, IsFourteenBytesPaddedOrCutAndFoldedForTheLookup) {
  EXPECT_EQ(entryformat::lookupTag("D1.org"), ">D1.ORG      <");
  EXPECT_EQ(entryformat::lookupTag("abcdefghijklmnop"), ">ABCDEFGHIJKL<");
  EXPECT_EQ(entryformat::lookupTag(""), ">            <");
  // Only a to z fold: bytes from 0x80 up stay as they are.
  EXPECT_EQ(entryformat::lookupTag("\xE0x"), ">\xE0X          <");
  EXPECT_EQ(entryformat::storedTag("d1.Org"), ">d1.Org      <");
}

TEST(EntryEncoding, TextureEntryIsTagLengthHeaderAndRows) {
  // The length field covers the 4 header bytes and the pixels: 4 + 6 = 10. The width goes in times
  // eight, 2 as 0x10, and the row count as it is.
  EXPECT_EQ(entryformat::encodeTextureEntry("D1.org", 2, 3, "abcdef"), ">D1.org      <\x0A\0\0\0\x10\0\x03\0abcdef"s);
  // Header values stored as given, negative ones as two's complement.
  EXPECT_EQ(entryformat::encodeTextureEntry("x", entryformat::TextureHeader{-8, 1}, ""),
            ">x           <\x04\0\0\0\xF8\xFF\x01\0"s);
}

TEST(EntryEncoding, ColourEntryLengthFieldCountsItsBytes) {
  EXPECT_EQ(entryformat::encodeColourEntry("color1.org", "RGB"), ">color1.org  <\x03\0\0\0RGB"s);
  EXPECT_EQ(entryformat::encodeHead("a", -2), ">a           <\xFE\xFF\xFF\xFF"s);
}

struct CountCase {
  std::int32_t lengthField;
  std::int16_t count;
};

class ColourCount : public testing::TestWithParam<CountCase> {};

// An entry can have a length field other than 0 and still a count of 0, as 0x10000 does. 0x10005
// gives 5, and 0x8000 turns negative.
TEST_P(ColourCount, IsTheLowerSixteenBitsSigned) {
  EXPECT_EQ(entryformat::colourCount(GetParam().lengthField), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(LengthFields, ColourCount,
                         testing::Values(CountCase{48, 48}, CountCase{0x10000, 0}, CountCase{0x10005, 5},
                                         CountCase{0x8000, -32768}, CountCase{-1, -1}, CountCase{32767, 32767}));

TEST(EntryDecoding, ReadsLittleEndianValuesAndCountsMissingHighBytesAsZero) {
  EXPECT_EQ(entryformat::decodeInt16("\x34\x12"), 0x1234);
  EXPECT_EQ(entryformat::decodeInt16("\xFF\xFF"), -1);
  // A 16-bit value needs both bytes, whereas the length field below accepts any number of them:
  // missing ones count as 0 and a fifth is ignored.
  EXPECT_EQ(entryformat::decodeInt16("\x01"), std::nullopt);
  EXPECT_EQ(entryformat::decodeLengthField("\x05\x00"s), 5);
  EXPECT_EQ(entryformat::decodeLengthField(""), 0);
  EXPECT_EQ(entryformat::decodeLengthField("\x01\x02\x03\x04\x05"), 0x04030201);
}

TEST(EntryDecoding, TextureHeaderNeedsFourBytes) {
  // Bytes after the fourth are left alone, so the whole entry data can be passed in.
  EXPECT_EQ(entryformat::decodeTextureHeader("\x10\0\x03\0rows"s), (entryformat::TextureHeader{16, 3}));
  EXPECT_EQ(entryformat::decodeTextureHeader("\x10\0\x03"s), std::nullopt);
  EXPECT_EQ(entryformat::decodeTextureHeader(""), std::nullopt);
}

TEST(TextureHeader, RowLengthIsTheFirstValueOverEightTruncatedTowardZero) {
  EXPECT_EQ((entryformat::TextureHeader{263, 1}.width()), 32);
  // Division, not a shift: -7 / 8 is 0, where an arithmetic shift would give -1.
  EXPECT_EQ((entryformat::TextureHeader{-7, 1}.width()), 0);
  EXPECT_EQ((entryformat::TextureHeader{-8, 1}.width()), -1);
  // Shapes compare by row length and not by the raw value: 256 and 263 both give 32. The row count
  // has to match as well.
  EXPECT_TRUE((entryformat::TextureHeader{256, 32}.sameShape({263, 32})));
  EXPECT_FALSE((entryformat::TextureHeader{256, 32}.sameShape({256, 16})));
}

}  // namespace
}  // namespace greltix::test
