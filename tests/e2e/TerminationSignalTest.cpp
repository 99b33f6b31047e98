// SPDX-License-Identifier: MIT
// Requests to terminate from outside. One that arrives while a block's rows
// are being written waits until the block is whole, so the level never holds
// half a block because of it: shown deterministically with a signal raised
// from inside the second row's write, and with the real program killed while
// it writes a block of 32767 rows. When that write fails instead, the
// failure is reported before the request ends the run. A run killed at an interactive console
// leaves the terminal as it found it (echo and line editing back, cursor
// shown, scroll region whole); a user break, and a hang-up ignored by
// whoever started the program, change nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CapturedConsoleHost.h"
#include "platform/Process.h"
#include "platform/posix/PosixHostFiles.h"
#include "run/Program.h"
#include "support/FailingPosixCalls.h"
#include "support/LibraryBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kLevelHeader = 8;
constexpr std::size_t kRow = 256;

struct SignalCase {
  int signal;
  const char* name;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
std::string signalName(const testing::TestParamInfo<SignalCase>& test) { return test.param.name; }

const auto kTerminationSignals =
    testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"}, SignalCase{SIGQUIT, "SIGQUIT"});

/// A level whose rows 0 to height - 1 begin with the D1.org block (`width`
/// bytes of 'o' per row), and the library with D1.org and D1.mod ('m').
struct BlockFixture {
  ByteString level;
  ByteString library;
  ByteString patchedLevel;  // the level with the whole block written

  BlockFixture(std::size_t width, int height) {
    const ByteString header("\x20\0\0\0\x01\0\0\0", kLevelHeader);
    ByteString levelRow = ByteString(width, 'o') + ByteString(kRow - width, '.');
    ByteString patchedRow = ByteString(width, 'm') + ByteString(kRow - width, '.');
    level = header;
    patchedLevel = header;
    for (int k = 0; k < height; ++k) {
      level += levelRow;
      patchedLevel += patchedRow;
    }
    const std::vector<ByteString> orgRows(static_cast<std::size_t>(height), ByteString(width, 'o'));
    const std::vector<ByteString> modRows(static_cast<std::size_t>(height), ByteString(width, 'm'));
    library = textureEntry("D1.org", orgRows) + textureEntry("D1.mod", modRows);
  }
};

/// The real calls, with a signal raised from inside the n-th write, before
/// the write itself is made.
class SignalInsideWrite : public FailingPosixCalls {
 public:
  SignalInsideWrite(int signal, int atWrite) : signal_(signal), atWrite_(atWrite) {}
  ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) override {
    if (++writes_ == atWrite_) ::raise(signal_);
    return FailingPosixCalls::pwrite(fd, from, count, offset);
  }

 private:
  int signal_;
  int atWrite_;
  int writes_ = 0;
};

void noCoreFiles() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

/// waitpid with a limit; the child is killed when it overruns.
std::optional<int> waitForChild(pid_t child, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(2ms);
  }
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

class TerminationDuringABlock : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminationDuringABlock, WaitsUntilTheWholeBlockIsWritten) {
  const BlockFixture fixture(4, 3);
  TempDir dir;
  dir.writeFile("LEVEL.PHD", fixture.level);
  dir.writeFile("user.mod", fixture.library);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    noCoreFiles();
    prepareProcess();
    SignalInsideWrite calls(GetParam().signal, 2);
    calls.workingDirectory = dir.path().string();
    PosixHostFiles files(calls);
    CapturedConsoleHost console;
    runProgram("LEVEL.PHD /P", files, console);
    ::_exit(0);  // not reached when the signal ends the run
  }
  const std::optional<int> status = waitForChild(child, 20s);
  ASSERT_TRUE(status) << "the run did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal) << describeStatus(*status);
  EXPECT_EQ(dir.readFile("LEVEL.PHD"), fixture.patchedLevel) << "the block is not whole";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationDuringABlock, kTerminationSignals, signalName);

/// Standard output into a descriptor, so that what a run printed outlives a
/// child that a signal ends.
class DescriptorConsoleHost : public CapturedConsoleHost {
 public:
  explicit DescriptorConsoleHost(int fd) : fd_(fd) {}
  void writeStandardOutput(ByteView bytes) override {
    while (!bytes.empty()) {
      const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
      if (done <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(done));
    }
  }

 private:
  int fd_;
};

ByteString readToEnd(int fd) {
  ByteString all;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(got));
  return all;
}

class FailureDuringABlock : public testing::TestWithParam<SignalCase> {};

