// SPDX-License-Identifier: MIT
#include "platform/OverlayFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <cstdint>
#include <random>
#include <vector>

namespace greltix::test {
namespace {

// The file as a plain byte string would hold it, written as a file is.
struct PlainFile {
  ByteString bytes;
  void write(std::int64_t offset, ByteView data) {
    const auto at = static_cast<std::size_t>(offset);
    if (bytes.size() < at + data.size()) bytes.resize(at + data.size(), '\0');
    bytes.replace(at, data.size(), data);
  }
};

OverlayFile::Differences plainDifferences(ByteView a, ByteView b) {
  OverlayFile::Differences found;
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    ++found.bytes;
    if (!found.first) found.first = static_cast<std::int64_t>(i);
  }
  return found;
}

TEST(OverlayFile, ReadsTheCallersBytesInPlaceUntilWritten) {
  const ByteString base = "0123456789";
  OverlayFile file(base);
  EXPECT_EQ(file.size(), 10);
  EXPECT_EQ(file.base().data(), base.data());
  EXPECT_EQ(file.bytes(), base);
  EXPECT_EQ(file.bytes(8, 5), "89");  // cut short at the end
  EXPECT_EQ(file.bytes(10, 1), "");
  char into[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(file.read(-1, into), 0u);
  EXPECT_EQ(file.read(12, into), 0u);
  EXPECT_EQ(file.read(7, into), 3u);
  EXPECT_EQ(ByteView(into, 3), "789");
}

TEST(OverlayFile, RecordsEachWriteWithWhatItReplacedAndLeavesTheBaseAlone) {
  const ByteString base = "0123456789";
  OverlayFile file(base);
  file.write(2, "ab");
  file.write(3, "XYZ");  // over the end of the first write
  file.write(9, "!?");   // past the end of the file
  EXPECT_EQ(base, "0123456789");
  EXPECT_EQ(file.bytes(), "01aXYZ678!?");
  EXPECT_EQ(file.size(), 11);
  EXPECT_EQ(file.writes(), (std::vector<OverlayFile::Write>{{2, "23", "ab"}, {3, "b45", "XYZ"}, {9, "9", "!?"}}));
  // Nothing to write is no write.
  file.write(4, "");
  EXPECT_EQ(file.writes().size(), 3u);
}

TEST(OverlayFile, AWriteBeyondTheEndLeavesZerosBetween) {
  OverlayFile file(ByteView("abc"));
  file.write(6, "Z");
  EXPECT_EQ(file.bytes(), ByteString("abc\0\0\0Z", 7));
  EXPECT_EQ(file.writes().front().before, "");
  file.write(2, "1234");
  EXPECT_EQ(file.writes().back().before, ByteString("c\0\0\0", 4));
  EXPECT_EQ(file.bytes(), ByteString("ab1234Z", 7));
}

// A chunk no write reached is lent from the caller's bytes, one written
// into from its copy, as it now stands; nothing across chunks or in zeros a
// write past the end left.
TEST(OverlayFile, LendsAChunkAsItStands) {
  constexpr auto kChunk = static_cast<std::int64_t>(OverlayFile::kChunkBytes);
  const ByteString base(OverlayFile::kChunkBytes + 100, 'b');
  OverlayFile file(base);
  file.write(kChunk + 10, "written");
  EXPECT_EQ(file.lend(0, 4).data(), base.data());
  EXPECT_EQ(file.lend(kChunk, 20), "bbbbbbbbbbwrittenbbb");
  EXPECT_NE(file.lend(kChunk, 20).data(), base.data() + kChunk);
  EXPECT_EQ(file.lend(kChunk + 90, 100), "bbbbbbbbbb");  // up to the end
  EXPECT_EQ(file.lend(kChunk - 2, 4), "");               // across two chunks
  file.write(3 * kChunk, "Z");
  EXPECT_EQ(file.lend(2 * kChunk, 10), "");  // zeros no write reached
  EXPECT_EQ(file.lend(3 * kChunk, 5), "Z");
  EXPECT_EQ(file.lend(3 * kChunk + 1, 1), "");
  EXPECT_EQ(file.lend(-1, 1), "");
  EXPECT_EQ(file.lend(-1, 1).data(), nullptr) << "nothing lent";
  // From the end on nothing is there: empty, but lent.
  for (const std::int64_t past : {file.size(), file.size() + kChunk}) {
    EXPECT_TRUE(file.lend(past, 10).empty());
    EXPECT_NE(file.lend(past, 10).data(), nullptr);
  }
  EXPECT_NE(OverlayFile(ByteView()).lend(0, 10).data(), nullptr) << "an empty file";
  // A copy shares the chunks; a write to either leaves the other as it was.
  OverlayFile copy = file.copy();
  copy.write(kChunk + 10, "COPY");
  EXPECT_EQ(file.lend(kChunk + 10, 7), "written");
  EXPECT_EQ(copy.lend(kChunk + 10, 7), "COPYten");
  file.write(1, "F");
  EXPECT_EQ(copy.bytes(0, 3), "bbb");
}

// Writing the bytes that stand there is recorded, and copies nothing: what
// is lent is still the caller's bytes, or the chunk a copy shares.
TEST(OverlayFile, AWriteOfTheSameBytesCopiesNothing) {
  const ByteString base = "0123456789";
  OverlayFile file(base);
  file.write(2, "234");
  EXPECT_EQ(file.writes(), (std::vector<OverlayFile::Write>{{2, "234", "234"}}));
  EXPECT_EQ(file.lend(0, 10).data(), base.data());
  file.write(2, "2x4");
  const OverlayFile copy = file.copy();
  OverlayFile again = file.copy();
  again.write(3, "x");
  EXPECT_EQ(again.lend(0, 10).data(), copy.lend(0, 10).data());
  again.write(9, "!");
  EXPECT_NE(again.lend(0, 10).data(), copy.lend(0, 10).data());
  EXPECT_EQ(copy.bytes(), "012x456789");
  EXPECT_EQ(again.bytes(), "012x45678!");
}

// The pieces are the file, one after the other: unwritten chunks lent from
// the caller's bytes, written ones from their copies, zeros past the end.
TEST(OverlayFile, InPiecesIsTheWholeFile) {
  constexpr auto kChunk = static_cast<std::int64_t>(OverlayFile::kChunkBytes);
  const ByteString base(OverlayFile::kChunkBytes * 2 + 300, 'b');
  for (const std::int64_t end : {std::int64_t{0}, kChunk + 5, 4 * kChunk + 7}) {
    OverlayFile file(base);
    file.write(kChunk + 1, "one");
    if (end > 0) file.write(end, "END");
    ByteString joined;
    for (const ByteView piece : file.pieces()) joined += piece;
    EXPECT_TRUE(joined == file.bytes()) << "end " << end << ": " << joined.size() << " bytes in pieces";
    EXPECT_EQ(file.pieces().front().data(), base.data());
  }
  EXPECT_TRUE(OverlayFile(ByteView()).pieces().empty());
}

TEST(OverlayFile, ACopyHasTheBytesButNoneOfTheWritesAndChangesAlone) {
  const ByteString base(300, '.');
  OverlayFile file(base);
  file.write(10, "first");
  OverlayFile copy = file.copy();
  EXPECT_EQ(copy.bytes(), file.bytes());
  EXPECT_TRUE(copy.writes().empty());
  copy.write(12, "SECOND");
  EXPECT_EQ(copy.writes(), (std::vector<OverlayFile::Write>{{12, "rst...", "SECOND"}}));
  EXPECT_EQ(file.bytes(10, 8), "first...");
}

// A file from a chunk on: its bytes, lent from the same chunks, with writes of its own.
TEST(OverlayFile, FromAChunkOnIsThePartOfTheFileSharingItsChunks) {
  constexpr auto kChunk = static_cast<std::int64_t>(OverlayFile::kChunkBytes);
  ByteString base(static_cast<std::size_t>(2 * kChunk + 100), '.');
  base[static_cast<std::size_t>(kChunk)] = 'A';
  OverlayFile file(base);
  file.write(kChunk + 5, "one");
  // Past the caller's bytes: zeros between them and the write.
  file.write(3 * kChunk + 2, "end");
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const OverlayFile part = file.fromChunk(k);
    const std::int64_t start = std::min(static_cast<std::int64_t>(k) * kChunk, file.size());
    EXPECT_EQ(part.size(), file.size() - start);
    EXPECT_TRUE(part.bytes() == file.bytes(start, file.size() - start));
    EXPECT_TRUE(part.writes().empty());
  }
  OverlayFile part = file.fromChunk(1);
  EXPECT_EQ(part.lend(0, 8), "A....one");
  EXPECT_EQ(part.lend(0, 8).data(), file.lend(kChunk, 8).data());
  EXPECT_EQ(file.fromChunk(2).lend(0, 4).data(), base.data() + 2 * kChunk);
  part.write(1, "xy");
  EXPECT_EQ(part.lend(0, 8), "Axy..one");
  EXPECT_EQ(file.lend(kChunk, 8), "A....one");
}

// Many writes, overlapping, touching, inside, around and beyond one another,
// in a small file and across the chunks of a large one, with copies taken
// now and then and chunks lent between the writes: the file reads as a
// plain byte string written the same way, and a copy stays as it was taken
// while it is written on its own.
TEST(OverlayFile, ReadsAsAPlainFileAfterManyWrites) {
  std::mt19937 random(7);
  for (const std::size_t length : {std::size_t{2000}, OverlayFile::kChunkBytes * 2 + 5000}) {
    ByteString base(length, '\0');
    for (char& c : base) c = static_cast<char>('a' + random() % 26);
    const ByteString original = base;
    OverlayFile file(base);
    PlainFile plain{base};
    std::optional<OverlayFile> copy;
    PlainFile copied;
    const auto offset = [&] {
      // Around a chunk boundary or the end, now and then past it.
      const std::size_t anchors[] = {0, OverlayFile::kChunkBytes, 2 * OverlayFile::kChunkBytes, length};
      const std::size_t anchor = anchors[random() % 4];
      return static_cast<std::int64_t>(std::min(anchor, length) - std::min<std::size_t>(anchor, 1500) +
                                       random() % 1700);
    };
    for (int i = 0; i < 400; ++i) {
      const std::int64_t at = offset();
      ByteString data(1 + random() % 300, '\0');
      for (char& c : data) c = static_cast<char>('A' + random() % 26);
      const ByteString before = plain.bytes.substr(std::min<std::size_t>(at, plain.bytes.size()), data.size());
      plain.write(at, data);
      file.write(at, data);
      ASSERT_EQ(file.writes().back().before, before) << "write " << i;
      ASSERT_EQ(file.size(), static_cast<std::int64_t>(plain.bytes.size()));
      const std::int64_t from = offset() % static_cast<std::int64_t>(plain.bytes.size());
      ASSERT_EQ(file.bytes(from, 513), plain.bytes.substr(static_cast<std::size_t>(from), 513)) << "write " << i;
      if (i % 7 == 3) {
        // A chunk lent whole, as the open-file table takes it, where the bytes are in one.
        const ByteView lent = file.lend(from, 700);
        if (!lent.empty()) {
          ASSERT_EQ(lent, plain.bytes.substr(static_cast<std::size_t>(from), 700)) << "write " << i;
        }
      }
      if (i % 50 == 0) {
        copy = file.copy();
        copied = plain;
      } else if (i % 5 == 0) {
        const std::int64_t there = offset();
        copy->write(there, data);
        copied.write(there, data);
      }
    }
    EXPECT_EQ(file.bytes(), plain.bytes);
    EXPECT_EQ(file.differencesFrom(base), plainDifferences(plain.bytes, base));
    EXPECT_EQ(copy->bytes(), copied.bytes);
    EXPECT_EQ(copy->differencesFrom(base), plainDifferences(copied.bytes, base));
    EXPECT_EQ(base, original);
  }
}

// Writes taken back, the last first, leave the file as it was after the
// ones kept, its length too, and are forgotten.
TEST(OverlayFile, TakesBackWritesToTheOnesKept) {
  std::mt19937 random(11);
  const ByteString base(OverlayFile::kChunkBytes + 3000, 'b');
  OverlayFile file(base);
  PlainFile plain{base};
  std::vector<ByteString> after;  // the file after each write
  for (int i = 0; i < 60; ++i) {
    const auto offset = static_cast<std::int64_t>(OverlayFile::kChunkBytes - 2000 + random() % 6000);
    const ByteString data(1 + random() % 400, static_cast<char>('A' + i % 26));
    file.write(offset, data);
    plain.write(offset, data);
    after.push_back(plain.bytes);
  }
  for (const std::size_t kept : {std::size_t{45}, std::size_t{20}, std::size_t{0}}) {
    file.undoWrites(kept);
    EXPECT_EQ(file.writes().size(), kept);
    EXPECT_TRUE(file.bytes() == (kept == 0 ? base : after[kept - 1])) << kept << " kept";
  }
  EXPECT_EQ(file.size(), static_cast<std::int64_t>(base.size()));
}

// What a write taken back had put past the old end is gone with it: a
// later write past the end leaves zeros there, as a file cut short would.
TEST(OverlayFile, AWriteTakenBackLeavesNothingPastTheEnd) {
  for (const bool lentBetween : {false, true}) {
    OverlayFile file(ByteView("abc"));
    file.write(2, "WXYZ");
    if (lentBetween) {
      EXPECT_EQ(file.lend(0, 6), "abWXYZ");
    }
    file.undoWrites(0);
    EXPECT_EQ(file.bytes(), "abc");
    file.write(7, "Q");
    EXPECT_EQ(file.bytes(), ByteString("abc\0\0\0\0Q", 8)) << (lentBetween ? "lent" : "kept aside");
    EXPECT_EQ(file.writes().back().before, "");
  }
}

struct DifferenceCase {
  const char* label;
  ByteString base;
  std::vector<std::pair<std::int64_t, ByteString>> writes;
  ByteString other;
};

void PrintTo(const DifferenceCase& c, std::ostream* out) { *out << c.label; }

class OverlayDifferences : public testing::TestWithParam<DifferenceCase> {};

// Counted over the written places and the base, as a byte-by-byte comparison counts them.
TEST_P(OverlayDifferences, AreThoseOfTheWholeBytes) {
  const DifferenceCase& c = GetParam();
  OverlayFile file(c.base);
  for (const auto& [offset, data] : c.writes) file.write(offset, data);
  EXPECT_EQ(file.differencesFrom(c.other), plainDifferences(file.bytes(), c.other));
}

const ByteString kLong = [] {
  ByteString bytes(20000, 'q');
  for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>('a' + i % 13);
  return bytes;
}();
const ByteString kLongChanged = [] {
  ByteString bytes = kLong;
  bytes[5000] = '#';  // past the first stretches of equal bytes
  bytes[19999] = '#';
  return bytes;
}();

INSTANTIATE_TEST_SUITE_P(
    Table, OverlayDifferences,
    testing::Values(DifferenceCase{"Unwritten", "abcdef", {}, "abcdef"},
                    DifferenceCase{"AWriteThatDiffers", "abcdef", {{2, "XY"}}, "abcdef"},
                    DifferenceCase{"AWriteOfTheOthersBytes", "abcdef", {{2, "XY"}}, "abXYef"},
                    DifferenceCase{"TheBaseDiffersUnwritten", "abcdef", {{0, "a"}}, "abcdeF"},
                    DifferenceCase{"AWriteHidesADifferenceOfTheBase", "abcdef", {{5, "F"}}, "abcdeF"},
                    DifferenceCase{"TheOtherIsLonger", "abc", {{1, "B"}}, "abcdef"},
                    DifferenceCase{"TheOtherIsShorter", "abcdef", {}, "abc"},
                    DifferenceCase{"TheFileGrewPastTheOther", "abc", {{5, "Z"}}, "abc"},
                    DifferenceCase{"ZerosBetweenTheEndAndAWrite", "abc", {{6, "Z"}}, ByteString("abc\0x\0Z", 7)},
                    DifferenceCase{"LongAndAlike", kLong, {{100, "qqq"}, {9000, "!"}}, kLongChanged},
                    DifferenceCase{"Empty", "", {}, ""}),
    [](const testing::TestParamInfo<DifferenceCase>& test) { return test.param.label; });

// Over its own base only the written places are compared, and still counted right.
TEST(OverlayFile, ComparedWithItsOwnBaseDiffersOnlyWhereWritten) {
  OverlayFile file(kLong);
  file.write(10, "??");
  file.write(15000, ByteView(kLong).substr(15000, 4));  // the same bytes again
  file.write(19999, "!!");                              // one byte beyond the end
  EXPECT_EQ(file.differencesFrom(kLong), (OverlayFile::Differences{4, 10}));
}

}  // namespace
}  // namespace greltix::test
