// SPDX-License-Identifier: MIT
// The companion tool's files on Linux: what only POSIX has (links, pipes,
// permissions, a write cut short by the file size limit, the ways flock
// and the lock file's open fail), and the shared contract
// (WholeFilesContractTest.cpp) on this host.

#include "platform/posix/PosixWholeFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/WholeFilesContract.h"
#include "support/FailingPosixCalls.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;

class PosixWholeFilesTest : public testing::Test {
 protected:
  HostPath at(const std::string& relative) const { return dir.pathOf(relative).string(); }

  TempDir dir;
  PosixWholeFiles files;
};

// A directory reached through a link is the directory itself.
TEST_F(PosixWholeFilesTest, APlaceThroughALinkIsTheDirectoryItLeadsTo) {
  dir.makeDirectory("Data");
  dir.writeFile("Data/USER.MOD", "x");
  fs::create_symlink("Data", dir.pathOf("link"));
  const FilePlace read = files.readWhole(at("Data/USER.MOD"), 10).place;
  const FilePlace output = files.checkOutput(at("link/user.mod")).place;
  EXPECT_EQ(output.name, "user.mod");
  ASSERT_TRUE(read.directory.has_value());
  EXPECT_EQ(output.directory, read.directory);
}

// A pipe without a writer would block an open for reading: it is not read.
TEST_F(PosixWholeFilesTest, APipeIsNotRead) {
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  EXPECT_TRUE(files.readWhole(at("pipe"), 100).special);
}

TEST_F(PosixWholeFilesTest, AReplacementKeepsThePermissionsAndLeavesNothingBeside) {
  dir.writeFile("user.mod", "old library");
  // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so the
  // check below notices permissions that were not carried over.
  dir.setMode("user.mod", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const WriteResult written = files.replaceWhole(at("user.mod"), "new library");
  EXPECT_EQ(written.error, HostError::None);
  EXPECT_EQ(dir.readFile("user.mod"), "new library");
  EXPECT_EQ(fs::status(dir.pathOf("user.mod")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"user.mod"});

  // With no old file to replace, the same call creates one.
  EXPECT_EQ(files.replaceWhole(at("new.png"), "image").error, HostError::None);
  EXPECT_EQ(dir.readFile("new.png"), "image");
}

TEST_F(PosixWholeFilesTest, AReplacementThroughALinkReplacesTheFileAndKeepsTheLink) {
  dir.makeDirectory("mods");
  dir.writeFile("mods/real.mod", "old");
  // The target is relative to the directory of the link, not to the working directory.
  fs::create_symlink("mods/real.mod", dir.pathOf("user.mod"));
  EXPECT_EQ(files.replaceWhole(at("user.mod"), "new").error, HostError::None);
  EXPECT_TRUE(fs::is_symlink(dir.pathOf("user.mod")));
  EXPECT_EQ(dir.readFile("mods/real.mod"), "new");
  // Counts the entries directly inside a directory; the iterator leaves out "." and "..".
  const auto entries = [](const fs::path& directory) {
    return std::distance(fs::directory_iterator(directory), fs::directory_iterator());
  };
  // The two entries are the directory "mods" and the link itself.
  EXPECT_EQ(entries(dir.path()), 2) << "something was left beside the link";
  EXPECT_EQ(entries(dir.pathOf("mods")), 1) << "something was left beside the file";
}

// A write cut short by the file size limit stands for any write that fails
// half-way (a full disk, an I/O error): the old file must stay whole.
TEST_F(PosixWholeFilesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  const ByteString old(1000, 'o');
  dir.writeFile("user.mod", old);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
  // the write fails with an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // The limit lies above the 1000 old bytes and below the 10000 new ones, so the write begins well
  // and fails on the way. Only the soft limit is lowered, because a process without privileges
  // could not raise the hard one again.
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const WriteResult written = files.replaceWhole(at("user.mod"), ByteString(10000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and signal handling belong to the whole process, so both are put back before the checks,
  // whose reports may themselves go to a file.
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(written.error, HostError::NoSpace);
  EXPECT_EQ(written.step, WriteResult::Step::Write);
  // rfind() with position 0 asks whether the name starts with this prefix; what follows "new-" is
  // left open. The prefix also shows that the new file was made in the directory of the old one.
  EXPECT_EQ(written.newFile.rfind(at(".user.mod.new-"), 0), 0u) << written.newFile;
  // Comparing inside EXPECT_TRUE keeps a failure from printing both contents in full.
  EXPECT_TRUE(dir.readFile("user.mod") == old);
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"user.mod"}) << "the new file was left behind";
}

// The new file reaches the disk before it takes the old one's name: when the
// flush fails, nothing is renamed and the old file is as it was.
TEST_F(PosixWholeFilesTest, AFlushThatFailsLeavesTheOldFileWhole) {
  dir.writeFile("user.mod", "old library");
  FailingPosixCalls calls;
  PosixWholeFiles failing(calls);
  calls.failCallOn(FailingPosixCalls::Call::Fsync, ".new-" + std::to_string(::getpid()) + "-0", 1, EIO);
  const WriteResult written = failing.replaceWhole(at("user.mod"), "new library");
  EXPECT_EQ(written.error, HostError::IoError);
  EXPECT_EQ(written.step, WriteResult::Step::Write);
  EXPECT_EQ(dir.readFile("user.mod"), "old library");
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"user.mod"}) << "the new file was left behind";
  EXPECT_EQ(calls.openDescriptors(), 0);
}

