// SPDX-License-Identifier: MIT
#include "platform/BinaryFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "platform/Failure.h"
#include "support/ScriptedHostFiles.h"

namespace greltix::test {
namespace {

// Drives the numbered-file table against a scripted in-memory host and checks the bytes moved, the
// position left behind, the end indicator and the failure number. A test first puts contents or a
// refusal into the host, then calls the table through a file number, and then compares both the
// result and what the host logged. A failing call ends the run, so failures are caught around a
// step and compared as numbers, with 0 meaning that the step finished. Positions given to the
// table count from 1, while the host is asked at offsets counted from 0. The parameterized suites
// share one body per behaviour and keep the edge cases in tables.
constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
// The full upper-case form that "data.bin" resolves to. Contents must be stored under exactly this
// key, because an open that finds no match creates a new empty file instead of failing.
constexpr ByteView kPath = "C:\\DATA.BIN";

// Bytes whose values tell their positions apart.
ByteString numbered(std::size_t count) {
  ByteString bytes(count, '\0');
  // The modulus is 251 and not 256, so blocks of 256 bytes do not look alike: index 256 holds 5
  // while index 0 holds 0. A read taken from the wrong block therefore fails the comparison.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

/// How a step ended the run; failureCode 0 when it did not.
RunEnd endOf(const std::function<void()>& step) { return endRaisedBy(step).value_or(RunEnd{}); }

// Drops the location and keeps the number, so one comparison covers both a failure and, with 0, a
// step that ran to its end.
std::uint16_t failureOf(const std::function<void()>& step) { return endOf(step).failureCode; }

// Google Test builds a new fixture for each test, so neither open numbers nor scripted refusals
// carry over from one test to the next.
class BinaryFileTest : public testing::Test {
 protected:
  /// data.bin holding bytes, opened as number.
  void openWith(const ByteString& bytes, int number = 1) {
    // The contents go in before the open, so the open finds an existing file and the creation path
    // stays out of the test.
    host.files[ByteString(kPath)] = bytes;
    // A fatal assertion in a helper leaves only the helper. The calling test records the failure
    // but still runs its remaining lines.
    ASSERT_TRUE(files.openFile("data.bin", number));
  }
  // Looks up with at(), which does not insert, so checking the contents cannot itself create the
  // file. It returns a reference to the host's current bytes, not to a snapshot taken at opening.
  const ByteString& stored() { return host.files.at(ByteString(kPath)); }

  // Must stay declared before files. Members are destroyed in reverse order, and the table closes
  // its open handles through this host when it is destroyed.
  ScriptedHostFiles host;
  BinaryFile files{host};
};

// One read of count bytes at a position counted from 1. In each row positionAfter equals position
// plus delivered, so a read that finds nothing leaves the position where it was, even far beyond
// the end.
struct ReadCase {
  const char* label;
  std::size_t fileSize;
  std::int32_t position;
  int count;
  std::size_t delivered;
  bool atEnd;
  std::int32_t positionAfter;
};

class BinaryFileReadTest : public BinaryFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(BinaryFileReadTest, DeliversWhatIsThereAndSetsTheIndicatorOnlyWhenShort) {
  const ReadCase& c = GetParam();
  const ByteString bytes = numbered(c.fileSize);
  openWith(bytes);
  // The position is set explicitly even when it is 1, so one body serves reads from the start,
  // from the middle and from beyond the end.
  files.setPosition(1, c.position);
  const ByteString got = files.readBytes(1, c.count);
  // Turns the position into an offset and clamps it to the size, because substr throws when its
  // start lies beyond the end. For position 1000 in a 10-byte file this gives 10, and substr(10,
  // 0) is the empty string.
  const std::size_t from = std::min(bytes.size(), static_cast<std::size_t>(c.position - 1));
  EXPECT_EQ(got, bytes.substr(from, c.delivered));
  EXPECT_EQ(got.size(), c.delivered);
  EXPECT_EQ(files.atEnd(1), c.atEnd);
  EXPECT_EQ(files.currentPosition(1), c.positionAfter);
}

// With 300 bytes, position 257 is offset 256 and leaves 44 bytes, so asking for 256 comes up
// short, sets the indicator and ends at 301. With 512 bytes the same request is filled exactly, so
// the indicator stays off although nothing is left.
INSTANTIATE_TEST_SUITE_P(Table, BinaryFileReadTest,
                         testing::Values(ReadCase{"ShortAtTheEnd", 300, 257, 256, 44, true, 301},
                                         ReadCase{"EndingOnTheLastByte", 512, 257, 256, 256, false, 513},
                                         ReadCase{"WholeFile", 10, 1, 10, 10, false, 11},
                                         ReadCase{"JustAfterTheEnd", 10, 11, 1, 0, true, 11},
                                         ReadCase{"FarBeyondTheEnd", 10, 1000, 1, 0, true, 1000},
                                         ReadCase{"EmptyFile", 0, 1, 5, 0, true, 1}),
                         [](const testing::TestParamInfo<ReadCase>& test) { return std::string(test.param.label); });

// Reaching the end is not enough to set the indicator; a read has to come up short. The first read
// is filled and stops at 513, and the second finds nothing, sets the indicator and leaves the
// position at 513.
TEST_F(BinaryFileTest, TheReadAfterOneEndingOnTheLastByteSetsTheIndicator) {
  openWith(numbered(512));
  files.setPosition(1, 257);
  EXPECT_EQ(files.readBytes(1, 256).size(), 256u);
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readBytes(1, 256), "");
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(files.currentPosition(1), 513);
}

// Number 1 reads 10 of 20 bytes and stands at 11 with its indicator set. Number 2 then adds three
// bytes at 11, and number 1 must see them: what it learned about the end earlier may not hide a
// write made through another number.
TEST_F(BinaryFileTest, AFullReadClearsTheIndicator) {
  openWith(numbered(10));
  ASSERT_TRUE(files.openFile("data.bin", 2));
  files.readBytes(1, 20);
  ASSERT_TRUE(files.atEnd(1));
  files.writeBytesAt(2, 11, "abc");  // the file grows through the other number
  EXPECT_EQ(files.readBytes(1, 3), "abc");
  EXPECT_FALSE(files.atEnd(1));
}

// A request for zero bytes is never short, but it is not a filled read that clears the indicator
// either. It has to leave the state as the previous read set it.
TEST_F(BinaryFileTest, CountZeroReadsNothingAndKeepsTheIndicator) {
  openWith(numbered(10));
  files.readBytes(1, 20);
  ASSERT_TRUE(files.atEnd(1));
  // Remembers the length of the host's read log, so that a needless host call for zero bytes would
  // show up as an extra entry.
  const std::size_t reads = host.reads.size();
  EXPECT_EQ(files.readBytes(1, 0), "");
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(files.currentPosition(1), 11);
  EXPECT_EQ(host.reads.size(), reads);
}

// The position is not checked against the length when it is set. Position 1000 in a 10-byte file
// is accepted and clears the indicator, and only the next read finds nothing there and sets it
// again.
TEST_F(BinaryFileTest, SetPositionBeyondTheEndIsAcceptedAndClearsTheIndicator) {
  openWith(numbered(10));
  files.readBytes(1, 20);
  ASSERT_TRUE(files.atEnd(1));
  files.setPosition(1, 1000);
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.currentPosition(1), 1000);
  EXPECT_EQ(files.readBytes(1, 1), "");
  EXPECT_TRUE(files.atEnd(1));
}

TEST_F(BinaryFileTest, EveryTransferAsksTheHostAtTheFilesOwnOffset) {
  host.files[ByteString(kPath)] = numbered(100);
  // Caching is turned off so that each read call appears in the host's log as a transfer of its
  // own, with the offset and count that the table asked for.
  BinaryFile uncached(host, BinaryFile::Caching::Off);
  ASSERT_TRUE(uncached.openFile("data.bin", 1));
  uncached.setPosition(1, 41);
  uncached.readBytes(1, 7);
  uncached.readInt32(1);
  // Position 41 is offset 40. After 7 bytes the position is 48, so the four-byte integer is asked
  // for at offset 47.
  const std::vector<MemoryHostFiles::Read> expected{{0, 40, 7}, {0, 47, 4}};
  EXPECT_EQ(host.reads, expected);
}

// The field left holds the bytes that remain from the read position onwards, which may be fewer or
// more than the four an integer takes.
struct Int32Case {
  const char* label;
  ByteString left;
  std::int32_t value;
  bool atEnd;
};

class BinaryFileReadInt32Test : public BinaryFileTest, public testing::WithParamInterface<Int32Case> {};

TEST_P(BinaryFileReadInt32Test, IsLittleEndianWithMissingHighBytesZero) {
  const Int32Case& c = GetParam();
  // The three bytes in front place the integer at position 4, so a read that ignored the position
  // and started at the beginning would give a wrong value.
  openWith("abc" + c.left);
  files.setPosition(1, 4);
  EXPECT_EQ(files.readInt32(1), c.value);
  EXPECT_EQ(files.atEnd(1), c.atEnd);
  // The position moves by the bytes that were really there, at most four: two bytes left end at 6,
  // and five bytes left end at 8.
  EXPECT_EQ(files.currentPosition(1), static_cast<std::int32_t>(4 + std::min<std::size_t>(c.left.size(), 4)));
}

// Strings holding a zero byte carry an explicit length, since a plain literal would be cut at the
// first zero. Missing high bytes count as zero, so 01 02 83 gives 0x830201 and a lone ff gives
// 255, not -1. Only a full four bytes can be negative: fe ff ff ff gives -2. Exactly four bytes
// leave the indicator off.
INSTANTIATE_TEST_SUITE_P(Table, BinaryFileReadInt32Test,
                         testing::Values(Int32Case{"TwoBytesLeft", ByteString("\x05\x00", 2), 5, true},
                                         Int32Case{"NothingLeft", "", 0, true},
                                         Int32Case{"OneHighByteLeft", "\xff", 255, true},
                                         Int32Case{"ThreeBytesLeft", "\x01\x02\x83", 0x830201, true},
                                         Int32Case{"FourBytes", "\x01\x02\x03\x04", 0x04030201, false},
                                         Int32Case{"Negative", "\xfe\xff\xff\xff", -2, false},
                                         Int32Case{"MoreThanFour", ByteString("\x10\x00\x00\x00\x99", 5), 16, false}),
                         [](const testing::TestParamInfo<Int32Case>& test) { return std::string(test.param.label); });

// Position 10 is offset 9, so "abc" replaces offsets 9 to 11 and the length stays 20. The position
// moves to 13, just behind the written bytes, and the following read continues from there at
// offset 12.
TEST_F(BinaryFileTest, WriteReplacesBytesInPlaceAndClearsTheIndicator) {
  openWith(numbered(20));
  files.readBytes(1, 30);
  ASSERT_TRUE(files.atEnd(1));
  files.writeBytesAt(1, 10, "abc");
  ByteString expected = numbered(20);
  expected.replace(9, 3, "abc");
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(files.fileLength(1), 20);
  EXPECT_EQ(files.currentPosition(1), 13);
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readBytes(1, 2), numbered(20).substr(12, 2));
}

