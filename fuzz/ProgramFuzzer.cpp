// SPDX-License-Identifier: MIT
// One fuzzer input is one whole run of greltix (FuzzInput.h says how it is
// split into the command tail, the level file and user.mod), made in a fresh
// directory of its own with standard output captured and no terminal. Apart
// from what the sanitizers catch, a run must
//   - come back from runProgram with status 0: every end of a run, normal or
//     through a report, returns there; anything else escaping is a crash;
//   - end in bounded time (libFuzzer's -timeout catches a hang; a run that
//     merely takes too long is caught here);
//   - write the level only over bytes that a library entry holds (a block's
//     rows and a colour are found by comparing them with library bytes, so
//     bytes that occur nowhere in user.mod were never matched), never past
//     its end, and leave it as long as it was; leave user.mod as it was, and
//     no other file behind (a level name may designate user.mod itself: the
//     run then patches the library as its level, and only its length is
//     held to);
//   - print only the system's texts, counters and line ends
//     (RunOutputGrammar).
// A run that breaks one of these prints why and aborts, which libFuzzer
// records as a crash with the input that caused it.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "FuzzInput.h"
#include "platform/CapturedConsoleHost.h"
#include "platform/posix/PosixHostFiles.h"
#include "run/Program.h"
#include "support/RunOutputGrammar.h"

namespace greltix::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr auto kLongestRun = std::chrono::seconds(5);
constexpr ByteView kLibraryFile = "user.mod";

[[noreturn]] void reject(const FuzzCase& run, const std::string& why, ByteView output) {
  std::fprintf(stderr, "\n*** greltix run broke a rule: %s\n*** command tail: \"%s\"\n", why.c_str(),
               run.tail().c_str());
  std::fprintf(stderr, "*** level %zu bytes, user.mod %s%zu bytes; output (%zu bytes):\n", run.level.size(),
               run.withoutLibrary ? "absent, would be " : "", run.library.size(), output.size());
  std::fwrite(output.data(), 1, std::min<std::size_t>(output.size(), 4096), stderr);
  std::fprintf(stderr, "\n");
  std::abort();
}

/// A fresh directory under the system's temporary directory, removed with
/// what it holds when the object goes.
class RunDirectory {
 public:
  RunDirectory() {
    std::string pattern = (fs::temp_directory_path() / "greltix-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~RunDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  const fs::path& path() const { return path_; }

  void write(ByteView name, ByteView bytes) const {
    std::ofstream out(path_ / fs::path(std::string(name)), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", std::string(name).c_str());
      std::abort();
    }
  }

  std::optional<ByteString> read(ByteView name) const {
    std::ifstream in(path_ / fs::path(std::string(name)), std::ios::binary);
    if (!in) return std::nullopt;
    return ByteString(std::istreambuf_iterator<char>(in), {});
  }

  /// Every name in the directory with its length (-1 for anything but a file).
  std::map<std::string, std::int64_t> listing() const {
    std::map<std::string, std::int64_t> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names[entry.path().filename().string()] =
          entry.is_regular_file() ? static_cast<std::int64_t>(entry.file_size()) : -1;
    }
    return names;
  }

 private:
  fs::path path_;
};

/// Makes a directory the working directory while it lives.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& path) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || ::chdir(path.c_str()) != 0) {
      std::perror("chdir");
      std::abort();
    }
  }
  ~WorkingDirectory() {
    if (::fchdir(previous_) != 0) {
      std::perror("fchdir");
      std::abort();
    }
    ::close(previous_);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  int previous_;
};

/// The real calls, watching the writes to the level file: the file that the
/// run opens first (start-up opens the level before the library).
class WatchedCalls final : public PosixCalls {
 public:
  WatchedCalls(ByteView level, ByteView library) : shadow_(level), library_(library) {}

  /// The path of the level file, once the run has opened it.
  const std::optional<std::string>& levelPath() const { return levelPath_; }
  /// The first write that broke the rule, if any.
  const std::optional<std::string>& problem() const { return problem_; }
  /// The level as the writes seen here leave it.
  const ByteString& shadow() const { return shadow_; }

