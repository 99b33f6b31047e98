// SPDX-License-Identifier: MIT
#include "library/PatchLibrary.h"

#include <gtest/gtest.h>

#include "library/FileNumbers.h"
#include "support/LibraryBytes.h"
#include "support/PatchFixture.h"

namespace greltix::test {
namespace {

ByteString filler(std::size_t count) { return ByteString(count, '.'); }
// The head of an entry without its 14-byte tag, which leaves the 4 bytes of the length field. It
// serves rows that spell out a tag by hand.
ByteString len(std::int32_t value) { return entryHead("", value).substr(14); }

struct LookupCase {
  const char* label;
  ByteString library;
  ByteString name;
  // The value of the length field, or 0 if the tag is missing. An entry with length field 0 gives
  // 0 too, so the result alone does not tell the two apart.
  std::int32_t result;
  // Counted from 1. After a hit it is the first data byte; after a miss it is one past the
  // library's last byte.
  std::int32_t positionAfter;
  bool atEndAfter;
};

class LookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, FindsTheFirstMatchingTagAndLeavesTheFileOnItsData) {
  const LookupCase& c = GetParam();
  PatchFixture f;
  f.open("level", c.library);
  // Starts at a value no row expects, so a lookup that never ran cannot pass for one that returned
  // 0.
  std::int32_t result = -1;
  EXPECT_EQ(f.run([&] { result = PatchLibrary(f.files()).findEntry(c.name, file::kOrgLibrary); }), std::nullopt);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(f.files().currentPosition(file::kOrgLibrary), c.positionAfter);
  EXPECT_EQ(f.files().atEnd(file::kOrgLibrary), c.atEndAfter);
}

const ByteString kD1 = entryHead("D1.org", 7) + "DATA123";
// With 86 bytes before it, the tag takes positions 87 to 100, the last it can have inside the
// first window of 100 bytes. The length field already lies outside, at 101 to 104, and the data
// start at 105.
const ByteString kAt87 = filler(86) + entryHead("D1.org", 0x01020304) + "xyz";
// The tag takes positions 90 to 103, so the first window holds only part of it. The second starts
// at 81 and holds all of it; the data start at 90 + 18 = 108.
const ByteString kAt90 = filler(89) + entryHead("D1.org", 9) + filler(50);

// Positions after a hit are the tag's position plus 18, so thirteen bytes before a tag at 14 give
// 32. If the file ends inside the length field, the bytes there are count: 30 + 14 + 2 bytes give
// length 5 and position 47. Tags are matched anywhere, even in the data of an earlier entry, and
// the first match wins.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupTest,
    testing::Values(LookupCase{"TagAtPosition1", kD1, "D1.org", 7, 19, false},
                    LookupCase{"TagAt87EndsTheFirstWindow", kAt87, "D1.org", 0x01020304, 105, false},
                    LookupCase{"TagAt90CrossesIntoSecondWindow", kAt90, "D1.org", 9, 108, false},
                    LookupCase{"StoredInOtherCase", ">d1.ORG      <" + len(3) + "abc", "D1.org", 3, 19, false},
                    LookupCase{"LookedUpInOtherCase", kD1, "d1.ORG", 7, 19, false},
                    LookupCase{"StoredWithoutPadding", ">D1.org<" + len(3) + filler(40), "D1.org", 0, 53, true},
                    LookupCase{"StoredWithLeadingBlank", "> D1.org     <" + len(3) + filler(40), "D1.org", 0, 58 + 1,
                               true},
                    // The next ">" is sought from the byte after the last one, not from past a tag.
                    LookupCase{"GreaterThanRightBeforeTheTag", ">" + kD1, "D1.org", 7, 20, false},
                    LookupCase{"GreaterThanThirteenBytesBeforeTheTag", ">" + filler(12) + kD1, "D1.org", 7, 32, false},
                    LookupCase{"ThirteenthByteIgnored", entryHead("ABCDEFGHIJKLmnop", 4) + "wxyz", "ABCDEFGHIJKLzzzz",
                               4, 19, false},
                    LookupCase{"FirstOfTwoEqualTags", entryHead("D1.org", 1) + "a" + entryHead("D1.org", 2) + "bb",
                               "D1.org", 1, 19, false},
                    LookupCase{"EqualTagInLaterWindowLoses",
                               filler(150) + entryHead("D1.org", 5) + filler(200) + entryHead("D1.org", 6), "D1.org", 5,
                               169, false},
                    LookupCase{"TagInsideEarlierEntryData", entryHead("X.mod", 20) + entryHead("D1.org", 1) + "z",
                               "D1.org", 1, 37, false},
                    LookupCase{"LengthFieldZero", entryHead("D1.org", 0) + "abc", "D1.org", 0, 19, false},
                    LookupCase{"TagIsTheLastFourteenBytes", filler(30) + entryHead("D1.org", 0).substr(0, 14), "D1.org",
                               0, 45, true},
                    LookupCase{"TagFollowedByTwoBytes",
                               filler(30) + entryHead("D1.org", 0).substr(0, 14) + ByteString("\x05\x00", 2), "D1.org",
                               5, 47, true},
                    LookupCase{"HighBytesNotFolded", entryHead("\xe9.org", 2) + "ab", "\xc9.org", 0, 21, true},
                    LookupCase{"HighBytesEqual", entryHead("\xe9.org", 2) + "ab", "\xe9.ORG", 2, 19, false},
                    LookupCase{"EmptyLibrary", "", "D1.org", 0, 1, true},
                    LookupCase{"NoTagInExactly100Bytes", filler(100), "D1.org", 0, 101, true},
                    LookupCase{"NoTagIn101Bytes", filler(101), "D1.org", 0, 102, true}),
    [](const testing::TestParamInfo<LookupCase>& test) { return std::string(test.param.label); });

