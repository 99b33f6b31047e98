// SPDX-License-Identifier: MIT
// The host's files as a program started in one folder finds them: names
// found from the folder, not from the process's working directory, and
// only names of files directly in it; every read, write and lock of a path
// it did not find so is refused. On the real host, in a folder DATA of a
// working directory that holds files of the same names.

#include "platform/FolderWholeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/ToolProcess.h"
#include "support/WorkingDirectory.h"

namespace greltix::test {
namespace {

class FolderWholeFilesTest : public testing::Test {
 protected:
  FolderWholeFilesTest() {
    std::filesystem::create_directory(dir.path() / "DATA");
    std::filesystem::create_directory(dir.path() / "DATA" / "SUB");
    dir.writeFile("LEVEL1.PHD", "the working directory's");
    dir.writeFile("DATA/LEVEL1.PHD", "the folder's");
    dir.writeFile("DATA/SUB/DEEP.PHD", "deeper");
  }

  FolderWholeFiles files() { return FolderWholeFiles(*host, listFolder("DATA")); }

  WorkingDirectory dir;
  std::unique_ptr<WholeFiles> host = makeWholeFiles();
};

TEST_F(FolderWholeFilesTest, FindsANameFromTheFolderAsGreltixStartedThereWould) {
  FolderWholeFiles folder = files();
  for (const char* name : {"LEVEL1.PHD", "level1.phd"}) {
    SCOPED_TRACE(name);
    const Located found = locate(name, folder);
    ASSERT_EQ(found.nameFailure, 0);
    ASSERT_EQ(found.found.error, HostError::None);
    EXPECT_EQ(folder.readWhole(found.found.path, 1000).bytes, "the folder's");
    EXPECT_EQ(folder.shownName(found.found.path), "LEVEL1.PHD");
  }
  // A name not there yet is found where it would be made, and may be written there.
  const Located made = locate("NEW.MOD", folder);
  ASSERT_EQ(made.found.error, HostError::NotFound);
  EXPECT_EQ(folder.replaceWhole(made.found.path, ByteView("new")).error, HostError::None);
  EXPECT_EQ(dir.readFile("DATA/NEW.MOD"), "new");
  EXPECT_FALSE(dir.contains("NEW.MOD"));
  // Its lock stands beside it, and is had.
  const HostPath lock = folder.editLockPath(made.found.path);
  EXPECT_EQ(folder.lockExclusively(lock, std::chrono::milliseconds(100)).outcome, LockResult::Outcome::Held);
}

TEST_F(FolderWholeFilesTest, FindsNoNameThatLeadsOutOfTheFolder) {
#ifndef _WIN32
  // Links: out of the folder, to nothing, and to a file of the folder.
  std::filesystem::create_symlink(dir.path() / "LEVEL1.PHD", dir.path() / "DATA" / "OUT.PHD");
  std::filesystem::create_symlink(dir.path() / "NONE.MOD", dir.path() / "DATA" / "GONE.MOD");
  std::filesystem::create_symlink("LEVEL1.PHD", dir.path() / "DATA" / "IN.PHD");
#endif
  FolderWholeFiles folder = files();
  std::vector<const char*> refused = {"../LEVEL1.PHD", "SUB/DEEP.PHD", "SUB", "../DATA/LEVEL1.PHD"};
#ifndef _WIN32
  refused.insert(refused.end(), {"OUT.PHD", "GONE.MOD", "/etc/passwd"});
  const Located inside = locate("IN.PHD", folder);
  ASSERT_EQ(inside.found.error, HostError::None);
  EXPECT_EQ(folder.readWhole(inside.found.path, 1000).bytes, "the folder's");
#endif
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    const Located found = locate(name, folder);
    EXPECT_TRUE(found.nameFailure != 0 || found.found.error == HostError::AccessDenied)
        << "found as " << found.found.path;
  }
}

TEST_F(FolderWholeFilesTest, RefusesEveryPathItDidNotFind) {
  FolderWholeFiles folder = files();
  const Located found = locate("LEVEL1.PHD", *host);
  ASSERT_EQ(found.found.error, HostError::None);
  const HostPath other = found.found.path;  // the working directory's LEVEL1.PHD
  EXPECT_EQ(folder.readWhole(other, 1000).error, HostError::AccessDenied);
  EXPECT_EQ(folder.mayWrite(other), HostError::AccessDenied);
  EXPECT_EQ(folder.checkOutput(other).error, HostError::AccessDenied);
  EXPECT_EQ(folder.replaceWhole(other, ByteView("overwritten")).error, HostError::AccessDenied);
  EXPECT_EQ(folder.lockExclusively(host->editLockPath(other), std::chrono::milliseconds(10)).outcome,
            LockResult::Outcome::NotOpened);
  EXPECT_EQ(folder.makeDirectory((dir.path() / "DATA" / "MADE").string()).error, HostError::AccessDenied);
  EXPECT_EQ(dir.readFile("LEVEL1.PHD"), "the working directory's");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "DATA" / "MADE"));
  // Standard output is the caller's, never a file of the process.
  EXPECT_FALSE(folder.standardOutputIdentity());
}

}  // namespace
}  // namespace greltix::test