// Written in pieces, the new file still holds every byte in its place.
TEST_F(PosixWholeFilesTest, AReplacementWrittenInPiecesIsWhole) {
  dir.writeFile("user.mod", "old library");
  FailingPosixCalls calls;
  calls.maxTransfer = 3;
  PosixWholeFiles pieces(calls);
  const ByteString bytes = "a new library, longer than the old one";
  EXPECT_EQ(pieces.replaceWhole(at("user.mod"), bytes).error, HostError::None);
  EXPECT_EQ(dir.readFile("user.mod"), bytes);
  EXPECT_EQ(calls.openDescriptors(), 0);
}

// The hidden new file is made, never opened: a file that already bears its
// name is someone else's and is left alone; the next name is taken.
TEST_F(PosixWholeFilesTest, AFileUnderTheNewFilesNameIsNotTouched) {
  const std::string pid = std::to_string(::getpid());
  const std::string taken = ".user.mod.new-" + pid + "-0";
  dir.writeFile("user.mod", "old library");
  dir.writeFile(taken, "someone else's");
  const WriteResult written = files.replaceWhole(at("user.mod"), "new library");
  EXPECT_EQ(written.error, HostError::None);
  EXPECT_EQ(written.newFile, at(".user.mod.new-" + pid + "-1"));
  EXPECT_EQ(dir.readFile("user.mod"), "new library");
  EXPECT_EQ(dir.readFile(taken), "someone else's");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{taken, "user.mod"}));
}

using Call = FailingPosixCalls::Call;

// Several files as one set: all in place, or where one fails, those after
// it as they were, the ones of its set before it too, and no new file left
// behind nor a descriptor open. More files than one set holds.
struct SetFault {
  const char* label;
  std::function<void(FailingPosixCalls&)> fail;
  std::size_t renamed;
  std::size_t failed;
  WriteResult::Step step;
};

void PrintTo(const SetFault& c, std::ostream* out) { *out << c.label; }

class PosixReplaceAll : public testing::TestWithParam<SetFault> {};

TEST_P(PosixReplaceAll, ReplacesUpToTheOneThatFails) {
  const SetFault& c = GetParam();
  TempDir dir;
  const std::size_t count = PosixWholeFiles::kReplaceSet + 6;
  const auto name = [](std::size_t i) { return "p" + std::to_string(i) + ".png"; };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    names.push_back(name(i));
    dir.writeFile(name(i), "old " + std::to_string(i));
  }
  std::vector<ByteString> bytes;
  std::vector<ByteView> views(count);
  std::vector<Replacement> files;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back("new " + std::to_string(i));
  for (std::size_t i = 0; i < count; ++i) {
    views[i] = bytes[i];
    files.push_back({dir.pathOf(name(i)).string(), std::span<const ByteView>(&views[i], 1)});
  }
  FailingPosixCalls calls;
  c.fail(calls);
  PosixWholeFiles host(calls);
  const ReplaceAllResult result = host.replaceAll(files);
  EXPECT_EQ(result.renamed, c.renamed);
  EXPECT_EQ(result.failed, c.failed);
  EXPECT_EQ(result.failure.error == HostError::None, c.failed == count);
  if (c.failed < count) {
    EXPECT_EQ(result.failure.step, c.step);
  }
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(dir.readFile(name(i)), (i < c.renamed ? "new " : "old ") + std::to_string(i)) << name(i);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.listing(), names) << "a new file was left behind";
  EXPECT_EQ(calls.openDescriptors(), 0);
}