// The write starts on the last byte: "x" replaces it at position 5, and "yz" extends the file from
// 5 to 7 bytes. The position ends at 8, one beyond the new end.
TEST_F(BinaryFileTest, WritePastTheEndMakesTheFileLonger) {
  openWith(numbered(5));
  files.writeBytesAt(1, 5, "xyz");
  EXPECT_EQ(stored(), numbered(4) + "xyz");
  EXPECT_EQ(files.fileLength(1), 7);
  EXPECT_EQ(files.currentPosition(1), 8);
}

// The read from 7 takes the last four bytes and leaves the position at 11 with the indicator set.
// An empty write at 2 must not move the position there, clear the indicator or reach the host.
TEST_F(BinaryFileTest, AnEmptyWriteChangesNothing) {
  openWith(numbered(10));
  files.setPosition(1, 7);
  files.readBytes(1, 20);
  ASSERT_TRUE(files.atEnd(1));
  files.writeBytesAt(1, 2, "");
  EXPECT_EQ(stored(), numbered(10));
  EXPECT_EQ(files.currentPosition(1), 11);
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_TRUE(host.writes.empty());
}

// By default an open creates what it does not find. A newly opened empty file does not report its
// end yet; the first read that comes up short does that.
TEST_F(BinaryFileTest, AMissingFileIsCreatedEmpty) {
  EXPECT_TRUE(files.openFile("new.bin", 1));
  ASSERT_EQ(host.files.count("C:\\NEW.BIN"), 1u);
  EXPECT_EQ(host.files.at("C:\\NEW.BIN"), "");
  EXPECT_EQ(files.fileLength(1), 0);
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readBytes(1, 1), "");
  EXPECT_TRUE(files.atEnd(1));
}

