// SPDX-License-Identifier: MIT
// The companion tool's files on Windows: what only Windows has (attributes,
// read-only files, files held open by another program, names handed to
// greltix in code page 437), and the shared contract
// (WholeFilesContractTest.cpp) on this host.

#include "platform/windows/WindowsWholeFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WholeFilesContract.h"
#include "platform/windows/ScratchDirectory.h"

namespace greltix::test {
namespace {

// Runs WindowsWholeFiles against real files in a scratch directory. The fixture's tests set up
// names, attributes or open handles there, act through the object, then compare the reported
// result with what the directory really holds. The adapter further down puts the same pair behind
// the WholeFilesUnderTest interface, and the maker at the end gives the shared contract a new
// adapter, with its own directory, on every call.
class WindowsWholeFilesTest : public testing::Test {
 protected:
  HostPath at(const std::string& relative) const { return dir.pathOf(relative); }
  // GetFileAttributesW reports failure as a value with every bit set, so a missing file seems to
  // have any attribute asked for; a check must also require some bit to be clear.
  DWORD attributesOf(const std::string& relative) const { return GetFileAttributesW(dir.entry(relative).c_str()); }

  ScratchDirectory dir;
  WindowsWholeFiles files;
};

TEST_F(WindowsWholeFilesTest, AReadOnlyFileMayNotBeWritten) {
  ASSERT_TRUE(dir.add("user.mod", "old"));
  ASSERT_TRUE(SetFileAttributesW(dir.entry("user.mod").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(files.mayWrite(at("user.mod")), HostError::AccessDenied);
  const OutputCheck check = files.checkOutput(at("user.mod"));
  EXPECT_EQ(check.error, HostError::AccessDenied);
  // The refusal still reports the file that stands there.
  EXPECT_TRUE(check.existing.has_value());
}

TEST_F(WindowsWholeFilesTest, AReplacementKeepsTheOldFilesAttributes) {
  ASSERT_TRUE(dir.add("user.mod", "old"));
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(dir.entry("user.mod").c_str(), kept));
  if ((attributesOf("user.mod") & kept) != kept) GTEST_SKIP() << "this file system keeps no such attributes";
  ASSERT_EQ(files.replaceWhole(at("user.mod"), "new").error, HostError::None);
  EXPECT_EQ(dir.read("user.mod"), "new");
  // Read-only is in the mask but not in the expected value, so it must be clear; this also catches
  // a missing file, whose failure value has all bits set.
  EXPECT_EQ(attributesOf("user.mod") & (kept | FILE_ATTRIBUTE_READONLY), kept);
  // The new file is hidden only while it is written.
  ASSERT_EQ(files.replaceWhole(at("new.png"), "image").error, HostError::None);
  EXPECT_EQ(attributesOf("new.png") & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"new.png", "user.mod"}));
}

// Another program (the game, an editor) that holds the file open without
// letting it be deleted stops the rename: the old file stays whole.
TEST_F(WindowsWholeFilesTest, AFileHeldOpenByAnotherProgramStaysAsItWas) {
  const ByteString old(1000, 'o');
  ASSERT_TRUE(dir.add("user.mod", old));
  // FILE_SHARE_DELETE is left out: the old file can still be read and written by others, but not
  // renamed over.
  const HANDLE held = CreateFileW(dir.entry("user.mod").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const WriteResult written = files.replaceWhole(at("user.mod"), ByteString(5000, 'n'));
  // Closed before the directory is read and torn down, so the handle cannot disturb either.
  CloseHandle(held);
  EXPECT_NE(written.error, HostError::None);
  EXPECT_EQ(written.step, WriteResult::Step::Rename);
  // rfind with position 0 tests for a prefix; the rest of the temporary name is left open.
  EXPECT_EQ(written.newFile.rfind(at(".user.mod.new-"), 0), 0u) << written.newFile;
  EXPECT_TRUE(dir.read("user.mod") == old);
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"user.mod"}) << "the new file was left behind";
}

TEST_F(WindowsWholeFilesTest, GreltixIsHandedArgumentsInCodePage437) {
  EXPECT_EQ(files.greltixSpelling("LEVEL1.PHD"), "LEVEL1.PHD");
  // The two UTF-8 bytes C3 A0 (U+00E0) become the single byte 85.
  EXPECT_EQ(files.greltixSpelling("citt\xC3\xA0.phd"), "citt\x85.phd");
  EXPECT_EQ(files.greltixSpelling("\xD0\x98.phd"), "\x1A.phd") << "a character code page 437 cannot hold";
}

// "Игры", and the level "Città.PHD" as greltix's upper-cased "CITTà.PHD".
TEST_F(WindowsWholeFilesTest, AnAccentedLevelIsFoundFromACyrillicFolderAsGreltixFindsIt) {
  ASSERT_TRUE(dir.add("\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B/"));
  ASSERT_TRUE(dir.add("\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B/Citt\xC3\xA0.PHD", "level"));
  // The level is asked for by bare name, so the folder has to be current before locate runs.
  dir.enter("\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B");
  const Located located = locate("CITT\xC3\xA0.PHD", files);
  ASSERT_EQ(located.nameFailure, 0);
  ASSERT_EQ(located.found.error, HostError::None);
  // The path carries the spelling on disk, "Citt", not the "CITT" that was asked for.
  EXPECT_EQ(located.found.path, at("\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B/Citt\xC3\xA0.PHD"));
  EXPECT_EQ(files.shownName(located.found.path), "Citt\xC3\xA0.PHD");
  EXPECT_EQ(files.readWhole(located.found.path, 100).bytes, "level");
}

// The shared contract on this host.
class WindowsWholeFilesUnderTest final : public WholeFilesUnderTest {
 public:
  WholeFiles& files() override { return files_; }
  void add(const std::string& relative, ByteView bytes) override {
    // A trailing slash asks for a directory, and the bytes are then ignored. The name must not be
    // empty, because back() needs a character. A failure is recorded but does not stop the test.
    if (!dir_.add(relative, relative.back() == '/' ? ByteView() : bytes)) ADD_FAILURE() << "cannot make " << relative;
  }
  ByteString read(const std::string& relative) override { return dir_.read(relative); }
  std::vector<std::string> listing() override { return dir_.listing(); }
  HostPath pathOf(const std::string& relative) override { return dir_.pathOf(relative); }
  ByteString relative(const std::string& relative) override { return utf8Of(pathOfUtf8(relative)); }
  std::vector<HostPath> otherPathsOf(const std::string& relative) override {
    std::string lower = relative;
    // Only ASCII letters change ('A' 0x41 becomes 0x61); the bytes of multi-byte UTF-8 characters
    // pass through unaltered.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    HostPath forward = pathOf(relative);
    for (char& c : forward) c = c == '\\' ? '/' : c;
    return {pathOf(lower), forward};
  }
  // A reserved device name, not a file in the scratch directory.
  HostPath device() override { return "NUL"; }

 private:
  ScratchDirectory dir_;
  WindowsWholeFiles files_;
};

}  // namespace

// Outside the unnamed namespace, so that other source files can link to it.
std::vector<WholeFilesMaker> wholeFilesUnderTest() {
  return {WholeFilesMaker{
      "Windows", [] { return std::unique_ptr<WholeFilesUnderTest>(std::make_unique<WindowsWholeFilesUnderTest>()); }}};
}

}  // namespace greltix::test
