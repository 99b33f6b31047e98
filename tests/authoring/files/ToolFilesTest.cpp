// SPDX-License-Identifier: MIT
// ToolFiles on this build's host, in a fresh working directory: a level and
// a library found as greltix finds them and read once; an output refused
// where it would replace an input (under any of its names, claimed before
// or after it), a file of another kind or another output; "-" as standard
// output; the writes themselves, and the directories made for outputs.
//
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
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/commandline/CommandErrors.h"
#include "platform/ToolProcess.h"
#include "platform/WholeFilesContract.h"

namespace greltix::test {
namespace {

using authoring::FileRole;
using authoring::Refusal;
using authoring::ToolError;
using authoring::ToolFile;
using authoring::ToolFiles;
using Missing = authoring::ToolFiles::Missing;

// A file that starts like a Tomb Raider level, and one that starts like a PNG.
const ByteString kLevelBytes("\x20\0\0\0\x01\0\0\0level", 13);
const ByteString kPngBytes("\x89PNG\r\n\x1A\n image", 14);

class ToolFilesTest : public testing::Test {
 protected:
  std::unique_ptr<WholeFilesUnderTest> host = wholeFilesUnderTest().front().make();
};

/// The message of the Refusal or ToolError that `step` throws; "" when it throws none.
template <typename Error>
std::string messageOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

TEST_F(ToolFilesTest, FindsALevelAndALibraryAsGreltixDoes) {
  host->add("LEVEL1.PHD", kLevelBytes);
  ToolFiles files(host->files());
  // greltix upper-cases the level's name; messages give the stored name.
  const ToolFile& level = files.readLevel("level1.phd");
  EXPECT_EQ(level.bytes, kLevelBytes);
  EXPECT_EQ(level.shown, "LEVEL1.PHD");
  EXPECT_EQ(level.role, FileRole::Level);
  // A library that is not there reads as empty, under the name greltix would create.
  const ToolFile& library = files.readLibrary("USER.MOD", Missing::Empty);
  EXPECT_FALSE(library.exists);
  EXPECT_EQ(library.bytes, "");
  EXPECT_EQ(library.shown, "user.mod");
  EXPECT_EQ(messageOf<ToolError>([&] { files.readLibrary("other.mod", Missing::Refused); }), "other.mod: no such file");
}

TEST_F(ToolFilesTest, SaysWhyAnInputCannotBeRead) {
  host->add("data/");
  const struct {
    const char* name;
    std::function<void(ToolFiles&)> read;
    std::string message;
  } cases[] = {
      {"missing", [](ToolFiles& f) { f.readLevel("NOPE.PHD"); }, "NOPE.PHD: no such file"},
      {"no DOS name", [](ToolFiles& f) { f.readLevel("A+B.PHD"); },
       "A+B.PHD: greltix cannot open a file of this name (failure 64 \"Nome del file errato\")"},
      {"missing directory", [](ToolFiles& f) { f.readLevel("nodir\\LEVEL1.PHD"); },
       "nodir\\LEVEL1.PHD: a directory of its path does not exist"},
      {"a directory", [](ToolFiles& f) { f.readPlain("data", FileRole::Image); }, "data: is a directory, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToolFiles files(host->files());
    EXPECT_EQ(messageOf<ToolError>([&] { c.read(files); }), c.message);
  }
}

// A level a command asks for twice (add-texture --image --level reads its
// palette and where the block lands) is read once: every part of the command
// sees the same bytes, whatever changes on the disk in between.
TEST_F(ToolFilesTest, ALevelAskedForAgainIsTheOneReadBefore) {
  host->add("LEVEL1.PHD", "first bytes");
  ToolFiles files(host->files());
  const ToolFile& first = files.readLevel("LEVEL1.PHD");
  ASSERT_EQ(host->files().replaceWhole(host->pathOf("LEVEL1.PHD"), "later bytes").error, HostError::None);
  const ToolFile& again = files.readLevel("./level1.phd");
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.bytes, "first bytes");
  // As a library, the same file is another input, read afresh.
  EXPECT_EQ(files.readLibrary("LEVEL1.PHD", Missing::Refused).bytes, "later bytes");
}

TEST_F(ToolFilesTest, AnOutputIsNeverAnInputUnderAnyOfItsNames) {
  host->add("LEVEL1.PHD", kLevelBytes);
  const std::string sameName =
      "refusing to write the copy to LEVEL1.PHD: it is the level LEVEL1.PHD, which this command reads; nothing was "
      "written";
  {
    ToolFiles files(host->files());
    files.readLevel("LEVEL1.PHD");
    EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput("LEVEL1.PHD", FileRole::Copy); }), sameName);
  }
  {
    // Claimed first, the output refuses the input read after it.
    ToolFiles files(host->files());
    files.claimOutput("LEVEL1.PHD", FileRole::Copy);
    EXPECT_EQ(messageOf<Refusal>([&] { files.readLevel("LEVEL1.PHD"); }), sameName);
  }
  // The other spellings and links of this host.
  for (const HostPath& other : host->otherPathsOf("LEVEL1.PHD")) {
    SCOPED_TRACE(other);
    ToolFiles files(host->files());
    files.readLevel("LEVEL1.PHD");
    EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput(other, FileRole::Copy); }),
              "refusing to write the copy to " + other +
                  ": it is the level LEVEL1.PHD, which this command reads, under another name; nothing was written");
  }
  EXPECT_EQ(host->read("LEVEL1.PHD"), kLevelBytes);
}

