// SPDX-License-Identifier: MIT
// The library a command changes is read under its lock, on this host's own
// files, with the lock's outcome scripted where the system cannot be made
// to give it: held from the read until the new library is in place; found
// again once the lock is held (made or linked elsewhere while the command
// waited); given up when another holds it, warned about where the file
// system gives no locks, refused where the lock file cannot be had but the
// library could be written. Only such a library is claimed as an output.

#include "authoring/files/ToolFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"

namespace greltix::test {
namespace {

namespace fs = std::filesystem;
using authoring::ToolError;
using authoring::ToolFile;
using authoring::ToolFiles;
using std::chrono::milliseconds;

/// This host's files, with the lock scripted when asked: something that
/// happens while the command waits for it, or an outcome of its own.
class ScriptedLocks final : public WholeFiles {
 public:
  explicit ScriptedLocks(WholeFiles& host) : host_(host) {}

  std::function<void()> whileWaiting;  ///< once, at the next lock asked for
  std::optional<LockResult::Outcome> outcome;
  HostError error = HostError::None;
  int locksAsked = 0;

  LockResult lockExclusively(const HostPath& lockPath, milliseconds wait) override {
    ++locksAsked;
    if (whileWaiting) std::exchange(whileWaiting, nullptr)();
    if (!outcome) return host_.lockExclusively(lockPath, wait);
    LockResult scripted;
    scripted.outcome = *outcome;
    scripted.error = error;
    return scripted;
  }
  HostPath editLockPath(const HostPath& path) override { return host_.editLockPath(path); }
  char currentDrive() const override { return host_.currentDrive(); }
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override {
    return host_.currentDirectory(drive);
  }
  Resolution resolve(const FullName& name) override { return host_.resolve(name); }
  WholeRead readWhole(const HostPath& path, std::int64_t largest) override { return host_.readWhole(path, largest); }
  HostError mayWrite(const HostPath& path) override { return host_.mayWrite(path); }
  OutputCheck checkOutput(const HostPath& path) override { return host_.checkOutput(path); }
  WriteResult replaceWhole(const HostPath& path, ByteView bytes) override { return host_.replaceWhole(path, bytes); }
  ByteString greltixSpelling(ByteView argument) const override { return host_.greltixSpelling(argument); }
  DirectoryMade makeDirectory(const HostPath& path) override { return host_.makeDirectory(path); }
  bool removeEmptyDirectory(const HostPath& path) override { return host_.removeEmptyDirectory(path); }
  ByteString shownName(const HostPath& path) const override { return host_.shownName(path); }