const std::string kPid = std::to_string(::getpid());

INSTANTIATE_TEST_SUITE_P(
    Table, PosixReplaceAll,
    testing::Values(
        SetFault{"NoFailure", [](FailingPosixCalls&) {}, PosixWholeFiles::kReplaceSet + 6,
                 PosixWholeFiles::kReplaceSet + 6, WriteResult::Step::Write},
        // The third's new file cannot be made: nothing of the first set is renamed.
        SetFault{"ACreateInTheFirstSet",
                 [](FailingPosixCalls& c) { c.failCallOn(Call::Open, "p2.png.new-" + kPid + "-0", 1, EACCES); }, 0, 2,
                 WriteResult::Step::Create},
        SetFault{"AFlushInTheFirstSet",
                 [](FailingPosixCalls& c) { c.failCallOn(Call::Fsync, "p5.png.new-" + kPid + "-0", 1, EIO); }, 0, 5,
                 WriteResult::Step::Write},
        // The first set is in place; of the second, nothing.
        SetFault{"AFlushInTheSecondSet",
                 [](FailingPosixCalls& c) {
                   c.failCallOn(Call::Fsync,
                                "p" + std::to_string(PosixWholeFiles::kReplaceSet + 3) + ".png.new-" + kPid + "-0", 1,
                                EIO);
                 },
                 PosixWholeFiles::kReplaceSet, PosixWholeFiles::kReplaceSet + 3, WriteResult::Step::Write},
        // Those renamed before it keep their new bytes.
        SetFault{"ARename",
                 [](FailingPosixCalls& c) { c.failCallOn(Call::Rename, "p4.png.new-" + kPid + "-0", 1, EIO); }, 4, 4,
                 WriteResult::Step::Rename}),
    [](const testing::TestParamInfo<SetFault>& test) { return std::string(test.param.label); });

using Outcome = LockResult::Outcome;

// How each failure of the lock's system calls ends: the outcome, what the
// system said, and no descriptor left open on any path out.
struct LockFault {
  const char* label;
  bool lockFileThere;  ///< made before, as another user's or an earlier command's
  std::function<void(FailingPosixCalls&)> fail;
  Outcome outcome;
  HostError error = HostError::None;
};

void PrintTo(const LockFault& c, std::ostream* out) { *out << c.label; }

class PosixLockFaults : public testing::TestWithParam<LockFault> {};