// An image or a copy replaces only an earlier one, or an empty file; a picture page only an earlier page.
TEST_F(ToolFilesTest, AnOutputReplacesOnlyAFileOfItsOwnKind) {
  const struct {
    FileRole role;
    ByteString there;
    std::string refusal;  ///< empty: claimed
  } cases[] = {
      {FileRole::Image, kPngBytes, ""},
      {FileRole::Image, "", ""},
      {FileRole::Image, kLevelBytes, "the file there is no PNG image, so it is no earlier image to replace"},
      {FileRole::Copy, kLevelBytes, ""},
      {FileRole::Copy, kPngBytes, "the file there is no level, so it is no earlier copy to replace"},
      {FileRole::Page, "<!DOCTYPE html>\n<html>", ""},
      {FileRole::Page, "notes", "the file there is no picture page, so it is no earlier picture page to replace"},
  };
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal.empty() ? "claimed" : c.refusal);
    const std::string name = "out" + std::to_string(made++);
    host->add(name, c.there);
    ToolFiles files(host->files());
    const std::string role = c.role == FileRole::Image  ? "the image"
                             : c.role == FileRole::Copy ? "the copy"
                                                        : "the picture page";
    EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput(name, c.role); }),
              c.refusal.empty()
                  ? ""
                  : "refusing to write " + role + " to " + name + ": " + c.refusal + "; nothing was written");
  }
}

TEST_F(ToolFilesTest, TwoOutputsAreNeverOneFile) {
  ToolFiles files(host->files());
  files.claimOutput("out.bin", FileRole::Image);
  EXPECT_EQ(messageOf<Refusal>([&] { files.claimOutput("out.bin", FileRole::Copy); }),
            "refusing to write the copy to out.bin: it is where this command also writes the image; nothing was "
            "written");
}

TEST_F(ToolFilesTest, WritesAClaimedOutputAndNothingElse) {
  host->add("user.mod", "old library");
  ToolFiles files(host->files());
  std::ostringstream out, err;
  const authoring::Warnings output{err, "test"};
  const ToolFile& library = files.readLibraryToEdit("user.mod", output);
  EXPECT_EQ(messageOf<ToolError>([&] { files.write(library, "x"); }), "user.mod: not an output of this command");
  // The library read to be changed is the one output that may replace an input.
  files.write(files.claimLibrary(library), "new library");
  files.write(files.claimOutput("page.png", FileRole::Image), kPngBytes);
  EXPECT_EQ(host->read("user.mod"), "new library");
  EXPECT_EQ(host->read("page.png"), kPngBytes);
  EXPECT_EQ(host->listing(), (std::vector<std::string>{"page.png", "user.mod"}));
}

// What stands at an output's path is checked again when it is written: an
// output that became a directory after it was claimed is refused, and
// nothing is written beside it.
TEST_F(ToolFilesTest, AnOutputThatBecameADirectoryIsRefusedWhenWritten) {
  ToolFiles files(host->files());
  const ToolFile& output = files.claimOutput("try.phd", FileRole::Copy);
  host->add("try.phd/");
  EXPECT_EQ(messageOf<ToolError>([&] { files.write(output, "level bytes"); }),
            "cannot write the copy to try.phd: it is a directory");
  EXPECT_EQ(host->listing(), std::vector<std::string>{"try.phd/"});
}

