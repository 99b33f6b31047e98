// The companion tool's files on Linux: one identity for every name of a
// file, whole reads that never block, outputs checked before they are
// written, and replacements that leave the old file whole when the write
// fails.

#include "platform/posix/PosixWholeFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>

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

// The copy holds the same bytes and still differs, so the identity cannot come from the contents.
TEST_F(PosixWholeFilesTest, EveryNameOfOneFileHasItsIdentityAndACopyHasAnother) {
  dir.writeFile("LEVEL1.PHD", "level bytes");
  fs::create_hard_link(dir.pathOf("LEVEL1.PHD"), dir.pathOf("hard.png"));
  fs::create_symlink("LEVEL1.PHD", dir.pathOf("soft.png"));
  dir.writeFile("copy.phd", "level bytes");

  const WholeRead level = files.readWhole(at("LEVEL1.PHD"), 100);
  ASSERT_EQ(level.error, HostError::None);
  EXPECT_EQ(level.bytes, "level bytes");
  for (const char* name : {"LEVEL1.PHD", "hard.png", "soft.png", "sub/../LEVEL1.PHD"}) {
    SCOPED_TRACE(name);
    // The directory must exist before "sub/../LEVEL1.PHD" can be opened, since the system looks up
    // every part of a path, even one that ".." leaves again.
    dir.makeDirectory("sub");
    EXPECT_EQ(files.readWhole(at(name), 100).identity, level.identity);
    // checkOutput() must give the same identity as readWhole(), or an output that names an input
    // under another name would go unnoticed in a comparison.
    EXPECT_EQ(files.checkOutput(at(name)).existing, level.identity);
  }
  EXPECT_NE(files.readWhole(at("copy.phd"), 100).identity, level.identity);
}

// The name keeps its spelling, upper or lower case, while the directory is compared by what it is
// and not by its path. A place is also given for a file that does not exist yet, as
// "link/user.mod" shows.
TEST_F(PosixWholeFilesTest, APlaceIsTheDirectoryAndTheNameAsThePathSpellsThem) {
  dir.makeDirectory("Data");
  dir.writeFile("Data/USER.MOD", "x");
  fs::create_symlink("Data", dir.pathOf("link"));
  const FilePlace read = files.readWhole(at("Data/USER.MOD"), 10).place;
  EXPECT_EQ(read.name, "USER.MOD");
  const FilePlace output = files.checkOutput(at("link/user.mod")).place;
  EXPECT_EQ(output.name, "user.mod");
  ASSERT_TRUE(read.directory.has_value());
  EXPECT_EQ(output.directory, read.directory) << "one directory, reached through a link";
  // Without a directory there is nothing to identify, so that half of the place stays empty.
  EXPECT_EQ(files.checkOutput(at("nodir/x.png")).place.directory, std::nullopt);
}

TEST_F(PosixWholeFilesTest, ReadsOnlyOrdinaryFilesAndNothingTooLarge) {
  dir.writeFile("ten.bin", "0123456789");
  dir.makeDirectory("folder");
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);

  EXPECT_EQ(files.readWhole(at("missing.bin"), 100).error, HostError::NotFound);
  // For a read, a missing directory is told just like a missing file. Only a file standing where a
  // directory should be gives PathNotFound.
  EXPECT_EQ(files.readWhole(at("nodir/missing.bin"), 100).error, HostError::NotFound);
  EXPECT_EQ(files.readWhole(at("ten.bin/x"), 100).error, HostError::PathNotFound);
  EXPECT_EQ(files.readWhole(at("folder"), 100).error, HostError::IsDirectory);
  // A pipe without a writer would block an open for reading: it is not read.
  EXPECT_TRUE(files.readWhole(at("pipe"), 100).special);
  // The limit is the largest size still read: ten bytes are refused at 9 and read at 10. A refused
  // file still tells its size but hands over no bytes.
  const WholeRead large = files.readWhole(at("ten.bin"), 9);
  EXPECT_TRUE(large.tooLarge);
  EXPECT_EQ(large.size, 10);
  EXPECT_EQ(large.bytes, "");
  const WholeRead exact = files.readWhole(at("ten.bin"), 10);
  EXPECT_FALSE(exact.tooLarge);
  EXPECT_EQ(exact.bytes, "0123456789");
}

