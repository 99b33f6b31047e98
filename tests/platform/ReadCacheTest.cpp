// SPDX-License-Identifier: MIT
#include "platform/ReadCache.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/BinaryFile.h"
#include "platform/MemoryHostFiles.h"
#include "platform/OverlayHostFiles.h"

namespace greltix::test {
namespace {

constexpr auto kBlock = static_cast<std::int32_t>(ReadCache::kBlockBytes);

ByteString numbered(std::size_t count) {
  ByteString bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The same operations on a cached and an uncached table must give the same
// bytes, indicators, positions and file: reads see every earlier write,
// through either number, across block boundaries and at the end of the file.
// So must a table whose host lends its blocks from memory, which are copied
// only when written.
TEST(ReadCacheTest, CachedReadsAgreeWithTheHostUnderRandomReadsAndWrites) {
  std::mt19937 random(1234);
  for (int round = 0; round < 20; ++round) {
    const std::size_t length = ReadCache::kBlockBytes * 2 + random() % 5000;
    MemoryHostFiles cachedHost;
    MemoryHostFiles plainHost;
    cachedHost.files["C:\\DATA.BIN"] = plainHost.files["C:\\DATA.BIN"] = numbered(length);
    const ByteString lentBytes = numbered(length);
    OverlayHostFiles lendingHost;
    lendingHost.hold("C:\\DATA.BIN", OverlayFile(lentBytes));
    BinaryFile cached(cachedHost);
    BinaryFile plain(plainHost, BinaryFile::Caching::Off);
    BinaryFile lending(lendingHost);
    for (BinaryFile* files : {&cached, &plain, &lending}) {
      files->openFile("DATA.BIN", 1);
      files->openFile("DATA.BIN", 2);
    }
    // Positions cluster around block boundaries and the end of the file.
    const auto position = [&] {
      const std::int32_t anchors[] = {1, kBlock - 300, kBlock * 2 - 300, static_cast<std::int32_t>(length) - 300};
      return std::max<std::int32_t>(1, anchors[random() % 4] + static_cast<std::int32_t>(random() % 700));
    };
    for (int step = 0; step < 400; ++step) {
      const int number = 1 + static_cast<int>(random() % 2);
      switch (random() % 5) {
        case 0: {
          const std::int32_t at = position();
          for (BinaryFile* files : {&cached, &plain, &lending}) files->setPosition(number, at);
          break;
        }
        case 1: {
          const int count = static_cast<int>(random() % 700);
          const ByteString expected = plain.readBytes(number, count);
          ASSERT_EQ(cached.readBytes(number, count), expected) << "step " << step;
          ASSERT_EQ(lending.readBytes(number, count), expected) << "step " << step;
          break;
        }
        case 2: {
          const int count = static_cast<int>(random() % 700);
          const ByteString expected(plain.viewBytes(number, count));
          ASSERT_EQ(cached.viewBytes(number, count), expected) << "step " << step;
          ASSERT_EQ(lending.viewBytes(number, count), expected) << "step " << step;
          break;
        }
        case 3: {
          ByteString data(random() % 600, '\0');
          for (char& c : data) c = static_cast<char>(random());
          const std::int32_t at = position();
          for (BinaryFile* files : {&cached, &plain, &lending}) files->writeBytesAt(number, at, data);
          break;
        }
        default: {
          const std::int32_t expected = plain.readInt32(number);
          ASSERT_EQ(cached.readInt32(number), expected) << "step " << step;
          ASSERT_EQ(lending.readInt32(number), expected) << "step " << step;
        }
      }
      for (int n : {1, 2}) {
        ASSERT_EQ(cached.atEnd(n), plain.atEnd(n)) << "step " << step;
        ASSERT_EQ(cached.currentPosition(n), plain.currentPosition(n)) << "step " << step;
        ASSERT_EQ(lending.atEnd(n), plain.atEnd(n)) << "step " << step;
        ASSERT_EQ(lending.currentPosition(n), plain.currentPosition(n)) << "step " << step;
      }
    }
    EXPECT_EQ(cachedHost.files, plainHost.files);
    EXPECT_EQ(lendingHost.file("C:\\DATA.BIN").bytes(), plainHost.files["C:\\DATA.BIN"]);
    EXPECT_EQ(lentBytes, numbered(length));
  }
}

// The reads of texture and colour scans, done on a cached table (which lends
// the next row from the block read last when it lies there) and on an
// uncached one, must agree in every row, pattern row, window, position and
// indicator, and the files in the end. Candidates are rejected (back to the
// same row and pattern row) or written over, and the scan goes on past the
// writes; the files end just before, at or after a block boundary, so rows,
// candidates and windows straddle boundaries and the end of the file, and
// some levels have more blocks than the cache holds. A table whose host
// lends its blocks reads the same.
TEST(ReadCacheTest, ScansReadTheSameThroughLentRowsAsThroughTheHost) {
  std::mt19937 random(4321);
  constexpr int kLevel = 1, kOrg = 2, kMod = 3;
  const std::size_t levelBlocks[] = {1, 2, ReadCache::kBlocks + 1};
  for (int round = 0; round < 6; ++round) {
    const std::size_t levelLength =
        ReadCache::kBlockBytes * levelBlocks[round % 3] + (random() % 3) * 256 + random() % 300 - 150;
    const std::size_t libraryLength = ReadCache::kBlockBytes + random() % 2000 - 1000;
    MemoryHostFiles cachedHost;
    MemoryHostFiles plainHost;
    cachedHost.files["C:\\LEVEL.PHD"] = plainHost.files["C:\\LEVEL.PHD"] = numbered(levelLength);
    cachedHost.files["C:\\USER.MOD"] = plainHost.files["C:\\USER.MOD"] = numbered(libraryLength);
    const ByteString lentLevel = numbered(levelLength), lentLibrary = numbered(libraryLength);
    OverlayHostFiles lendingHost;
    lendingHost.hold("C:\\LEVEL.PHD", OverlayFile(lentLevel));
    lendingHost.hold("C:\\USER.MOD", OverlayFile(lentLibrary));
    BinaryFile cached(cachedHost);
    BinaryFile plain(plainHost, BinaryFile::Caching::Off);
    BinaryFile lending(lendingHost);
    for (BinaryFile* files : {&cached, &plain, &lending}) {
      files->openFile("LEVEL.PHD", kLevel);
      files->openFile("USER.MOD", kOrg);
      files->openFile("USER.MOD", kMod);
    }
    long step = 0;
    const auto agree = [&](const char* what) {
      for (const int n : {kLevel, kOrg, kMod}) {
        ASSERT_EQ(cached.atEnd(n), plain.atEnd(n)) << what << ", step " << step << ", file " << n;
        ASSERT_EQ(cached.currentPosition(n), plain.currentPosition(n)) << what << ", step " << step << ", file " << n;
        ASSERT_EQ(lending.atEnd(n), plain.atEnd(n)) << what << ", step " << step << ", file " << n;
        ASSERT_EQ(lending.currentPosition(n), plain.currentPosition(n)) << what << ", step " << step << ", file " << n;
      }
    };
    // Reads count bytes of a number on both tables; the bytes must agree.
    const auto view = [&](int number, int count, const char* what) {
      ++step;
      const ByteString got(cached.viewBytes(number, count));
      EXPECT_EQ(got, plain.viewBytes(number, count)) << what << ", step " << step;
      EXPECT_EQ(got, lending.viewBytes(number, count)) << what << ", step " << step;
      return got;
    };
    const auto position = [&](int number, std::int32_t at) {
      for (BinaryFile* files : {&cached, &plain, &lending}) files->setPosition(number, at);
    };

    for (int scan = 0; scan < 3; ++scan) {
      const int width = 1 + static_cast<int>(random() % 256);
      // Pattern rows anywhere in the library, the end and the block boundary included.
      const std::int32_t patternStart =
          1 + static_cast<std::int32_t>(random() % 2 == 0 ? random() % libraryLength
                                                          : ReadCache::kBlockBytes - random() % 600);
      position(kLevel, 9);
      position(kOrg, patternStart);
      view(kOrg, width, "first pattern row");
      for (;;) {
        const std::int32_t rowPosition = cached.currentPosition(kLevel);
        ASSERT_EQ(rowPosition, plain.currentPosition(kLevel));
        view(kLevel, 256, "level row");
        agree("after a level row");
        if (random() % 16 == 0) {
          const int rows = 1 + static_cast<int>(random() % 12);
          for (int k = 1; k < rows; ++k) {
            view(kLevel, 256, "row below");
            view(kOrg, width, "pattern row");
          }
          agree("after a candidate");
          if (random() % 4 == 0) {
            // Written over: each row borrowed from the library, as a patch writes it.
            position(kMod, 1 + static_cast<std::int32_t>(random() % libraryLength));
            const std::int32_t column = static_cast<std::int32_t>(random() % 256);
            for (int k = 0; k < rows; ++k) {
              const ByteString row = view(kMod, width, "replacement row");
              for (BinaryFile* files : {&cached, &plain, &lending}) {
                files->writeBytesAt(kLevel, rowPosition + column + 256 * k, row);
              }
            }
            position(kLevel, rowPosition + 256);
          } else {
            position(kLevel, rowPosition);
            position(kOrg, patternStart);
            view(kOrg, width, "first pattern row again");
          }
          agree("after a rejection or a write");
          continue;
        }
        if (cached.atEnd(kLevel)) break;
      }
    }
    // A colour scan: 1000-byte windows stepped by 800, to the end.
    for (std::int32_t window = 1;; window += 800) {
      position(kLevel, window);
      view(kLevel, 1000, "colour window");
      agree("after a colour window");
      if (cached.atEnd(kLevel)) break;
    }
    EXPECT_EQ(cachedHost.files, plainHost.files);
    EXPECT_EQ(lendingHost.file("C:\\LEVEL.PHD").bytes(), plainHost.files["C:\\LEVEL.PHD"]);
  }
}

TEST(ReadCacheTest, ReadingALevelRowByRowCostsOneHostReadPerBlock) {
  MemoryHostFiles host;
  host.files["C:\\DATA.BIN"] = numbered(ReadCache::kBlockBytes * 3 + 100);
  BinaryFile files(host);
  files.openFile("DATA.BIN", 1);
  files.setPosition(1, 9);
  while (!files.atEnd(1)) files.readBytes(1, 256);
  // Going back a row just read costs nothing either.
  files.setPosition(1, kBlock * 3 - 100);
  files.readBytes(1, 256);
  const std::vector<MemoryHostFiles::Read> expected{{0, 0, ReadCache::kBlockBytes},
                                                    {0, kBlock, ReadCache::kBlockBytes},
                                                    {0, kBlock * 2, ReadCache::kBlockBytes},
                                                    {0, kBlock * 3, ReadCache::kBlockBytes}};
  EXPECT_EQ(host.reads, expected);
}

// On a level larger than the cache, a candidate in the last row of a block
// is rejected by the row below it, which lies in the next block; going back
// to the candidate's row must find its block still there: loading the next
// one replaced the block used longest ago, not the one just used.
TEST(ReadCacheTest, SteppingBackAcrossABlockBoundaryInALargeLevelCostsNoHostRead) {
  constexpr std::size_t kLevelBlocks = ReadCache::kBlocks + 2;
  MemoryHostFiles host;
  host.files["C:\\DATA.BIN"] = numbered(ReadCache::kBlockBytes * kLevelBlocks + 100);
  BinaryFile files(host);
  files.openFile("DATA.BIN", 1);
  // The first block beyond the cache's own count ends here.
  const std::int64_t boundary = std::int64_t{kBlock} * (ReadCache::kBlocks + 1);
  int steppedBack = 0;
  files.setPosition(1, 9);
  while (!files.atEnd(1)) {
    const std::int32_t row = files.currentPosition(1);
    files.readBytes(1, 256);
    if (row - 1 + 256 <= boundary && row - 1 + 512 > boundary) {
      files.readBytes(1, 256);
      files.setPosition(1, row);
      files.readBytes(1, 256);
      ++steppedBack;
    }
  }
  ASSERT_EQ(steppedBack, 1);
  std::vector<MemoryHostFiles::Read> expected;
  for (std::size_t block = 0; block <= kLevelBlocks; ++block) {
    expected.push_back({0, kBlock * static_cast<std::int64_t>(block), ReadCache::kBlockBytes});
  }
  EXPECT_EQ(host.reads, expected);
}

// Past the end of a file the lender holds, it lends an empty view that is
// not null: the block holds nothing, and nothing is loaded. A null view is a
// block it cannot lend, which is loaded.
TEST(ReadCacheTest, ABlockLentEmptyIsTheEndOfTheFileAndLoadsNothing) {
  static constexpr char kNothing = '\0';
  for (const bool pastTheEnd : {true, false}) {
    SCOPED_TRACE(pastTheEnd ? "lent empty" : "not lent");
    ReadCache cache;
    cache.lendFrom([&](std::int64_t, std::size_t) { return pastTheEnd ? ByteView(&kNothing, 0) : ByteView(); });
    int loads = 0;
    const auto loader = [](void* context, std::int64_t, std::span<char> into) {
      ++*static_cast<int*>(context);
      return TransferResult{HostError::None, std::min<std::size_t>(into.size(), 3)};
    };
    char into[10];
    EXPECT_EQ(cache.read(0, into, loader, &loads).count, pastTheEnd ? 0u : 3u);
    ByteView view;
    ByteString scratch;
    EXPECT_EQ(cache.view(1, 5, loader, &loads, view, scratch).count, pastTheEnd ? 0u : 2u);
    EXPECT_EQ(loads, pastTheEnd ? 0 : 1);
  }
}

TEST(ReadCacheTest, AFailedLoadIsReportedAndNotKept) {
  ReadCache cache;
  char into[10];
  int calls = 0;
  const auto failing = [](void* context, std::int64_t, std::span<char>) {
    ++*static_cast<int*>(context);
    return TransferResult{HostError::IoError, 0};
  };
  EXPECT_EQ(cache.read(0, into, failing, &calls).error, HostError::IoError);
  EXPECT_EQ(cache.read(0, into, failing, &calls).error, HostError::IoError);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace greltix::test