TEST_F(ToolFilesTest, DashIsStandardOutputWhereTheCommandGivesIt) {
  std::ostringstream out;
  {
    ToolFiles files(host->files(), out);
    const ToolFile& output = files.claimOutput("-", FileRole::Image);
    EXPECT_TRUE(output.standardOutput);
    EXPECT_EQ(output.shown, "standard output");
    files.write(output, kPngBytes);
  }
  EXPECT_EQ(out.str(), kPngBytes);
  EXPECT_EQ(host->listing(), std::vector<std::string>{});

  std::ostringstream lost;
  lost.setstate(std::ios::badbit);
  ToolFiles failing(host->files(), lost);
  const ToolFile& output = failing.claimOutput("-", FileRole::Copy);
  EXPECT_EQ(messageOf<authoring::StandardOutputLost>([&] { failing.write(output, kLevelBytes); }),
            "writing the copy to standard output failed");

  // Without a standard output to give, "-" is a file of that name.
  ToolFiles named(host->files());
  named.write(named.claimOutput("-", FileRole::Image), kPngBytes);
  EXPECT_EQ(host->read("-"), kPngBytes);
}

TEST_F(ToolFilesTest, ADirectoryMadeForOutputsGoesAgainWhenNothingWasWrittenIntoIt) {
  host->add("notes", "x");
  {
    ToolFiles files(host->files());
    EXPECT_TRUE(files.prepareDirectory("kept"));
    EXPECT_FALSE(files.prepareDirectory("kept")) << "made twice";
    EXPECT_TRUE(files.prepareDirectory("empty"));
    files.write(files.claimOutput("kept/index.html", FileRole::Page), "<!DOCTYPE html>");
    EXPECT_EQ(messageOf<Refusal>([&] { files.prepareDirectory("notes"); }),
              "refusing to write into notes: it is a file, not a directory; nothing was written");
    EXPECT_EQ(messageOf<ToolError>([&] { files.prepareDirectory("no/such"); }),
              "cannot make the directory no/such: its parent does not exist");
  }
  EXPECT_EQ(host->listing(), (std::vector<std::string>{"kept/", "kept/index.html", "notes"}));
}

}  // namespace
}  // namespace greltix::test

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
  std::optional<LockResult::Outcome> firstOutcome;  ///< the next lock asked for alone
  HostError error = HostError::None;
  int locksAsked = 0;

  LockResult lockExclusively(const HostPath& lockPath, milliseconds wait) override {
    ++locksAsked;
    if (whileWaiting) std::exchange(whileWaiting, nullptr)();
    const auto scriptedOutcome = firstOutcome ? std::exchange(firstOutcome, std::nullopt) : outcome;
    if (!scriptedOutcome) return host_.lockExclusively(lockPath, wait);
    LockResult scripted;
    scripted.outcome = *scriptedOutcome;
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
  WriteResult replaceWhole(const HostPath& path, std::span<const ByteView> pieces) override {
    return host_.replaceWhole(path, pieces);
  }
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
  authoring::Warnings output{err, "test"};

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

// The lock file beside the link could not be had, but the lock beside its
// target could: that lock stands for the edit, which goes ahead.
TEST_F(ToolFilesLockTest, ALockFileMissedBeforeTheLibraryWasLinkedElsewhereDoesNotRefuseTheEdit) {
  put("user.mod", "old library");
  put("mods/real.mod", "the real library");
  std::error_code linkError;
  fs::create_symlink("mods/real.mod", "probe.link", linkError);
  if (linkError) GTEST_SKIP() << "this system makes no symbolic links here";
  files.firstOutcome = LockResult::Outcome::NotOpened;
  files.error = HostError::AccessDenied;
  files.whileWaiting = [] {
    fs::remove("user.mod");
    fs::create_symlink("mods/real.mod", "user.mod");
  };
  ToolFiles tool(files);
  const ToolFile& library = tool.readLibraryToEdit("user.mod", output);
  EXPECT_EQ(library.bytes, "the real library");
  EXPECT_EQ(files.locksAsked, 2);
  EXPECT_EQ(probe("mods/real.mod"), LockResult::Outcome::Busy);
  tool.write(tool.claimLibrary(library), "new library");
  EXPECT_EQ(bytesOf("mods/real.mod"), "new library");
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