// With Skip a missing file makes the open return false instead of creating it or ending the run.
// The number stays free, so using it fails as not open and a later open can take it.
TEST_F(BinaryFileTest, SkipLeavesAMissingFileMissing) {
  EXPECT_FALSE(files.openFile("new.bin", 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(host.files.count("C:\\NEW.BIN"), 0u);
  EXPECT_EQ(host.creations, 0);
  EXPECT_EQ(failureOf([&] { files.atEnd(1); }), failure::kBadFileNumber);
  host.files[ByteString(kPath)] = "x";
  EXPECT_TRUE(files.openFile("data.bin", 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(files.readBytes(1, 1), "x");
}

// Lower case is raised and the trailing space dropped before the lookup. The count of one file
// proves that the existing entry was found, because a name formed differently would have created a
// second one.
TEST_F(BinaryFileTest, TheNameIsFormedByTheNameRules) {
  host.files["C:\\TOMB\\DATA\\LEVEL1.PHD"] = "level";
  files.openFile("c:\\tomb\\data\\level1.phd ", 1);
  EXPECT_EQ(files.readBytes(1, 5), "level");
  EXPECT_EQ(host.files.size(), 1u);
}

// Position and indicator belong to the number, not to the file. Number 2 reads three bytes from 5
// and stands at 8 while number 3 is still at 1, and running number 2 into the end leaves number
// 3's indicator off.
TEST_F(BinaryFileTest, OneFileUnderTwoNumbersHasTwoPositions) {
  const ByteString bytes = numbered(50);
  host.files[ByteString(kPath)] = bytes;
  files.openFile("data.bin", 2);
  files.openFile("DATA.BIN", 3);
  files.setPosition(2, 5);
  EXPECT_EQ(files.readBytes(2, 3), bytes.substr(4, 3));
  EXPECT_EQ(files.currentPosition(3), 1);
  EXPECT_EQ(files.readBytes(3, 2), bytes.substr(0, 2));
  EXPECT_EQ(files.currentPosition(2), 8);
  files.readBytes(2, 100);
  EXPECT_TRUE(files.atEnd(2));
  EXPECT_FALSE(files.atEnd(3));
}

// Two open numbers on one file give two closed handles. After reopening number 1 the count rises
// to 3, and the second closeAll in a row finds nothing open and leaves it there.
TEST_F(BinaryFileTest, CloseAllClosesEveryHandleAndFreesTheNumbers) {
  openWith(numbered(3), 1);
  files.openFile("data.bin", 200);
  files.closeAll();
  EXPECT_EQ(host.closed.size(), 2u);
  EXPECT_EQ(failureOf([&] { files.atEnd(200); }), failure::kBadFileNumber);
  EXPECT_TRUE(files.openFile("data.bin", 1));
  files.closeAll();
  files.closeAll();
  EXPECT_EQ(host.closed.size(), 3u);
}

TEST_F(BinaryFileTest, TheTableClosesWhatIsStillOpenWhenItGoes) {
  host.files[ByteString(kPath)] = "x";
  {
    // Lives in a block of its own, so its destructor runs while the host still exists and the
    // closed handle can be counted afterwards.
    BinaryFile other(host);
    other.openFile("data.bin", 4);
  }
  EXPECT_EQ(host.closed.size(), 1u);
}

// The step receives the table as an argument because the tables of cases are built before any
// fixture exists, so a lambda could not capture one.
struct FailureCase {
  const char* label;
  std::function<void(BinaryFile&)> step;
  std::uint16_t failure;
};

class BinaryFileFailureTest : public BinaryFileTest, public testing::WithParamInterface<FailureCase> {};

// File 1 is data.bin with 10 bytes; no other number is open.
TEST_P(BinaryFileFailureTest, EndsTheRunWithItsNumber) {
  openWith(numbered(10));
  EXPECT_EQ(failureOf([&] { GetParam().step(files); }), GetParam().failure);
}

// Several rows fix which check comes first when two things are wrong. A write at 0 to number 9
// reports the position, a negative count on number 9 reports the number, and a bad name with
// number 0 reports the name. Numbers 0 and 256 lie just outside the accepted range, and 32768 is
// one more than a signed 16-bit count can hold. An empty write still has its position checked.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileFailureTest,
    testing::Values(
        FailureCase{"NegativeCount", [](BinaryFile& f) { f.readBytes(1, -1); }, failure::kIllegalCall},
        FailureCase{"CountAbove16Bits", [](BinaryFile& f) { f.readBytes(1, 32768); }, failure::kIllegalCall},
        FailureCase{"SetPositionZero", [](BinaryFile& f) { f.setPosition(1, 0); }, failure::kBadRecordNumber},
        FailureCase{"SetPositionNegative", [](BinaryFile& f) { f.setPosition(1, -7); }, failure::kBadRecordNumber},
        FailureCase{"WriteAtZero", [](BinaryFile& f) { f.writeBytesAt(1, 0, "a"); }, failure::kBadRecordNumber},
        FailureCase{"EmptyWriteAtZero", [](BinaryFile& f) { f.writeBytesAt(1, 0, ""); }, failure::kBadRecordNumber},
        FailureCase{"WritePositionBeforeNumber", [](BinaryFile& f) { f.writeBytesAt(9, 0, "a"); },
                    failure::kBadRecordNumber},
        FailureCase{"WriteNotOpen", [](BinaryFile& f) { f.writeBytesAt(9, 1, "a"); }, failure::kBadFileNumber},
        FailureCase{"ReadNotOpen", [](BinaryFile& f) { f.readBytes(9, 1); }, failure::kBadFileNumber},
        FailureCase{"ReadNegativeNotOpen", [](BinaryFile& f) { f.readBytes(9, -1); }, failure::kBadFileNumber},
        FailureCase{"ReadInt32NotOpen", [](BinaryFile& f) { f.readInt32(9); }, failure::kBadFileNumber},
        FailureCase{"AtEndNotOpen", [](BinaryFile& f) { f.atEnd(9); }, failure::kBadFileNumber},
        FailureCase{"LengthNotOpen", [](BinaryFile& f) { f.fileLength(0); }, failure::kBadFileNumber},
        FailureCase{"PositionNotOpen", [](BinaryFile& f) { f.currentPosition(256); }, failure::kBadFileNumber},
        FailureCase{"SetPositionNotOpen", [](BinaryFile& f) { f.setPosition(9, 1); }, failure::kBadFileNumber},
        FailureCase{"OpenNumberZero", [](BinaryFile& f) { f.openFile("data.bin", 0); }, failure::kBadFileNumber},
        FailureCase{"OpenNumber256", [](BinaryFile& f) { f.openFile("data.bin", 256); }, failure::kBadFileNumber},
        FailureCase{"OpenEmptyName", [](BinaryFile& f) { f.openFile("", 2); }, failure::kBadFileNumber},
        FailureCase{"OpenANumberThatIsOpen", [](BinaryFile& f) { f.openFile("other.bin", 1); },
                    failure::kFileAlreadyOpen},
        FailureCase{"BadNameBeforeBadNumber", [](BinaryFile& f) { f.openFile("a<b", 0); }, failure::kBadFileName},
        FailureCase{"OpenReservedCharacter", [](BinaryFile& f) { f.openFile("a<b", 2); }, failure::kBadFileName},
        FailureCase{"OpenWildcard", [](BinaryFile& f) { f.openFile("*.bin", 2); }, failure::kBadFileName},
        FailureCase{"OpenOtherDriveRelative", [](BinaryFile& f) { f.openFile("d:x.bin", 2); },
                    failure::kDeviceUnavailable},
        FailureCase{"DeleteAnOpenFile", [](BinaryFile& f) { f.deleteFile("Data.Bin"); }, failure::kFileAlreadyOpen},
        FailureCase{"DeleteWithoutMatch", [](BinaryFile& f) { f.deleteFile("none.bin"); }, failure::kFileNotFound},
        FailureCase{"DeleteBadName", [](BinaryFile& f) { f.deleteFile("a|b"); }, failure::kBadFileName},
        FailureCase{"DeleteEmptyName", [](BinaryFile& f) { f.deleteFile(""); }, failure::kBadFileNumber}),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.label); });

// Another file is open meanwhile, which shows that the refusal to delete open files goes by name
// and not by whether anything is open at all.
TEST_F(BinaryFileTest, DeleteRemovesAFileThatIsNotOpen) {
  host.files["C:\\OLD.BIN"] = "x";
  openWith("y");
  files.deleteFile("old.bin");
  EXPECT_EQ(host.files.count("C:\\OLD.BIN"), 0u);
  EXPECT_EQ(host.files.count(ByteString(kPath)), 1u);
}

struct DeleteRefusalCase {
  const char* label;
  HostError error;
  std::uint16_t failure;
};

class BinaryFileDeleteRefusalTest : public BinaryFileTest, public testing::WithParamInterface<DeleteRefusalCase> {};

TEST_P(BinaryFileDeleteRefusalTest, MapsTheHostsRefusal) {
  // The file exists, so the name lookup succeeds and the failure can only come from the scripted
  // removal.
  host.files["C:\\OLD.BIN"] = "x";
  host.removeError = GetParam().error;
  EXPECT_EQ(failureOf([&] { files.deleteFile("old.bin"); }), GetParam().failure);
}

// An error without a number of its own counts as file not found here, whereas opens, creations and
// reads turn the same error into a path access error. The fallback depends on the operation.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileDeleteRefusalTest,
    testing::Values(DeleteRefusalCase{"AccessDenied", HostError::AccessDenied, failure::kPathAccessError},
                    DeleteRefusalCase{"ReadOnlyMedium", HostError::ReadOnlyMedium, failure::kPermissionDenied},
                    DeleteRefusalCase{"Locked", HostError::SharingViolation, failure::kPermissionDenied},
                    DeleteRefusalCase{"DeviceFailed", HostError::IoError, failure::kIoError},
                    DeleteRefusalCase{"Vanished", HostError::NotFound, failure::kFileNotFound},
                    DeleteRefusalCase{"Other", HostError::Other, failure::kFileNotFound}),
    [](const testing::TestParamInfo<DeleteRefusalCase>& test) { return std::string(test.param.label); });

