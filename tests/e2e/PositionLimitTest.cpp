// SPDX-License-Identifier: MIT
// Positions are signed 32-bit: a level file or a library so large that a
// position would pass 2,147,483,647 ends the run with "Numero del record
// errato" (63), neither crashing nor wrapping around to a small position.
// The files are sparse, so they take no disk space.
//   - A level longer than that is refused at start-up, whatever its length
//     modulo 2^32.
//   - A level of exactly 2,147,483,647 bytes is opened; the colour patch's
//     windows reach its last byte, after which the position would be 2^31.
//     One byte shorter, the scan ends normally.
//   - A library longer than that: a lookup that finds nothing scans it to
//     the 32-bit limit. That is 27 million windows, so that case runs only
//     in an optimised build without sanitizers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "support/LibraryBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define GRELTIX_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRELTIX_TEST_SANITIZED 1
#endif
#endif

namespace greltix::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kLargestPosition = 2'147'483'647;

#if defined(NDEBUG) && !defined(GRELTIX_TEST_SANITIZED)
constexpr bool kOptimisedBuild = true;
#else
constexpr bool kOptimisedBuild = false;
#endif

const ByteString kLevelStart = ByteString("\x20\0\0\0\x01\0\0\0", 8) + "level data";

ByteString maskLocation(const ByteString& output) {
  static const std::regex location(" all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}\r\n");
  return std::regex_replace(output, location, " all'indirizzo XXXX:XXXX\r\n");
}

const ByteString kBadRecordNumber = "\r\nNumero del record errato nel modulo LOSVANDE all'indirizzo XXXX:XXXX\r\n";

/// A file that begins with `start` and is `length` bytes long, the rest a hole.
void writeSparse(const TempDir& dir, const std::string& name, ByteView start, std::int64_t length) {
  dir.writeFile(name, start);
  std::filesystem::resize_file(dir.pathOf(name), static_cast<std::uintmax_t>(length));
}

/// The first bytes of a file and its length, which is all a sparse file has.
struct FileShape {
  ByteString start;
  std::int64_t length = 0;
  friend bool operator==(const FileShape&, const FileShape&) = default;
  friend void PrintTo(const FileShape& shape, std::ostream* out) {
    *out << shape.length << " bytes beginning \"" << shape.start << "\"";
  }
};

FileShape shapeOf(const TempDir& dir, const std::string& name, std::size_t startBytes) {
  std::ifstream in(dir.pathOf(name), std::ios::binary);
  ByteString start(startBytes, '\0');
  in.read(start.data(), static_cast<std::streamsize>(startBytes));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return {start, static_cast<std::int64_t>(std::filesystem::file_size(dir.pathOf(name)))};
}

ProcessResult runIn(const TempDir& dir) {
  ProcessRequest request;
  request.arguments = {"LEVEL.PHD", "/P"};
  request.workingDirectory = dir.path();
  request.timeout = 120s;
  return runProcess(request);
}

/// Every texture item of Parziale with headers that disagree, so each one is
/// passed over at once, then color1.
ByteString coloursOnlyLibrary() {
  ByteString library;
  for (const char* item : {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
    library += rawTextureEntry(ByteString(item) + ".org", 32, 1, "xxxx") +
               rawTextureEntry(ByteString(item) + ".mod", 32, 2, "yyyyyyyy");
  }
  return library + colourEntry("color1.org", "QQQQ") + colourEntry("color1.mod", "RRRR");
}

ByteString texturesPassedOver() {
  ByteString out;
  for (const char* item : {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"}) {
    out += "Ricerca di " + ByteString(item) + ".orgIntestazione File Sorgente diversi\r\n";
  }
  return out + "Sostituzione del colore color1 ";
}

class LevelTooLong : public testing::TestWithParam<std::int64_t> {};

TEST_P(LevelTooLong, IsRefusedAtStartUp) {
  TempDir dir;
  writeSparse(dir, "LEVEL.PHD", kLevelStart, GetParam());
  dir.writeFile("user.mod", coloursOnlyLibrary());
  const ProcessResult result = runIn(dir);
  ASSERT_EQ(result.exitStatus, 0) << "signal " << result.terminatingSignal;
  EXPECT_EQ(maskLocation(result.standardOutput), kBadRecordNumber);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(shapeOf(dir, "LEVEL.PHD", kLevelStart.size()), (FileShape{kLevelStart, GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LevelTooLong,
                         testing::Values(kLargestPosition + 1,        // 2^31
                                         kLargestPosition + 1 + 100,  // 2 GiB and a little
                                         (std::int64_t{1} << 32) + 5  // 5 if cut to 32 bits
                                         ),
                         [](const testing::TestParamInfo<std::int64_t>& test) { return std::to_string(test.param); });

struct ScanCase {
  const char* name;
  std::int64_t length;
  ByteString output;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class LevelAtTheLimit : public testing::TestWithParam<ScanCase> {};

TEST_P(LevelAtTheLimit, IsScannedUpToIt) {
  TempDir dir;
  writeSparse(dir, "LEVEL.PHD", kLevelStart, GetParam().length);
  dir.writeFile("user.mod", coloursOnlyLibrary());
  const ProcessResult result = runIn(dir);
  ASSERT_EQ(result.exitStatus, 0) << "signal " << result.terminatingSignal;
  EXPECT_EQ(maskLocation(result.standardOutput), GetParam().output);
  EXPECT_EQ(shapeOf(dir, "LEVEL.PHD", kLevelStart.size()), (FileShape{kLevelStart, GetParam().length}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LevelAtTheLimit,
                         testing::Values(ScanCase{"LastPositionInUse", kLargestPosition,
                                                  texturesPassedOver() + kBadRecordNumber},
                                         ScanCase{"OneByteShort", kLargestPosition - 1,
                                                  texturesPassedOver() + "sostituzione NON eseguita\r\n"}),
                         [](const testing::TestParamInfo<ScanCase>& test) { return std::string(test.param.name); });

TEST(LibraryTooLong, EndsALookupThatFindsNothingAtTheLimit) {
  if (!kOptimisedBuild) GTEST_SKIP() << "scans 2 GiB in 100-byte windows: run in an optimised build";
  TempDir dir;
  dir.writeFile("LEVEL.PHD", kLevelStart + ByteString(600, '.'));
  const ByteString libraryStart = ">notes       <";
  writeSparse(dir, "user.mod", libraryStart, kLargestPosition + 1 + 100);
  const ProcessResult result = runIn(dir);
  ASSERT_EQ(result.exitStatus, 0) << "signal " << result.terminatingSignal;
  // Not the stop of a missing entry: the lookup never reached the end.
  EXPECT_EQ(maskLocation(result.standardOutput), "Ricerca di D1.org" + kBadRecordNumber);
  EXPECT_EQ(shapeOf(dir, "user.mod", libraryStart.size()), (FileShape{libraryStart, kLargestPosition + 1 + 100}));
}

}  // namespace
}  // namespace greltix::test
