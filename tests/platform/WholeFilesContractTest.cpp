// SPDX-License-Identifier: MIT
// The contract of the companion tool's files, run against each host of this
// build: one identity for every name of a file, reads and output checks
// that fail the same way, replacements that leave nothing beside, and the
// lock for editing a file, held by one at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "platform/WholeFilesContract.h"

namespace greltix::test {
namespace {

// Runs one set of tests against each host that wholeFilesUnderTest lists, with the host's label in
// the test names. One fixture makes a fresh host for each test; the other pairs each host with a
// table of paths. A test lays out entries through the host's helper, calls the WholeFiles it
// supplies, and reads contents and listings back through the helper, so a fault in the interface
// cannot hide itself. Names pass through pathOf or relative first, because hosts spell paths
// differently.
std::string hostLabel(const testing::TestParamInfo<WholeFilesMaker>& test) { return test.param.label; }

class WholeFilesContract : public testing::TestWithParam<WholeFilesMaker> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam works here and
  // each test starts in an empty directory.
  WholeFilesContract() : under(GetParam().make()) {}
  WholeFiles& files() { return under->files(); }
  HostPath at(const std::string& relative) { return under->pathOf(relative); }

  // Owns the host; the reference from files() is good only while this lives.
  std::unique_ptr<WholeFilesUnderTest> under;
};

INSTANTIATE_TEST_SUITE_P(Hosts, WholeFilesContract, testing::ValuesIn(wholeFilesUnderTest()), hostLabel);

// The copy holds the same bytes as the level, so an identity worked out from contents would fail
// the last check.
TEST_P(WholeFilesContract, EveryNameOfOneFileHasItsIdentityAndACopyHasAnother) {
  under->add("LEVEL1.PHD", "level bytes");
  under->add("copy.phd", "level bytes");
  under->add("sub/");
  const WholeRead level = files().readWhole(at("LEVEL1.PHD"), 100);
  ASSERT_EQ(level.error, HostError::None);
  EXPECT_EQ(level.bytes, "level bytes");
  std::vector<HostPath> names = under->otherPathsOf("LEVEL1.PHD");
  // The directory sub was added for this path, since some systems look up each level before they
  // step back out of it.
  names.push_back(at("sub/../LEVEL1.PHD"));
  names.push_back(under->relative("LEVEL1.PHD"));
  for (const HostPath& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files().readWhole(name, 100).identity, level.identity);
    EXPECT_EQ(files().checkOutput(name).existing, level.identity);
  }
  EXPECT_NE(files().readWhole(at("copy.phd"), 100).identity, level.identity);
}

// A place keeps the name in the case the path used, USER.MOD or user.mod, while the directory
// compares equal however it was reached.
TEST_P(WholeFilesContract, APlaceIsTheDirectoryAndTheNameAsThePathSpellsThem) {
  under->add("Data/");
  under->add("Data/USER.MOD");
  under->add("Data/sub/");
  const FilePlace read = files().readWhole(at("Data/USER.MOD"), 10).place;
  EXPECT_EQ(read.name, "USER.MOD");
  const FilePlace output = files().checkOutput(at("Data/sub/../user.mod")).place;
  EXPECT_EQ(output.name, "user.mod");
  ASSERT_TRUE(read.directory.has_value());
  EXPECT_EQ(output.directory, read.directory);
  // No x.png exists in either directory, so a read that finds no file must still tell its place.
  // Only a missing directory, as in the last check, leaves the place without one.
  EXPECT_EQ(files().readWhole(under->relative("Data/x.png"), 10).place.directory, read.directory);
  EXPECT_NE(files().readWhole(at("x.png"), 10).place.directory, read.directory);
  EXPECT_EQ(files().checkOutput(at("nodir/x.png")).place.directory, std::nullopt);
}

// One path with the error expected from each of three calls; they differ where a missing file
// matters to a read but not to an output.
struct PathCase {
  const char* label;
  const char* path;
  HostError read;      // readWhole
  HostError output;    // checkOutput
  HostError mayWrite;  // mayWrite
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.label; }

class WholeFilesPaths : public testing::TestWithParam<std::tuple<WholeFilesMaker, PathCase>> {};