// How the table opens data.bin when the host refuses some of the modes.
struct OpenCase {
  const char* label;
  // Modes not listed here are granted, so an empty map is a host that refuses nothing.
  std::map<AccessMode, HostError> refusals;
  // Compared as a whole, so it fixes the order of the attempts as well as where they stop.
  std::vector<AccessMode> modesAsked;
  std::uint16_t openFailure;   // 0: the file opens
  std::uint16_t writeFailure;  // 0: writes work
};

class BinaryFileOpenModeTest : public BinaryFileTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(BinaryFileOpenModeTest, FallsBackToModestModesWhenAccessIsRefused) {
  const OpenCase& c = GetParam();
  host.files[ByteString(kPath)] = "0123456789";
  host.openRefusals = c.refusals;
  EXPECT_EQ(failureOf([&] { files.openFile("data.bin", 1); }), c.openFailure);
  EXPECT_EQ(host.modesAsked, c.modesAsked);
  // Without an open number the writes below would fail for a different reason than the one the row
  // describes.
  if (c.openFailure != 0) return;
  if (!c.refusals.count(AccessMode::ReadOnly) && c.modesAsked.back() == AccessMode::ReadOnly) {
    EXPECT_EQ(files.readBytes(1, 4), "0123");
  }
  // On a number that was opened read only, the failure appears at the first write and not at the
  // open. Where writing works, "ab" at position 2 replaces offsets 1 and 2 and gives "0ab3456789".
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 2, "ab"); }), c.writeFailure);
  // An empty write is no write: nothing to refuse.
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 2, ""); }), 0);
  EXPECT_EQ(stored(), c.writeFailure == 0 ? "0ab3456789" : "0123456789");
}