  int open(const char* path, int flags, mode_t mode) override {
    if (!levelPath_) levelPath_ = path;
    const int fd = real_.open(path, flags, mode);
    if (fd >= 0 && *levelPath_ == path) levelDescriptors_.insert(fd);
    return fd;
  }
  int close(int fd) override {
    levelDescriptors_.erase(fd);
    return real_.close(fd);
  }
  ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) override {
    const ssize_t written = real_.pwrite(fd, from, count, offset);
    if (written > 0 && levelDescriptors_.count(fd) != 0) {
      noteWrite(static_cast<std::size_t>(offset),
                ByteView(static_cast<const char*>(from), static_cast<std::size_t>(written)));
    }
    return written;
  }
  ssize_t pread(int fd, void* into, std::size_t count, off_t offset) override {
    return real_.pread(fd, into, count, offset);
  }
  int fstat(int fd, struct stat* status) override { return real_.fstat(fd, status); }
  int stat(const char* path, struct stat* status) override { return real_.stat(path, status); }
  int access(const char* path, int mode) override { return real_.access(path, mode); }
  int unlink(const char* path) override { return real_.unlink(path); }
  int rename(const char* from, const char* to) override { return real_.rename(from, to); }
  int fsync(int fd) override { return real_.fsync(fd); }
  int fchmod(int fd, mode_t mode) override { return real_.fchmod(fd, mode); }
  int fchown(int fd, uid_t owner, gid_t group) override { return real_.fchown(fd, owner, group); }
  char* getcwd(char* buffer, std::size_t size) override { return real_.getcwd(buffer, size); }
  int flock(int fd, int operation) override { return real_.flock(fd, operation); }
  int listDirectory(const char* path, std::vector<ByteString>& names) override {
    return real_.listDirectory(path, names);
  }

 private:
  void noteWrite(std::size_t offset, ByteView bytes) {
    if (problem_) return;
    if (offset + bytes.size() > shadow_.size()) {
      problem_ = std::to_string(bytes.size()) + " bytes written at offset " + std::to_string(offset) +
                 ", past the end of a level of " + std::to_string(shadow_.size());
      return;
    }
    const ByteView replaced = ByteView(shadow_).substr(offset, bytes.size());
    if (library_.find(replaced) == ByteView::npos) {
      problem_ = std::to_string(bytes.size()) + " bytes written at offset " + std::to_string(offset) +
                 " over bytes that user.mod does not hold";
      return;
    }
    shadow_.replace(offset, bytes.size(), bytes);
  }

  RealPosixCalls real_;
  ByteString shadow_;
  ByteView library_;
  std::optional<std::string> levelPath_;
  std::set<int> levelDescriptors_;
  std::optional<std::string> problem_;
};

test::RunExpectation expectationOf(const FuzzCase& run, std::size_t levelLength) {
  const ByteString tail = foldLetters(run.tail());
  test::RunExpectation expected;
  expected.levelName = tail.substr(0, tail.find(' '));
  expected.usageAsked = tail.find("/?") != ByteString::npos;
  char set = 'P';
  for (const char option : ByteView("TPSLG")) {
    if (tail.find(ByteString("/") + option) != ByteString::npos) set = option;
  }
  expected.items = test::setItems(set);
  expected.levelLength = static_cast<std::int64_t>(levelLength);
  return expected;
}

void checkRun(const FuzzCase& run) {
  RunDirectory directory;
  directory.write(kLevelFile, run.level);
  if (!run.withoutLibrary) directory.write(kLibraryFile, run.library);

  CapturedConsoleHost console;
  WatchedCalls calls(run.level, run.withoutLibrary ? ByteView{} : ByteView(run.library));
  PosixHostFiles files(calls);
  const auto start = std::chrono::steady_clock::now();
  int status = -1;
  {
    const WorkingDirectory inside(directory.path());
    status = runProgram(run.tail(), files, console);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  const ByteView output = console.output;

  if (status != 0) reject(run, "exit status " + std::to_string(status), output);
  if (took > kLongestRun) {
    reject(
        run,
        "the run took " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) + " ms",
        output);
  }

  const bool levelIsLibrary = calls.levelPath() && fs::path(*calls.levelPath()).filename() == std::string(kLibraryFile);
  if (!levelIsLibrary) {
    if (calls.problem()) reject(run, *calls.problem(), output);
    if (directory.read(kLevelFile) != calls.shadow()) reject(run, "the level holds bytes no write put there", output);
  }
  const ByteString libraryBefore = run.withoutLibrary ? ByteString{} : run.library;
  for (const auto& [name, length] : directory.listing()) {
    if (name == kLevelFile) {
      if (length != static_cast<std::int64_t>(run.level.size())) {
        reject(run, "the level file is now " + std::to_string(length) + " bytes long", output);
      }
    } else if (name == kLibraryFile) {
      if (levelIsLibrary) {
        if (length != static_cast<std::int64_t>(libraryBefore.size())) {
          reject(run, "user.mod, patched as the level, is now " + std::to_string(length) + " bytes long", output);
        }
      } else if (directory.read(kLibraryFile) != libraryBefore) {
        reject(run, "user.mod changed", output);
      }
    } else {
      reject(run, "the run left a file " + name + " behind", output);
    }
  }
  if (!directory.read(kLevelFile)) reject(run, "the level file is gone", output);
  if (!run.withoutLibrary && !directory.read(kLibraryFile)) reject(run, "user.mod is gone", output);

  const std::size_t levelLength = levelIsLibrary ? libraryBefore.size() : run.level.size();
  if (const auto violation = test::grammarViolation(output, expectationOf(run, levelLength))) {
    reject(run, "output: " + *violation, output);
  }
}

}  // namespace
}  // namespace greltix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto run = greltix::fuzz::decodeFuzzCase(greltix::ByteView(reinterpret_cast<const char*>(data), size));
  // Too short to make a run of: keep it out of the corpus.
  if (!run) return -1;
  greltix::fuzz::checkRun(*run);
  return 0;
}