TEST_P(FailureDuringABlock, ReportsTheFailureBeforeTheRequestEndsTheRun) {
  const BlockFixture fixture(4, 3);
  TempDir dir;
  dir.writeFile("LEVEL.PHD", fixture.level);
  dir.writeFile("user.mod", fixture.library);
  int output[2];
  ASSERT_EQ(::pipe(output), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(output[0]);
    noCoreFiles();
    prepareProcess();
    // The request comes inside the second row's write, which then finds the disk full.
    SignalInsideWrite calls(GetParam().signal, 2);
    calls.failCallOn(FailingPosixCalls::Call::Pwrite, "/LEVEL.PHD", 2, ENOSPC);
    calls.workingDirectory = dir.path().string();
    PosixHostFiles files(calls);
    DescriptorConsoleHost console(output[1]);
    runProgram("LEVEL.PHD /P", files, console);
    ::_exit(0);  // not reached when the signal ends the run
  }
  ::close(output[1]);
  const std::optional<int> status = waitForChild(child, 20s);
  const ByteString printed = readToEnd(output[0]);
  ::close(output[0]);
  ASSERT_TRUE(status) << "the run did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal) << describeStatus(*status);
  const std::regex report(
      "Ricerca di D1\\.org       9\r\n\r\nDisco pieno nel modulo LOSVANDE all'indirizzo "
      "[0-9A-F]{4}:[0-9A-F]{4}\r\n");
  EXPECT_TRUE(std::regex_match(printed, report)) << "printed: " << printed;
  ByteString firstRowWritten = fixture.level;
  firstRowWritten.replace(kLevelHeader, 4, "mmmm");
  EXPECT_EQ(dir.readFile("LEVEL.PHD"), firstRowWritten);
}

INSTANTIATE_TEST_SUITE_P(Signals, FailureDuringABlock, kTerminationSignals, signalName);

/// The program as a child of its own: standard input and output /dev/null,
/// no controlling terminal.
pid_t startRedirected(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
  ArgumentVector argv(greltixBinary(), arguments);
  const std::string where = directory.string();
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0) ::_exit(127);
  if (::chdir(where.c_str()) != 0) ::_exit(127);
  ::execv(argv.program(), argv.data());
  ::_exit(127);
}

char byteAt(int fd, std::size_t offset) {
  char byte = 0;
  return ::pread(fd, &byte, 1, static_cast<off_t>(offset)) == 1 ? byte : '\0';
}

TEST(TerminationOfTheProgram, KilledWhileItWritesABlockOf32767RowsLeavesTheBlockWhole) {
  constexpr int kHeight = 32767;
  const BlockFixture fixture(kRow, kHeight);
  TempDir dir;
  dir.writeFile("LEVEL.PHD", fixture.level);
  dir.writeFile("user.mod", fixture.library);
  const int level = ::open(dir.pathOf("LEVEL.PHD").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(level, 0);

  const pid_t child = startRedirected(dir.path(), {"LEVEL.PHD", "/P"});
  ASSERT_GT(child, 0);
  // The first row written tells that the block is under way.
  const auto limit = std::chrono::steady_clock::now() + 60s;
  bool begun = false;
  while (!(begun = byteAt(level, kLevelHeader) == 'm') && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(100us);
  }
  const bool midBlock = begun && byteAt(level, kLevelHeader + kRow * (kHeight - 1)) == 'o';
  ::kill(child, SIGTERM);
  const std::optional<int> status = waitForChild(child, 60s);
  ::close(level);
  ASSERT_TRUE(status) << "the run did not end";
  ASSERT_TRUE(begun) << "the block was never begun; the run ended with " << describeStatus(*status);
  if (!midBlock) GTEST_SKIP() << "the block was whole before the signal could be sent";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << describeStatus(*status);
  const ByteString after = dir.readFile("LEVEL.PHD");
  ASSERT_EQ(after.size(), fixture.patchedLevel.size());
  std::size_t rowsWritten = 0;
  for (std::size_t k = 0; k < kHeight; ++k) rowsWritten += after[kLevelHeader + kRow * k] == 'm' ? 1 : 0;
  EXPECT_EQ(rowsWritten, static_cast<std::size_t>(kHeight));
  EXPECT_TRUE(after == fixture.patchedLevel) << "bytes other than the block's rows changed";
}

// ---------------------------------------------------------------------------
// At an interactive console.

/// The program on a pseudo-terminal of its own (its controlling terminal,
/// standard input, output and error). The test keeps the terminal's other
/// side open too, to read its settings after the program is gone.
class ProgramOnTerminal {
 public:
  ProgramOnTerminal(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                    bool ignoreHangUp) {
    ArgumentVector argv(greltixBinary(), arguments);
    const std::string where = directory.string();
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // A fresh terminal's settings, as the program finds them.
    int freshMaster = -1;
    int freshTerminal = -1;
    if (::openpty(&freshMaster, &freshTerminal, nullptr, nullptr, &size) == 0) {
      tcgetattr(freshTerminal, &initial_);
      ::close(freshTerminal);
      ::close(freshMaster);
    }
    child_ = ::forkpty(&master_, nullptr, &initial_, &size);
    if (child_ == 0) {
      noCoreFiles();
      if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);  // as nohup starts it
      if (::chdir(where.c_str()) != 0) ::_exit(127);
      ::execv(argv.program(), argv.data());
      ::_exit(127);
    }
    if (child_ > 0) terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~ProgramOnTerminal() {
    if (child_ > 0 && !status_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (master_ >= 0) ::close(master_);
  }
  ProgramOnTerminal(const ProgramOnTerminal&) = delete;
  ProgramOnTerminal& operator=(const ProgramOnTerminal&) = delete;

  bool started() const { return child_ > 0 && terminal_ >= 0; }
  /// The settings the program was started with.
  const termios& initial() const { return initial_; }
  pid_t pid() const { return child_; }
  const ByteString& output() const { return output_; }

  termios settings() const {
    termios now{};
    tcgetattr(terminal_, &now);
    return now;
  }
  bool echoes() const { return (settings().c_lflag & ECHO) != 0; }

  void type(ByteView keys) { EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  /// Reads what the program writes until `done` holds or the time is up.
  template <typename Done>
  bool readUntil(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      drain(5ms);
    }
    return true;
  }

  /// The child's end: its wait status, or nullopt when it is still running after `limit`.
  std::optional<int> waitForEnd(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      drain(5ms);
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) status_ = status;
    }
    drain(20ms);
    return status_;
  }

 private:
  void drain(std::chrono::milliseconds wait) {
    pollfd readable{master_, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(wait.count())) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
  }

  termios initial_{};
  pid_t child_ = -1;
  int master_ = -1;
  int terminal_ = -1;
  std::optional<int> status_;
  ByteString output_;
};