using M = AccessMode;
using E = HostError;
// Only AccessDenied, ReadOnlyMedium and SharingViolation lead to the next mode, in the order
// ReadWrite, WriteOnly, ReadOnly; the other errors end the open at the first attempt. If the last
// mode is refused too, its error gives the number: two AccessDenied followed by a SharingViolation
// end as permission denied. If read only succeeds, a later write reports the number that belongs
// to the earlier refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileOpenModeTest,
    testing::Values(
        OpenCase{"ReadWrite", {}, {M::ReadWrite}, 0, 0},
        OpenCase{"WriteOnly", {{M::ReadWrite, E::AccessDenied}}, {M::ReadWrite, M::WriteOnly}, 0, 0},
        OpenCase{"ReadOnlyByPermissions",
                 {{M::ReadWrite, E::AccessDenied}, {M::WriteOnly, E::AccessDenied}},
                 {M::ReadWrite, M::WriteOnly, M::ReadOnly},
                 0,
                 failure::kPathAccessError},
        OpenCase{"ReadOnlyMedium",
                 {{M::ReadWrite, E::ReadOnlyMedium}, {M::WriteOnly, E::ReadOnlyMedium}},
                 {M::ReadWrite, M::WriteOnly, M::ReadOnly},
                 0,
                 failure::kPermissionDenied},
        OpenCase{"ReadOnlyWhileLocked",
                 {{M::ReadWrite, E::SharingViolation}, {M::WriteOnly, E::SharingViolation}},
                 {M::ReadWrite, M::WriteOnly, M::ReadOnly},
                 0,
                 failure::kPermissionDenied},
        OpenCase{"EveryModeLocked",
                 {{M::ReadWrite, E::AccessDenied}, {M::WriteOnly, E::AccessDenied}, {M::ReadOnly, E::SharingViolation}},
                 {M::ReadWrite, M::WriteOnly, M::ReadOnly},
                 failure::kPermissionDenied,
                 0},
        OpenCase{"EveryModeRefused",
                 {{M::ReadWrite, E::AccessDenied}, {M::WriteOnly, E::AccessDenied}, {M::ReadOnly, E::AccessDenied}},
                 {M::ReadWrite, M::WriteOnly, M::ReadOnly},
                 failure::kPathAccessError,
                 0},
        OpenCase{"Directory", {{M::ReadWrite, E::IsDirectory}}, {M::ReadWrite}, failure::kPathAccessError, 0},
        OpenCase{"NoHandleLeft", {{M::ReadWrite, E::TooManyFiles}}, {M::ReadWrite}, failure::kTooManyFiles, 0},
        OpenCase{"DeviceFailed", {{M::ReadWrite, E::IoError}}, {M::ReadWrite}, failure::kIoError, 0},
        OpenCase{"VanishedDirectory", {{M::ReadWrite, E::PathNotFound}}, {M::ReadWrite}, failure::kPathNotFound, 0},
        OpenCase{"VanishedFile", {{M::ReadWrite, E::NotFound}}, {M::ReadWrite}, failure::kFileNotFound, 0},
        OpenCase{"OtherRefusal", {{M::ReadWrite, E::Other}}, {M::ReadWrite}, failure::kPathAccessError, 0}),
    [](const testing::TestParamInfo<OpenCase>& test) { return std::string(test.param.label); });

// Forming the path comes before creating and opening, so a directory that is not there must leave
// both logs untouched.
TEST_F(BinaryFileTest, AMissingDirectoryEndsTheOpen) {
  host.resolveError = HostError::PathNotFound;
  EXPECT_EQ(failureOf([&] { files.openFile("nodir\\x.bin", 1); }), failure::kPathNotFound);
  EXPECT_EQ(host.creations, 0);
  EXPECT_TRUE(host.modesAsked.empty());
}