// Each path beside a file "old.png" and a directory "folder".
TEST_P(WholeFilesPaths, ReadsAndOutputsFailAlike) {
  const auto under = std::get<0>(GetParam()).make();
  const PathCase& c = std::get<1>(GetParam());
  under->add("old.png", "old");
  under->add("folder/");
  WholeFiles& files = under->files();
  const HostPath path = under->pathOf(c.path);
  EXPECT_EQ(files.readWhole(path, 100).error, c.read);
  const OutputCheck check = files.checkOutput(path);
  EXPECT_EQ(check.error, c.output);
  EXPECT_FALSE(check.special);
  EXPECT_EQ(files.mayWrite(path), c.mayWrite);
  // An identity is expected exactly when the path can be read. NewFile shows why the output error
  // cannot decide this: its output check succeeds, yet there is no existing file to identify.
  if (c.read == HostError::None) {
    EXPECT_TRUE(check.existing.has_value());
  } else {
    EXPECT_EQ(check.existing, std::nullopt);
  }
}

// Each host meets each of the five paths. A missing directory gives NotFound to a read but
// PathNotFound to an output, whereas a file used as a directory gives PathNotFound to all three
// calls.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeFilesPaths,
    testing::Combine(testing::ValuesIn(wholeFilesUnderTest()),
                     testing::Values(PathCase{"OldFile", "old.png", HostError::None, HostError::None, HostError::None},
                                     PathCase{"NewFile", "folder/new.png", HostError::NotFound, HostError::None,
                                              HostError::None},
                                     PathCase{"MissingDirectory", "nodir/x.png", HostError::NotFound,
                                              HostError::PathNotFound, HostError::PathNotFound},
                                     PathCase{"FileAsDirectory", "old.png/x.png", HostError::PathNotFound,
                                              HostError::PathNotFound, HostError::PathNotFound},
                                     PathCase{"Directory", "folder", HostError::IsDirectory, HostError::IsDirectory,
                                              HostError::IsDirectory})),
    [](const testing::TestParamInfo<std::tuple<WholeFilesMaker, PathCase>>& test) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique, so the host's label goes in front of the path's.
      return std::string(std::get<0>(test.param).label) + "_" + std::get<1>(test.param).label;
    });

// A device is reported through a flag of its own, so a caller has to look at special as well as at
// the error.
TEST_P(WholeFilesContract, ADeviceIsNeitherReadNorWritten) {
  EXPECT_TRUE(files().readWhole(under->device(), 100).special);
  EXPECT_TRUE(files().checkOutput(under->device()).special);
}

// The limit is inclusive: ten bytes pass a limit of 10. With 9 the read gives no bytes at all, not
// the first nine, but still reports the size.
TEST_P(WholeFilesContract, NothingLongerThanTheLimitIsRead) {
  under->add("ten.bin", "0123456789");
  const WholeRead large = files().readWhole(at("ten.bin"), 9);
  EXPECT_TRUE(large.tooLarge);
  EXPECT_EQ(large.size, 10);
  EXPECT_EQ(large.bytes, "");
  const WholeRead exact = files().readWhole(at("ten.bin"), 10);
  EXPECT_FALSE(exact.tooLarge);
  EXPECT_EQ(exact.bytes, "0123456789");
}

TEST_P(WholeFilesContract, AReplacementLeavesNothingBesideAndANewFileIsMade) {
  under->add("Data/");
  under->add("Data/user.mod", "old library");
  EXPECT_EQ(files().replaceWhole(at("Data/user.mod"), "new library").error, HostError::None);
  EXPECT_EQ(under->read("Data/user.mod"), "new library");
  EXPECT_EQ(files().replaceWhole(under->relative("new.png"), "image").error, HostError::None);
  EXPECT_EQ(under->read("new.png"), "image");
  // Empty contents are valid and must make a file of length zero.
  EXPECT_EQ(files().replaceWhole(at("empty.bin"), "").error, HostError::None);
  EXPECT_EQ(under->read("empty.bin"), "");
  // The listing is compared whole, so a temporary file left by any of the three replacements would
  // fail here.
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"Data/", "Data/user.mod", "empty.bin", "new.png"}));
}

TEST_P(WholeFilesContract, NamesAreShownFromTheWorkingDirectory) {
  under->add("data/");
  EXPECT_EQ(files().shownName(at("data/LEVEL1.PHD")), under->relative("data/LEVEL1.PHD"));
  EXPECT_EQ(files().shownName(at("")), ".");
  EXPECT_EQ(files().shownName(under->relative("x.png")), under->relative("x.png"));
  // Beside the test's directory, in the directory above it.
  HostPath outside = at("");
  // Cuts off the last name and keeps the separator, so "/a/b" becomes "/a/". This needs at("") to
  // end in a name: with a separator at its end nothing would be cut, and the path would stay
  // inside the directory.
  outside.resize(outside.find_last_of("/\\") + 1);
  outside += "elsewhere.png";
  EXPECT_EQ(files().shownName(outside), outside);
}

