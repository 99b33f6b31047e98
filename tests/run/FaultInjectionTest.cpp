// SPDX-License-Identifier: MIT
// Whole runs on real files in which one system call fails as a broken or
// full disk, a locked file or a read-only medium would make it fail: the
// exact output (the report's location aside, whose form is checked), the
// level file's bytes afterwards, and every descriptor closed at the end.
// The run applies Parziale to a level holding the D1 block (3 rows of 4
// bytes at the start of level rows 0 to 2); without a fault it would write
// the block and stop at D2, which the library lacks.

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/CapturedConsoleHost.h"
#include "platform/posix/PosixHostFiles.h"
#include "run/Program.h"
#include "support/FailingPosixCalls.h"
#include "support/LibraryBytes.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

using Call = FailingPosixCalls::Call;

// Runs the whole program on a temporary directory, with one system call made to fail, and compares
// output, level bytes and open descriptors with a table. Each FaultCase sets its fault on a
// FailingPosixCalls, which PosixHostFiles then uses for its file access. The expected texts are
// built from the same pieces as the real output, with report locations masked on both sides. The
// number of rows written ties each fault to the exact state the level must be left in.
constexpr std::size_t kLevelHeader = 8;
constexpr std::size_t kRow = 256;
constexpr int kBlockRows = 3;

// Source and replacement rows differ only in their third byte: blockRow('o', 0) is "D1oa" and
// blockRow('m', 0) is "D1ma". The last letter tells the rows apart, so a row written in the wrong
// place shows up.
ByteString blockRow(char kind, int k) { return ByteString("D1") + kind + static_cast<char>('a' + k); }

/// The level with rows 0 to `written - 1` of the block replaced.
ByteString levelWith(int written) {
  // The explicit length is needed because the literal holds zero bytes, at which a plain
  // conversion would end. Four rows of dots follow, of which the block uses the first three.
  ByteString level = ByteString("\x20\0\0\0\x01\0\0\0", kLevelHeader) + ByteString(kRow * 4, '.');
  for (int k = 0; k < kBlockRows; ++k) {
    // With `written` 1 the rows become "D1ma", "D1ob" and "D1oc", the state after a failure on the
    // second write.
    level.replace(kLevelHeader + kRow * static_cast<std::size_t>(k), 4, blockRow(k < written ? 'm' : 'o', k));
  }
  return level;
}

ByteString library() {
  std::vector<ByteString> org;
  std::vector<ByteString> mod;
  for (int k = 0; k < kBlockRows; ++k) {
    org.push_back(blockRow('o', k));
    mod.push_back(blockRow('m', k));
  }
  return textureEntry("D1.org", org) + textureEntry("D1.mod", mod);
}

ByteString maskLocation(const ByteString& output) {
  // The pattern demands upper-case digits and the line end. A location of any other form stays
  // unmasked and makes the comparison fail, which is how the form is checked.
  static const std::regex location(" all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}\r\n");
  return std::regex_replace(output, location, " all'indirizzo XXXX:XXXX\r\n");
}

ByteString report(ByteView text) {
  return "\r\n" + ByteString(text) + " nel modulo LOSVANDE all'indirizzo XXXX:XXXX\r\n";
}

const ByteString kSearching = "Ricerca di D1.org";
// The counter is right-aligned in eight columns. It counts bytes from 1, so the first row, after
// the 8 header bytes, gives 9.
const ByteString kFirstCounter = "       9\r\n";

struct FaultCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and must get all
  // they need from the argument.
  void (*inject)(FailingPosixCalls&);
  ByteString output;
  int rowsWritten;
  bool withLibrary = true;
};

// Makes a failing case print its name; without it GoogleTest would dump the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultInjectionTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultInjectionTest, ReportsTheFailureAndKeepsWhatWasWritten) {
  const FaultCase& c = GetParam();
  TempDir dir;
  dir.writeFile("LEVEL.PHD", levelWith(0));
  if (c.withLibrary) dir.writeFile("user.mod", library());
  FailingPosixCalls calls;
  calls.workingDirectory = dir.path().string();
  // Faults count calls from the moment they are set, so this comes before the program's files
  // exist and the first matching call of the run is number 1.
  c.inject(calls);
  CapturedConsoleHost console;
  {
    // The inner block destroys the host files before the checks below, so whatever they close on
    // destruction is closed by the time the level is read and the descriptors are counted.
    PosixHostFiles files(calls);
    // The exit code is 0 for every case, so a failure is visible only in the output.
    EXPECT_EQ(runProgram("LEVEL.PHD /P", files, console), 0);
  }
  EXPECT_EQ(maskLocation(console.output), c.output);
  EXPECT_EQ(dir.readFile("LEVEL.PHD"), levelWith(c.rowsWritten));
  EXPECT_EQ(calls.openDescriptors(), 0) << "a file was left open";
}