struct CreationCase {
  const char* label;
  HostError error;
  std::uint16_t failure;
};

class BinaryFileCreationTest : public BinaryFileTest, public testing::WithParamInterface<CreationCase> {};

// The file is missing, so the open has to create it first. When that is refused the run ends at
// once, and no attempt is made to open the file in any mode.
TEST_P(BinaryFileCreationTest, MapsARefusedCreation) {
  host.createError = GetParam().error;
  EXPECT_EQ(failureOf([&] { files.openFile("new.bin", 1); }), GetParam().failure);
  EXPECT_TRUE(host.modesAsked.empty());
}

// A lack of space for the directory entry is reported like a full directory, as too many files.
// The same host error during a write means a full disk instead, so the two mappings cannot be
// merged.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileCreationTest,
    testing::Values(CreationCase{"DirectoryFull", HostError::DirectoryFull, failure::kTooManyFiles},
                    CreationCase{"NoSpaceForTheEntry", HostError::NoSpace, failure::kTooManyFiles},
                    CreationCase{"NoHandleLeft", HostError::TooManyFiles, failure::kTooManyFiles},
                    CreationCase{"NotFound", HostError::NotFound, failure::kFileNotFound},
                    CreationCase{"AccessDenied", HostError::AccessDenied, failure::kPathAccessError},
                    CreationCase{"ReadOnlyMedium", HostError::ReadOnlyMedium, failure::kPermissionDenied},
                    CreationCase{"DeviceFailed", HostError::IoError, failure::kIoError},
                    CreationCase{"Other", HostError::Other, failure::kPathAccessError}),
    [](const testing::TestParamInfo<CreationCase>& test) { return std::string(test.param.label); });

// The field closed tells whether the failed write also gives up the file number, which decides if
// the caller can go on using it.
struct WriteRefusalCase {
  const char* label;
  TransferResult result;
  std::uint16_t failure;
  bool closed;
};

class BinaryFileWriteRefusalTest : public BinaryFileTest, public testing::WithParamInterface<WriteRefusalCase> {};

TEST_P(BinaryFileWriteRefusalTest, EndsTheRunAndClosesTheNumberOnlyWhenShort) {
  const WriteRefusalCase& c = GetParam();
  openWith(numbered(10));
  host.writeResult = c.result;
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 3, "abcd"); }), c.failure);
  EXPECT_EQ(host.closed.size(), c.closed ? 1u : 0u);
  // Asks the table itself and not just the host's log: a closed number fails as not open, while
  // one that stayed open answers normally.
  EXPECT_EQ(failureOf([&] { files.atEnd(1); }), c.closed ? failure::kBadFileNumber : 0);
}

// The write asks for four bytes. Two written without an error still count as a full disk, and
// NoSpace does so whatever the count; both close the number. Any other error keeps its own number
// and leaves the file open, even when some bytes were written, as in the row with IoError and 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileWriteRefusalTest,
    testing::Values(WriteRefusalCase{"Short", {HostError::None, 2}, failure::kDiskFull, true},
                    WriteRefusalCase{"DiskFull", {HostError::NoSpace, 0}, failure::kDiskFull, true},
                    WriteRefusalCase{"DiskFullAfterSome", {HostError::NoSpace, 3}, failure::kDiskFull, true},
                    WriteRefusalCase{"Refused", {HostError::AccessDenied, 0}, failure::kPathAccessError, false},
                    WriteRefusalCase{
                        "ReadOnlyMedium", {HostError::ReadOnlyMedium, 0}, failure::kPermissionDenied, false},
                    WriteRefusalCase{"Locked", {HostError::SharingViolation, 0}, failure::kPermissionDenied, false},
                    WriteRefusalCase{"DeviceFailed", {HostError::IoError, 1}, failure::kIoError, false},
                    WriteRefusalCase{"BadPosition", {HostError::BadPosition, 0}, failure::kBadRecordNumber, false}),
    [](const testing::TestParamInfo<WriteRefusalCase>& test) { return std::string(test.param.label); });

struct ReadRefusalCase {
  const char* label;
  HostError error;
  std::uint16_t failure;
};

class BinaryFileReadRefusalTest : public BinaryFileTest, public testing::WithParamInterface<ReadRefusalCase> {};