TEST_F(PosixWholeFilesTest, AnOutputNeedsADirectoryAndIsNoDirectoryOrDevice) {
  dir.makeDirectory("folder");
  dir.writeFile("old.png", "old");
  // Unlike a read, the check of an output tells a missing directory from a missing file, because a
  // missing file is the usual case here and no error.
  EXPECT_EQ(files.checkOutput(at("nodir/x.png")).error, HostError::PathNotFound);
  EXPECT_EQ(files.checkOutput(at("old.png/x.png")).error, HostError::PathNotFound);
  EXPECT_EQ(files.checkOutput(at("folder")).error, HostError::IsDirectory);
  EXPECT_TRUE(files.checkOutput("/dev/null").special);
  const OutputCheck fresh = files.checkOutput(at("folder/new.png"));
  EXPECT_EQ(fresh.error, HostError::None);
  EXPECT_EQ(fresh.existing, std::nullopt);
  const OutputCheck old = files.checkOutput(at("old.png"));
  EXPECT_EQ(old.error, HostError::None);
  EXPECT_TRUE(old.existing.has_value());

  // mayWrite() gives its answer as an error code alone and agrees with checkOutput() on missing
  // directories and on directories named as outputs.
  EXPECT_EQ(files.mayWrite(at("old.png")), HostError::None);
  EXPECT_EQ(files.mayWrite(at("folder/new.png")), HostError::None);
  EXPECT_EQ(files.mayWrite(at("nodir/new.png")), HostError::PathNotFound);
  EXPECT_EQ(files.mayWrite(at("folder")), HostError::IsDirectory);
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

TEST_F(PosixWholeFilesTest, ADirectoryIsMadeOnceAndNeverOverAFile) {
  dir.writeFile("file", "x");
  const DirectoryMade made = files.makeDirectory(at("pictures"));
  EXPECT_EQ(made.error, HostError::None);
  EXPECT_TRUE(made.made);
  EXPECT_TRUE(fs::is_directory(dir.pathOf("pictures")));

  // A directory that is there already is a success; only the flag made tells it from a new one.
  const DirectoryMade again = files.makeDirectory(at("pictures"));
  EXPECT_EQ(again.error, HostError::None);
  EXPECT_FALSE(again.made);
  EXPECT_FALSE(again.notADirectory);

  const DirectoryMade overFile = files.makeDirectory(at("file"));
  EXPECT_TRUE(overFile.notADirectory);
  EXPECT_FALSE(overFile.made);
  EXPECT_TRUE(dir.readFile("file") == "x");

  // A missing parent and a parent that is a file give the same error, and neither leaves anything
  // behind.
  EXPECT_EQ(files.makeDirectory(at("missing/pictures")).error, HostError::PathNotFound);
  EXPECT_EQ(files.makeDirectory(at("file/pictures")).error, HostError::PathNotFound);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"file", "pictures/"}));
}

// The file named here does not exist, so the name is worked out from the path alone. The working
// directory is shared by the whole process and is therefore put back before anything is checked.
TEST_F(PosixWholeFilesTest, NamesAreShownFromTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const ByteString inside = files.shownName(at("data/LEVEL1.PHD"));
  const ByteString itself = files.shownName(dir.path().string());
  fs::current_path(before);
  EXPECT_EQ(inside, "data/LEVEL1.PHD");
  EXPECT_EQ(itself, ".");
  // A path outside the working directory is shown unchanged.
  EXPECT_EQ(files.shownName("/elsewhere/x.png"), "/elsewhere/x.png");
}

}  // namespace
}  // namespace greltix::test