const ByteString kAccessError = report("Errore di accesso al percorso di ricerca del file");
const ByteString kPermissionDenied = report("Permesso negato");
const ByteString kIoError = report("Errore di I/O su periferica");

// Each row costs one pwrite, so failing the second leaves one row replaced and failing the third
// leaves two. An nth of 0 fails every open, including a retry for reading only, and the report
// then comes before any search. Refusing only the writing opens of the level lets the scan run,
// and the failure appears at the first write. The same errno can give different texts: ENOSPC is
// "Disco pieno" on a write but "Troppi file" when the library has to be created.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInjectionTest,
    testing::Values(FaultCase{"NoFault", [](FailingPosixCalls&) {},
                              kSearching + kFirstCounter +
                                  "sostituzione eseguita\r\nRicerca di D2.org\r\n\r\nSTOP nel modulo "
                                  "LOSVANDE all'indirizzo XXXX:XXXX\r\n",
                              kBlockRows},
                    FaultCase{"WriteRefused",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Pwrite, "/LEVEL.PHD", 1, EPERM); },
                              kSearching + kFirstCounter + kAccessError, 0},
                    FaultCase{"DiskFullOnTheSecondRow",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Pwrite, "/LEVEL.PHD", 2, ENOSPC); },
                              kSearching + kFirstCounter + report("Disco pieno"), 1},
                    FaultCase{"QuotaExceededOnTheThirdRow",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Pwrite, "/LEVEL.PHD", 3, EDQUOT); },
                              kSearching + kFirstCounter + report("Disco pieno"), 2},
                    FaultCase{"IoErrorOnAWrite",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Pwrite, "/LEVEL.PHD", 2, EIO); },
                              kSearching + kFirstCounter + kIoError, 1},
                    FaultCase{"IoErrorOnAReadOfTheLevel",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Pread, "/LEVEL.PHD", 1, EIO); },
                              kSearching + kFirstCounter + kIoError, 0},
                    FaultCase{"IoErrorOnAReadOfTheLibrary",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Pread, "/user.mod", 1, EIO); },
                              kSearching + kIoError, 0},
                    FaultCase{"ReadOnlyMedium",
                              [](FailingPosixCalls& calls) { calls.failWritingOpensOf("/LEVEL.PHD", EROFS); },
                              kSearching + kFirstCounter + kPermissionDenied, 0},
                    FaultCase{"LevelAllowsOnlyReading",
                              [](FailingPosixCalls& calls) { calls.failWritingOpensOf("/LEVEL.PHD", EACCES); },
                              kSearching + kFirstCounter + kAccessError, 0},
                    FaultCase{"LevelOpenRefusedForEveryMode",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Open, "/LEVEL.PHD", 0, EACCES); },
                              kAccessError, 0},
                    FaultCase{"LevelLockedForEveryMode",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Open, "/LEVEL.PHD", 0, ETXTBSY); },
                              kPermissionDenied, 0},
                    FaultCase{"LibraryOpenRefusedForEveryMode",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Open, "/user.mod", 0, EACCES); },
                              kAccessError, 0},
                    FaultCase{"LibraryOnAReadOnlyMediumOpensForReading",
                              [](FailingPosixCalls& calls) { calls.failWritingOpensOf("/user.mod", EROFS); },
                              kSearching + kFirstCounter +
                                  "sostituzione eseguita\r\nRicerca di D2.org\r\n\r\nSTOP nel modulo "
                                  "LOSVANDE all'indirizzo XXXX:XXXX\r\n",
                              kBlockRows},
                    FaultCase{"NoRoomToCreateTheLibrary",
                              [](FailingPosixCalls& calls) { calls.failCallOn(Call::Open, "/user.mod", 0, ENOSPC); },
                              report("Troppi file"), 0, false}),
    [](const testing::TestParamInfo<FaultCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