TEST(LookupWindows, AFullWindowEndingOnTheLastByteIsFollowedByATwentyByteWindow) {
  PatchFixture f;
  // Caching is off so that each window shows up as its own read in the host's record.
  f.open("level", filler(100), BinaryFile::Caching::Off);
  f.run([&] { PatchLibrary(f.files()).findEntry("D1.org", file::kOrgLibrary); });
  // Windows overlap by 20 bytes, more than the 14 of a tag, so a tag cut by the end of one is
  // whole in the next. The second read asks for 100 bytes at offset 80 and gets the last 20. It is
  // needed because a full first window does not show that the file ends there.
  const std::vector<MemoryHostFiles::Read> expected{{1, 0, 100}, {1, 80, 100}};
  EXPECT_EQ(f.host().reads, expected);
}

TEST(LookupWindows, AnEmptyLibraryIsReadOnce) {
  PatchFixture f;
  f.open("level", "", BinaryFile::Caching::Off);
  f.run([&] { PatchLibrary(f.files()).findEntry("D1.org", file::kOrgLibrary); });
  // A read that comes back short ends the scan, so there is no second one at offset 80.
  const std::vector<MemoryHostFiles::Read> expected{{1, 0, 100}};
  EXPECT_EQ(f.host().reads, expected);
}

TEST(LookupWindows, EveryCallScansFromTheFirstByteWhereverTheFileStood) {
  PatchFixture f;
  f.open("level", kD1 + filler(300));
  PatchLibrary library(f.files());
  // Puts the file well past the tag at position 1, so a scan that went on from there would miss
  // it.
  f.files().setPosition(file::kOrgLibrary, 250);
  EXPECT_EQ(library.findEntry("D1.org", file::kOrgLibrary), 7);
  // The first call left the file at 19, again behind the tag. The repeat shows that neither that
  // position nor the shared `PatchLibrary` object affects the next lookup.
  EXPECT_EQ(library.findEntry("D1.org", file::kOrgLibrary), 7);
  EXPECT_EQ(f.files().currentPosition(file::kOrgLibrary), 19);
}

}  // namespace
}  // namespace greltix::test