TEST_P(WholeFilesContract, ADirectoryIsMadeOnceAndNeverOverAFile) {
  under->add("file", "x");
  const DirectoryMade made = files().makeDirectory(at("pictures"));
  EXPECT_EQ(made.error, HostError::None);
  EXPECT_TRUE(made.made);

  // A directory that is already there counts as success, and only made tells the two apart. A
  // caller that wants to remove just what it created has to go by that flag.
  const DirectoryMade again = files().makeDirectory(at("pictures"));
  EXPECT_EQ(again.error, HostError::None);
  EXPECT_FALSE(again.made);
  EXPECT_FALSE(again.notADirectory);

  const DirectoryMade overFile = files().makeDirectory(at("file"));
  EXPECT_TRUE(overFile.notADirectory);
  EXPECT_FALSE(overFile.made);
  EXPECT_EQ(under->read("file"), "x");

  // Missing levels above are not created, and the listing below confirms that neither failed call
  // left anything.
  EXPECT_EQ(files().makeDirectory(at("missing/pictures")).error, HostError::PathNotFound);
  EXPECT_EQ(files().makeDirectory(at("file/pictures")).error, HostError::PathNotFound);
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"file", "pictures/"}));
}

// The result is a plain bool, so a full directory, a file and a missing entry all look the same to
// the caller.
TEST_P(WholeFilesContract, OnlyAnEmptyDirectoryIsRemoved) {
  under->add("full/");
  under->add("full/page.png");
  under->add("file");
  ASSERT_TRUE(files().makeDirectory(at("empty")).made);
  EXPECT_FALSE(files().removeEmptyDirectory(at("full")));
  EXPECT_FALSE(files().removeEmptyDirectory(at("file")));
  EXPECT_FALSE(files().removeEmptyDirectory(at("missing")));
  EXPECT_TRUE(files().removeEmptyDirectory(at("empty")));
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"file", "full/", "full/page.png"}));
}

using Outcome = LockResult::Outcome;
using std::chrono::milliseconds;

TEST_P(WholeFilesContract, AnEditLockIsHeldByOneAtATimeBesideTheFileAndGoesWithIt) {
  under->add("Data/");
  under->add("Data/user.mod", "library");
  const HostPath lock = files().editLockPath(at("Data/user.mod"));
  // The lock lasts as long as the held object, so first has to stay alive through the loop below.
  // A wait of zero asks for an answer at once.
  LockResult first = files().lockExclusively(lock, milliseconds(0));
  ASSERT_EQ(first.outcome, Outcome::Held);
  EXPECT_NE(first.held, nullptr);
  // The lock's name has the file name in capitals, which is how user.mod, USER.MOD and User.Mod
  // come to share one lock, even on a host that tells case apart.
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"Data/", "Data/.USER.MOD.lock", "Data/user.mod"}));

  // Another spelling of the name, for a file that is not there yet too, waits for the same lock.
  for (const char* other : {"Data/USER.MOD", "Data/User.Mod"}) {
    SCOPED_TRACE(other);
    const auto started = std::chrono::steady_clock::now();
    const LockResult second = files().lockExclusively(files().editLockPath(at(other)), milliseconds(60));
    EXPECT_EQ(second.outcome, Outcome::Busy);
    EXPECT_EQ(second.held, nullptr);
    // The start was taken before the call on a clock that never goes back, so a full wait cannot
    // measure less than 60 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(60)) << "it did not wait";
  }

  // Destroying the held object is what releases the lock; the attempt with no wait that follows
  // proves it is free.
  first.held.reset();
  LockResult after = files().lockExclusively(lock, milliseconds(0));
  EXPECT_EQ(after.outcome, Outcome::Held);
  // Let go, the lock leaves nothing behind; the library is untouched.
  after.held.reset();
  EXPECT_EQ(under->read("Data/user.mod"), "library");
  EXPECT_EQ(under->listing(), (std::vector<std::string>{"Data/", "Data/user.mod"}));
}

// NotOpened is distinct from Busy: waiting longer would not help, and error says why. The empty
// listing shows that the missing directory was not made for the lock's sake.
TEST_P(WholeFilesContract, AnEditLockInAMissingDirectoryIsNotOpened) {
  const LockResult lock = files().lockExclusively(files().editLockPath(at("nodir/user.mod")), milliseconds(0));
  EXPECT_EQ(lock.outcome, Outcome::NotOpened);
  EXPECT_NE(lock.error, HostError::None);
  EXPECT_EQ(lock.held, nullptr);
  EXPECT_EQ(under->listing(), std::vector<std::string>{});
}

}  // namespace
}  // namespace greltix::test