TEST_P(BinaryFileReadRefusalTest, EndsTheRunWithTheMappedNumber) {
  openWith(numbered(10));
  host.readError = GetParam().error;
  EXPECT_EQ(failureOf([&] { files.readBytes(1, 4); }), GetParam().failure);
  // The scripted error is still in place, so the second read meets it too. Getting the mapped
  // number again, and not the one for a number that is not open, shows that a failed read leaves
  // the file open.
  EXPECT_EQ(failureOf([&] { files.readInt32(1); }), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileReadRefusalTest,
    testing::Values(ReadRefusalCase{"Refused", HostError::AccessDenied, failure::kPathAccessError},
                    ReadRefusalCase{"Locked", HostError::SharingViolation, failure::kPermissionDenied},
                    ReadRefusalCase{"DeviceFailed", HostError::IoError, failure::kIoError},
                    ReadRefusalCase{"BadPosition", HostError::BadPosition, failure::kBadRecordNumber},
                    ReadRefusalCase{"Other", HostError::Other, failure::kPathAccessError}),
    [](const testing::TestParamInfo<ReadRefusalCase>& test) { return std::string(test.param.label); });

struct DeviceFailureCase {
  const char* label;
  HostError error;
  std::uint16_t failure;
};

// Does not use the shared fixture, because its test needs a new host and table for each step and
// not one pair for the whole test.
class BinaryFileDeviceFailureTest : public testing::TestWithParam<DeviceFailureCase> {};

// The device's own failure keeps its number whichever operation met it, and
// an open is not retried in a more modest mode after one.
TEST_P(BinaryFileDeviceFailureTest, EndsEveryOperationWithTheDevicesNumber) {
  const DeviceFailureCase& c = GetParam();
  struct Step {
    const char* name;
    // Set for operations that work on an already open number. The others are themselves an open or
    // a delete and start with nothing open.
    bool opensFirst;
    std::function<void(ScriptedHostFiles&, HostError)> arrange;
    std::function<void(BinaryFile&)> act;
  };
  const std::vector<Step> steps = {
      {"resolve", false, [](ScriptedHostFiles& h, HostError e) { h.resolveError = e; },
       [](BinaryFile& f) { f.openFile("data.bin", 2); }},
      {"create", false, [](ScriptedHostFiles& h, HostError e) { h.createError = e; },
       [](BinaryFile& f) { f.openFile("new.bin", 2); }},
      {"open", false,
       [](ScriptedHostFiles& h, HostError e) {
         // Only the first mode is refused. If the table wrongly went on to a more modest mode,
         // that attempt would succeed and the expected failure would be missing.
         h.openRefusals = {{AccessMode::ReadWrite, e}};
       },
       [](BinaryFile& f) { f.openFile("data.bin", 2); }},
      {"readBytes", true, [](ScriptedHostFiles& h, HostError e) { h.readError = e; },
       [](BinaryFile& f) { f.readBytes(1, 4); }},
      {"readInt32", true, [](ScriptedHostFiles& h, HostError e) { h.readError = e; },
       [](BinaryFile& f) { f.readInt32(1); }},
      {"writeBytesAt", true,
       [](ScriptedHostFiles& h, HostError e) {
         h.writeResult = TransferResult{e, 0};
       },
       [](BinaryFile& f) { f.writeBytesAt(1, 3, "ab"); }},
      {"fileLength", true,
       [](ScriptedHostFiles& h, HostError e) {
         h.sizeResult = SizeResult{e, 0};
       },
       [](BinaryFile& f) { f.fileLength(1); }},
      {"deleteFile", false, [](ScriptedHostFiles& h, HostError e) { h.removeError = e; },
       [](BinaryFile& f) { f.deleteFile("old.bin"); }},
  };
  for (const Step& step : steps) {
    // Built anew for every step, so an error scripted for one operation cannot be met by the next
    // one.
    ScriptedHostFiles host;
    host.files[ByteString(kPath)] = numbered(10);
    host.files["C:\\OLD.BIN"] = "x";
    BinaryFile files{host};
    if (step.opensFirst) {
      ASSERT_TRUE(files.openFile("data.bin", 1)) << step.name;
    }
    // Comes after the opening above, so that the opening meets a willing host and only the
    // operation under test runs into the error.
    step.arrange(host, c.error);
    const std::size_t modesBefore = host.modesAsked.size();
    EXPECT_EQ(failureOf([&] { step.act(files); }), c.failure) << step.name;
    // An open that meets a device failure asks for one mode and stops. The other steps ask for
    // none, so one is the upper limit for all of them.
    EXPECT_LE(host.modesAsked.size() - modesBefore, 1u) << step.name;
    // A failed operation must leave the stored files as they were: the refused write changes
    // nothing here, and the refused delete leaves the old file in place below.
    EXPECT_EQ(host.files.at(ByteString(kPath)), numbered(10)) << step.name;
    EXPECT_EQ(host.files.count("C:\\OLD.BIN"), 1u) << step.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinaryFileDeviceFailureTest,
    testing::Values(DeviceFailureCase{"NotReady", HostError::NotReady, failure::kDiskNotReady},
                    DeviceFailureCase{"UnknownUnit", HostError::UnknownUnit, failure::kDeviceUnavailable},
                    DeviceFailureCase{"BadMedium", HostError::BadMedium, failure::kMediaError},
                    DeviceFailureCase{"WriteFault", HostError::WriteFault, failure::kDeviceFault},
                    DeviceFailureCase{"OutOfPaper", HostError::OutOfPaper, failure::kOutOfPaper},
                    DeviceFailureCase{"DeviceTimeout", HostError::DeviceTimeout, failure::kDeviceTimeout},
                    DeviceFailureCase{"AnyOtherDeviceFailure", HostError::IoError, failure::kIoError}),
    [](const testing::TestParamInfo<DeviceFailureCase>& test) { return std::string(test.param.label); });

TEST_F(BinaryFileTest, LengthsBeyond32BitsAreRefused) {
  openWith("");
  host.sizeResult = SizeResult{HostError::None, kLargest};
  EXPECT_EQ(files.fileLength(1), kLargest);
  // Widened to 64 bits before adding, since adding 1 to the largest 32-bit value would overflow.
  // This is the first length that no longer fits the result.
  host.sizeResult = SizeResult{HostError::None, std::int64_t{kLargest} + 1};
  EXPECT_EQ(failureOf([&] { files.fileLength(1); }), failure::kBadRecordNumber);
  // The host's own error is reported before the size is looked at, so the size of 0 given along
  // with it plays no part.
  host.sizeResult = SizeResult{HostError::IoError, 0};
  EXPECT_EQ(failureOf([&] { files.fileLength(1); }), failure::kIoError);
}

TEST_F(BinaryFileTest, PositionsStopAtTheLargest32BitValue) {
  openWith("");
  // The stored file is empty, yet the reads below must be filled near the largest position. This
  // switch lets the host deliver bytes there without storing two gigabytes.
  host.endless = true;
  // From 2147483644 three bytes lead exactly to 2147483647, which is still a valid position. One
  // more byte would have to leave the position at 2147483648, so that read is refused.
  files.setPosition(1, kLargest - 3);
  EXPECT_EQ(files.readBytes(1, 3).size(), 3u);
  EXPECT_EQ(files.currentPosition(1), kLargest);
  EXPECT_EQ(failureOf([&] { files.readBytes(1, 1); }), failure::kBadRecordNumber);
  EXPECT_EQ(failureOf([&] {
              files.setPosition(1, kLargest - 1);
              files.readInt32(1);
            }),
            failure::kBadRecordNumber);

  // Writes obey the same limit: two bytes at 2147483645 end at 2147483647, while two bytes from
  // one position later would end beyond it.
  files.writeBytesAt(1, kLargest - 2, "ab");
  EXPECT_EQ(files.currentPosition(1), kLargest);
  // Taken after the last accepted write, so that equal counts at the end prove the refused writes
  // were stopped before they reached the host.
  const std::size_t writes = host.writes.size();
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, kLargest - 1, "ab"); }), failure::kBadRecordNumber);
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, kLargest, "a"); }), failure::kBadRecordNumber);
  EXPECT_EQ(host.writes.size(), writes);
}