TEST_P(PosixLockFaults, EndAsTheSystemSaysAndCloseWhatTheyOpened) {
  const LockFault& c = GetParam();
  TempDir dir;
  if (c.lockFileThere) dir.writeFile(".USER.MOD.lock", "");
  FailingPosixCalls calls;
  c.fail(calls);
  PosixWholeFiles files(calls);
  const auto started = std::chrono::steady_clock::now();
  LockResult lock = files.lockExclusively(dir.pathOf(".USER.MOD.lock").string(), std::chrono::milliseconds(40));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(lock.outcome, c.outcome);
  EXPECT_EQ(lock.error, c.error);
  EXPECT_EQ(lock.held != nullptr, c.outcome == Outcome::Held);
  // Only a lock held elsewhere is waited for.
  if (c.outcome == Outcome::Busy) {
    EXPECT_GE(took, std::chrono::milliseconds(40));
  } else {
    EXPECT_LT(took, std::chrono::milliseconds(40));
  }
  lock.held.reset();
  EXPECT_EQ(calls.openDescriptors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PosixLockFaults,
    testing::Values(
        LockFault{"AFileSystemWithoutLocks", false, [](FailingPosixCalls& c) { c.failEveryCall(Call::Flock, ENOLCK); },
                  Outcome::NoLocks, HostError::Other},
        LockFault{"LocksNotSupported", true, [](FailingPosixCalls& c) { c.failEveryCall(Call::Flock, EOPNOTSUPP); },
                  Outcome::NoLocks, HostError::Other},
        LockFault{"HeldElsewhereThroughoutTheWait", false,
                  [](FailingPosixCalls& c) { c.failEveryCall(Call::Flock, EWOULDBLOCK); }, Outcome::Busy},
        LockFault{"InterruptedBySignals", false,
                  [](FailingPosixCalls& c) {
                    c.failCall(Call::Flock, 1, EINTR);
                    c.failCall(Call::Flock, 2, EINTR);
                  },
                  Outcome::Held},
        LockFault{"AnotherUsersLockFileIsOpenedForReading", true,
                  [](FailingPosixCalls& c) { c.failWritingOpensOf(".USER.MOD.lock", EACCES); }, Outcome::Held},
        LockFault{"AReadOnlyFileSystemWithTheLockFileOnIt", true,
                  [](FailingPosixCalls& c) { c.failWritingOpensOf(".USER.MOD.lock", EROFS); }, Outcome::Held},
        LockFault{"ADirectoryThatMayNotBeWritten", false,
                  [](FailingPosixCalls& c) { c.failWritingOpensOf(".USER.MOD.lock", EACCES); }, Outcome::NotOpened,
                  HostError::AccessDenied},
        LockFault{"AReadOnlyFileSystem", false,
                  [](FailingPosixCalls& c) { c.failWritingOpensOf(".USER.MOD.lock", EROFS); }, Outcome::NotOpened,
                  HostError::ReadOnlyMedium},
        LockFault{"NoMoreDescriptors", false, [](FailingPosixCalls& c) { c.failEveryCall(Call::Open, EMFILE); },
                  Outcome::NotOpened, HostError::TooManyFiles},
        // Once locked, whether the file is still the one at the lock's name cannot be told.
        LockFault{"TheLockFileCannotBeLookedAt", true,
                  [](FailingPosixCalls& c) { c.failCallOn(Call::Stat, ".USER.MOD.lock", 1, EIO); }, Outcome::NotOpened,
                  HostError::IoError},
        LockFault{"TheLockedFileCannotBeLookedAt", true,
                  [](FailingPosixCalls& c) { c.failCallOn(Call::Fstat, ".USER.MOD.lock", 1, EIO); }, Outcome::NotOpened,
                  HostError::IoError}),
    [](const testing::TestParamInfo<LockFault>& test) { return std::string(test.param.label); });

// The calls as they go when the holder that this command waited for removed
// the lock file just before it let go: the lock this command gets is of a
// file no longer at the lock's name.
class RemovedMeanwhile final : public FailingPosixCalls {
 public:
  explicit RemovedMeanwhile(std::string path) : path_(std::move(path)) {}
  int open(const char* path, int flags, mode_t mode) override {
    ++opens;
    return FailingPosixCalls::open(path, flags, mode);
  }
  int flock(int fd, int operation) override {
    const int locked = FailingPosixCalls::flock(fd, operation);
    if (locked == 0 && !removed_) {
      removed_ = true;
      ::unlink(path_.c_str());
    }
    return locked;
  }
  int opens = 0;

 private:
  std::string path_;
  bool removed_ = false;
};

TEST_F(PosixWholeFilesTest, ALockOfAFileItsHolderRemovedIsTakenAgainOnTheFileThereNow) {
  dir.writeFile(".USER.MOD.lock", "");
  RemovedMeanwhile calls(at(".USER.MOD.lock"));
  PosixWholeFiles removing(calls);
  LockResult lock = removing.lockExclusively(at(".USER.MOD.lock"), std::chrono::milliseconds(0));
  ASSERT_EQ(lock.outcome, Outcome::Held);
  EXPECT_EQ(calls.opens, 2);
  EXPECT_TRUE(dir.contains(".USER.MOD.lock"));
  // The file there now is the one locked: no other command has its lock.
  EXPECT_EQ(files.lockExclusively(at(".USER.MOD.lock"), std::chrono::milliseconds(0)).outcome, Outcome::Busy);
  lock.held.reset();
  EXPECT_FALSE(dir.contains(".USER.MOD.lock"));
  EXPECT_EQ(calls.openDescriptors(), 0);
}

// A link at the lock's name is not followed: nothing is made where it leads.
TEST_F(PosixWholeFilesTest, ALinkAtTheLocksNameIsNotFollowed) {
  fs::create_symlink("elsewhere", dir.pathOf(".USER.MOD.lock"));
  const LockResult lock = files.lockExclusively(at(".USER.MOD.lock"), std::chrono::milliseconds(0));
  EXPECT_EQ(lock.outcome, Outcome::NotOpened);
  EXPECT_FALSE(dir.contains("elsewhere"));
}

// Through a link the lock is the one of the file the link leads to, which the write replaces.
TEST_F(PosixWholeFilesTest, TheLockOfALinkIsBesideTheFileItLeadsTo) {
  dir.writeFile("mods/real.mod", "library");
  fs::create_symlink("mods/real.mod", dir.pathOf("user.mod"));
  const LockResult byLink = files.lockExclusively(files.editLockPath(at("user.mod")), std::chrono::milliseconds(0));
  ASSERT_EQ(byLink.outcome, Outcome::Held);
  EXPECT_EQ(files.lockExclusively(files.editLockPath(at("mods/real.mod")), std::chrono::milliseconds(0)).outcome,
            Outcome::Busy);
  EXPECT_TRUE(dir.contains("mods/.REAL.MOD.lock"));
  EXPECT_FALSE(dir.contains(".USER.MOD.lock"));
}

// The system takes a lock back from a process that is killed holding it.
TEST_F(PosixWholeFilesTest, AKilledHolderLeavesNoLock) {
  const HostPath lockPath = files.editLockPath(at("user.mod"));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    PosixWholeFiles own;
    const LockResult held = own.lockExclusively(lockPath, std::chrono::milliseconds(0));
    const char said = held.outcome == Outcome::Held ? 'y' : 'n';
    [[maybe_unused]] const ssize_t put = ::write(ready[1], &said, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(said, 'y');
  EXPECT_EQ(files.lockExclusively(lockPath, std::chrono::milliseconds(0)).outcome, Outcome::Busy);
  ::kill(holder, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_EQ(files.lockExclusively(lockPath, std::chrono::milliseconds(0)).outcome, Outcome::Held);
}

// The shared contract on this host, in a fresh directory that is the
// working directory while the test runs.
class PosixWholeFilesUnderTest final : public WholeFilesUnderTest {
 public:
  PosixWholeFilesUnderTest() : before_(fs::current_path()) { fs::current_path(dir_.path()); }
  ~PosixWholeFilesUnderTest() override { fs::current_path(before_); }

  WholeFiles& files() override { return files_; }
  void add(const std::string& relative, ByteView bytes) override {
    if (relative.back() == '/') {
      dir_.makeDirectory(relative);
    } else {
      dir_.writeFile(relative, bytes);
    }
  }
  ByteString read(const std::string& relative) override { return dir_.readFile(relative); }
  std::vector<std::string> listing() override { return dir_.listing(); }
  HostPath pathOf(const std::string& relative) override {
    HostPath path = dir_.path().string();
    if (!relative.empty()) path += "/" + relative;
    return path;
  }
  ByteString relative(const std::string& relative) override { return relative; }
  std::vector<HostPath> otherPathsOf(const std::string& relative) override {
    fs::create_hard_link(dir_.pathOf(relative), dir_.pathOf(relative + ".hard"));
    fs::create_symlink(relative, dir_.pathOf(relative + ".soft"));
    return {pathOf(relative + ".hard"), pathOf(relative + ".soft")};
  }
  HostPath device() override { return "/dev/null"; }

 private:
  TempDir dir_;
  fs::path before_;
  PosixWholeFiles files_;
};

}  // namespace

std::vector<WholeFilesMaker> wholeFilesUnderTest() {
  return {WholeFilesMaker{
      "Posix", [] { return std::unique_ptr<WholeFilesUnderTest>(std::make_unique<PosixWholeFilesUnderTest>()); }}};
}

}  // namespace greltix::test