constexpr ByteView kPrompt = "Premere un tasto per tornare al sistema";
constexpr ByteView kTerminalReset = "\x1b[r\x1b[?25h";

/// Starts a run that fails at start-up (the level's directory is missing) and
/// waits until the key prompt has turned echo off.
void untilTheKeyWait(ProgramOnTerminal& program) {
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.readUntil([&] { return program.output().find(kPrompt) != ByteString::npos; }, 20s))
      << "no key prompt; the terminal shows: " << program.output();
  ASSERT_TRUE(program.readUntil([&] { return !program.echoes(); }, 5s)) << "echo never went off";
}

class TerminationAtTheConsole : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminationAtTheConsole, PutsTheTerminalBackAndEndsByTheSignal) {
  TempDir dir;
  ProgramOnTerminal program(dir.path(), {"NODIR\\LEVEL.PHD"}, false);
  const termios before = program.initial();
  untilTheKeyWait(program);
  if (HasFatalFailure()) return;

  ASSERT_EQ(::kill(program.pid(), GetParam().signal), 0);
  const std::optional<int> status = program.waitForEnd(10s);
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal) << describeStatus(*status);
  const termios after = program.settings();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "echo " << ((after.c_lflag & ECHO) ? "on" : "off") << ", line editing "
                                           << ((after.c_lflag & ICANON) ? "on" : "off");
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  const ByteString afterPrompt = program.output().substr(program.output().find(kPrompt));
  EXPECT_NE(afterPrompt.find(kTerminalReset), ByteString::npos) << "no reset sequence after the prompt";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationAtTheConsole, kTerminationSignals, signalName);

struct IgnoredCase {
  const char* name;
  int signal;
  bool ignoredAtStart;
};

void PrintTo(const IgnoredCase& c, std::ostream* out) { *out << c.name; }

class SignalsThatChangeNothing : public testing::TestWithParam<IgnoredCase> {};

TEST_P(SignalsThatChangeNothing, LeaveTheKeyWaitToTheKey) {
  TempDir dir;
  ProgramOnTerminal program(dir.path(), {"NODIR\\LEVEL.PHD"}, GetParam().ignoredAtStart);
  const termios before = program.initial();
  untilTheKeyWait(program);
  if (HasFatalFailure()) return;

  ASSERT_EQ(::kill(program.pid(), GetParam().signal), 0);
  EXPECT_FALSE(program.waitForEnd(300ms)) << "the signal ended the program";
  program.type("x");
  const std::optional<int> status = program.waitForEnd(10s);
  ASSERT_TRUE(status) << "the key did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
  EXPECT_EQ(program.settings().c_lflag, before.c_lflag);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalsThatChangeNothing,
                         testing::Values(IgnoredCase{"UserBreak", SIGINT, false},
                                         IgnoredCase{"HangUpUnderNohup", SIGHUP, true}),
                         [](const testing::TestParamInfo<IgnoredCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