 private:
  WholeFiles& host_;
};

class ToolFilesLockTest : public testing::Test {
 protected:
  ToolFilesLockTest() : before_(fs::current_path()) {
    static std::atomic<int> made{0};
    directory_ = fs::temp_directory_path() /
                 ("greltix-toolfiles-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                  "-" + std::to_string(made++));
    fs::create_directory(directory_);
    fs::current_path(directory_);
  }
  ~ToolFilesLockTest() override {
    fs::current_path(before_);
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  static void put(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(name).parent_path().empty() ? fs::path(".") : fs::path(name).parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string bytesOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Whether another command could have the lock of the file at relative now.
  LockResult::Outcome probe(const std::string& relative) {
    return host->lockExclusively(host->editLockPath(fs::absolute(relative).string()), milliseconds(0)).outcome;
  }

  std::unique_ptr<WholeFiles> host = makeWholeFiles();
  ScriptedLocks files{*host};
  std::ostringstream out, err;
  authoring::ToolOutput output{out, err, "test"};

 private:
  fs::path before_;
  fs::path directory_;
};

TEST_F(ToolFilesLockTest, TheLockIsHeldFromTheReadUntilTheNewLibraryIsInPlace) {
  put("user.mod", "old library");
  put("other.mod", "another library");
  ToolFiles tool(files);
  tool.readLibrary("other.mod", ToolFiles::Missing::Refused);
  EXPECT_EQ(files.locksAsked, 0) << "a library only read is locked";
  const ToolFile& library = tool.readLibraryToEdit("user.mod", output);
  EXPECT_EQ(library.bytes, "old library");
  EXPECT_EQ(files.locksAsked, 1);
  EXPECT_EQ(probe("user.mod"), LockResult::Outcome::Busy);
  const ToolFile& claimed = tool.claimLibrary(library);
  EXPECT_EQ(probe("user.mod"), LockResult::Outcome::Busy);
  tool.write(claimed, "new library");
  EXPECT_EQ(bytesOf("user.mod"), "new library");
  EXPECT_EQ(probe("user.mod"), LockResult::Outcome::Held) << "the lock outlives the write";
  EXPECT_EQ(err.str(), "");
}

TEST_F(ToolFilesLockTest, ACommandThatEndsWithoutWritingLetsTheLockGo) {
  put("user.mod", "old library");
  {
    ToolFiles tool(files);
    tool.readLibraryToEdit("user.mod", output);
    EXPECT_EQ(probe("user.mod"), LockResult::Outcome::Busy);
  }
  EXPECT_EQ(probe("user.mod"), LockResult::Outcome::Held);
}

// Two commands create one missing library: the second reads what the first made.
TEST_F(ToolFilesLockTest, ALibraryMadeWhileTheCommandWaitedIsTheOneRead) {
  files.whileWaiting = [] { put("USER.MOD", "made meanwhile"); };
  ToolFiles tool(files);
  const ToolFile& library = tool.readLibraryToEdit("user.mod", output);
  EXPECT_TRUE(library.exists);
  EXPECT_EQ(library.bytes, "made meanwhile");
  EXPECT_EQ(files.locksAsked, 1);
}

TEST_F(ToolFilesLockTest, ALibraryLinkedElsewhereWhileTheCommandWaitedIsLockedWhereTheLinkLeads) {
  put("user.mod", "old library");
  put("mods/real.mod", "the real library");
  std::error_code linkError;
  fs::create_symlink("mods/real.mod", "probe.link", linkError);
  if (linkError) GTEST_SKIP() << "this system makes no symbolic links here";
  files.whileWaiting = [] {
    fs::remove("user.mod");
    fs::create_symlink("mods/real.mod", "user.mod");
  };
  ToolFiles tool(files);
  const ToolFile& library = tool.readLibraryToEdit("user.mod", output);
  EXPECT_EQ(library.bytes, "the real library");
  EXPECT_EQ(files.locksAsked, 2) << "the lock beside the link's target was not taken";
  EXPECT_EQ(probe("mods/real.mod"), LockResult::Outcome::Busy);
  // The lock taken before the link was found is let go again.
  EXPECT_EQ(host->lockExclusively(fs::absolute(".USER.MOD.lock").string(), milliseconds(0)).outcome,
            LockResult::Outcome::Held);
}

TEST_F(ToolFilesLockTest, ALockAnotherHoldsIsGivenUp) {
  put("user.mod", "old library");
  files.outcome = LockResult::Outcome::Busy;
  ToolFiles tool(files);
  try {
    tool.readLibraryToEdit("user.mod", output);
    ADD_FAILURE() << "the library was read";
  } catch (const ToolError& error) {
    EXPECT_EQ(std::string(error.what()),
              "user.mod: another command is changing it and still holds its lock "
              ".USER.MOD.lock after 10 seconds; nothing was written");
  }
}

TEST_F(ToolFilesLockTest, WithoutLocksOnTheFileSystemTheEditIsWrittenWithAWarning) {
  put("user.mod", "old library");
  files.outcome = LockResult::Outcome::NoLocks;
  files.error = HostError::Other;
  ToolFiles tool(files);
  const ToolFile& library = tool.readLibraryToEdit("user.mod", output);
  tool.write(tool.claimLibrary(library), "new library");
  EXPECT_EQ(bytesOf("user.mod"), "new library");
  EXPECT_EQ(err.str(),
            "greltix-lib test: warning: user.mod: its file system gives no locks (.USER.MOD.lock: the system refused "
            "it), so another command changing it at the same time could undo this change\n");
}

// The directory takes the new library, but the lock file cannot be had.
TEST_F(ToolFilesLockTest, ALockFileThatCannotBeHadWhereTheLibraryCouldBeWrittenRefusesTheEdit) {
  put("user.mod", "old library");
  files.outcome = LockResult::Outcome::NotOpened;
  files.error = HostError::AccessDenied;
  ToolFiles tool(files);
  const ToolFile& library = tool.readLibraryToEdit("user.mod", output);
  try {
    tool.claimLibrary(library);
    ADD_FAILURE() << "the library was claimed";
  } catch (const ToolError& error) {
    EXPECT_EQ(std::string(error.what()),
              "user.mod: its lock .USER.MOD.lock can be neither made nor opened: permission denied; nothing was "
              "written");
  }
  EXPECT_EQ(bytesOf("user.mod"), "old library");
}

TEST_F(ToolFilesLockTest, OnlyALibraryReadUnderItsLockIsClaimed) {
  put("user.mod", "old library");
  put("other.mod", "another library");
  ToolFiles tool(files);
  const ToolFile& read = tool.readLibrary("other.mod", ToolFiles::Missing::Refused);
  EXPECT_THROW(tool.claimLibrary(read), ToolError);
  EXPECT_THROW(tool.readLibraryToEdit("other.mod", output), ToolError) << "read before its lock";
  tool.readLibraryToEdit("user.mod", output);
  EXPECT_THROW(tool.readLibraryToEdit("third.mod", output), ToolError) << "a second library edited";
}

}  // namespace
}  // namespace greltix::test