TEST_F(BinaryFileTest, FailuresAreReportedWhereTheCallerStands) {
  openWith(numbered(10));
  files.openFile("data.bin", 2);
  // Refusing both writing modes makes the next open fall back to read only. That gives number 3,
  // on which a write fails further down.
  host.openRefusals = {{AccessMode::ReadWrite, HostError::AccessDenied},
                       {AccessMode::WriteOnly, HostError::AccessDenied}};
  files.openFile("data.bin", 3);  // read only
  // Replaces the earlier refusals once number 3 is open, so that opening the free number 4 below
  // fails on the device and not because of the name or the number.
  host.openRefusals = {{AccessMode::ReadWrite, HostError::IoError}};

  // Each step overwrites this just before its failing call, and the loop below compares it with
  // the location that was reported.
  greltix::CallSite here;
  // Each step on one line: the call site taken and the failing call stand on the same line.
  // clang-format off
  const std::vector<std::function<void()>> steps{
      [&] { here = greltix::CallSite::current(); files.setPosition(1, 0); },
      [&] { here = greltix::CallSite::current(); files.readBytes(1, -1); },
      [&] { here = greltix::CallSite::current(); files.readBytes(9, 1); },
      [&] { here = greltix::CallSite::current(); files.readInt32(9); },
      [&] { here = greltix::CallSite::current(); files.atEnd(9); },
      [&] { here = greltix::CallSite::current(); files.currentPosition(9); },
      [&] { here = greltix::CallSite::current(); files.fileLength(9); },
      [&] { here = greltix::CallSite::current(); files.writeBytesAt(3, 1, "z"); },
      [&] { here = greltix::CallSite::current(); files.openFile("a<b", 4); },
      [&] { here = greltix::CallSite::current(); files.openFile("data.bin", 1); },
      [&] { here = greltix::CallSite::current(); files.openFile("data.bin", 4); },
      [&] { here = greltix::CallSite::current(); files.deleteFile("none.bin"); },
      [&] { here = greltix::CallSite::current(); files.deleteFile("data.bin"); },
  };
  // clang-format on
  std::vector<Location> seen;
  for (const auto& step : steps) {
    const RunEnd end = endOf(step);
    EXPECT_NE(end.failureCode, 0) << "line " << here.line();
    EXPECT_EQ(end.location, Location::of(here)) << "line " << here.line();
    seen.push_back(end.location);
  }
  // Neighbouring steps stand on different lines, so equal neighbours would mean that the location
  // came from somewhere inside the table and not from the caller.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i - 1], seen[i]);

  // The same operation from two lines of one test.
  const RunEnd first = endOf([&] { files.readBytes(1, -1); });
  // Same call and same arguments as the line above, so only the place of the call can make the two
  // locations differ.
  const RunEnd second = endOf([&] { files.readBytes(1, -1); });
  EXPECT_NE(first.location, second.location);
}

TEST_F(BinaryFileTest, WriteAndReadFailuresAreReportedWhereTheCallerStands) {
  openWith(numbered(10));
  greltix::CallSite here;
  // No error but 0 of 1 byte written counts as a short write, so the run ends with a full disk and
  // number 1 is closed.
  host.writeResult = TransferResult{HostError::None, 0};
  // clang-format off
  const RunEnd shortWrite = endOf([&] { here = greltix::CallSite::current(); files.writeBytesAt(1, 1, "a"); });
  // clang-format on
  EXPECT_EQ(shortWrite.failureCode, failure::kDiskFull);
  EXPECT_EQ(shortWrite.location, Location::of(here));

  // The short write closed number 1, so it has to be opened again; otherwise the read below would
  // fail as not open and never reach the scripted error.
  files.openFile("data.bin", 1);
  host.readError = HostError::IoError;
  // clang-format off
  const RunEnd failedRead = endOf([&] { here = greltix::CallSite::current(); files.readBytes(1, 2); });
  // clang-format on
  EXPECT_EQ(failedRead.failureCode, failure::kIoError);
  EXPECT_EQ(failedRead.location, Location::of(here));
  // One beyond the largest 32-bit length. The host reports no error, so here the failure is raised
  // by the table's own range check, and it too must carry the caller's line.
  host.sizeResult = SizeResult{HostError::None, std::int64_t{kLargest} + 1};
  // clang-format off
  const RunEnd longFile = endOf([&] { here = greltix::CallSite::current(); files.fileLength(1); });
  // clang-format on
  EXPECT_EQ(longFile.failureCode, failure::kBadRecordNumber);
  EXPECT_EQ(longFile.location, Location::of(here));
}

}  // namespace
}  // namespace greltix::test
