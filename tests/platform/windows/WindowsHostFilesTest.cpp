// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsHostFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/BinaryFile.h"
#include "platform/Failure.h"
#include "platform/HostFilesContract.h"
#include "platform/Utf16Text.h"
#include "platform/windows/ScratchDirectory.h"
#include "platform/windows/WideText.h"

namespace greltix::test {
namespace {

// Turns a step that ends the run into the code it ended with. A step that returns normally gives
// the code of a default RunEnd, so a test needs no separate check for that.
std::uint16_t failureOf(const std::function<void()>& step) { return endRaisedBy(step).value_or(RunEnd{}).failureCode; }

std::string upper(std::string text) {
  // Only ASCII letters change, c (0x63) to C (0x43); the bytes of other UTF-8 characters lie
  // outside the range and stay as they are.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

/// A drive letter that Windows does not have.
std::optional<char> missingDrive() {
  const DWORD drives = GetLogicalDrives();
  // Bit 0 of the mask is A, so D is bit 3. The search goes down from Z and stops at D, never
  // offering A, B or C.
  for (char drive = 'Z'; drive >= 'D'; --drive) {
    if ((drives & (DWORD{1} << (drive - 'A'))) == 0) return drive;
  }
  return std::nullopt;
}

/// What the program is handed for a name the user types (UTF-8 here).
ByteString typedName(const std::string& text) {
  // The text goes from UTF-8 to UTF-16 to code page 437, so à arrives as the single byte 0x85
  // instead of its two UTF-8 bytes.
  return cp437FromUtf16(utf16Of(std::filesystem::path(std::u8string(text.begin(), text.end())).wstring()));
}

// A fresh working directory, the host, and an open-file table on it.
class WindowsHostFilesTest : public testing::Test {
 protected:
  // A refused name fails the test but does not stop it: the caller goes on with an empty FullName.
  FullName nameOf(ByteView name, Wildcards wildcards = Wildcards::Refused) {
    auto formed = formFullName(name, host, wildcards);
    if (!std::holds_alternative<FullName>(formed)) {
      ADD_FAILURE() << "the name rules refused " << name;
      return {};
    }
    return std::get<FullName>(formed);
  }
  // Resolves and opens a name directly on the host, without the open-file table. The handle goes
  // out through the parameter and the caller has to close it; failures are reported without
  // stopping the test.
  HostPath openedHandle(ByteView name, AccessMode mode, std::intptr_t& handle) {
    const Resolution found = host.resolve(nameOf(name));
    EXPECT_EQ(found.error, HostError::None) << name;
    const OpenResult opened = host.open(found.path, mode);
    EXPECT_EQ(opened.error, HostError::None) << name;
    handle = opened.handle;
    return found.path;
  }
  /// A handle of another program on a file of the directory.
  HANDLE othersHandle(const std::string& relative, DWORD access, DWORD share) {
    // The share argument is what this handle still lets others do while it is open: 0 shuts
    // everyone else out. The caller closes the handle.
    return CreateFileW(dir.entry(relative).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }

  // The order of these members matters. The directory is entered before the host and the table are
  // made, and it is removed only after both are gone.
  ScratchDirectory dir;
  WindowsHostFiles host;
  BinaryFile files{host};
};

TEST_F(WindowsHostFilesTest, TheWorkingDirectoryIsTheCurrentDirectoryOfTheCurrentDrive) {
  const std::string where = dir.pathOf("");
  // The shortest full path is a drive letter, a colon and a backslash; the pieces cut out below
  // rely on that.
  ASSERT_GE(where.size(), 3u);
  EXPECT_EQ(host.currentDrive(), upper(where.substr(0, 1))[0]);
  const auto levels = host.currentDirectory(host.currentDrive());
  ASSERT_TRUE(levels.has_value());
  // Starts with the drive and colon and adds each level after a backslash, so C: with levels Temp
  // and G0000001 gives C:\Temp\G0000001.
  std::string joined = where.substr(0, 2);
  for (const ByteString& level : *levels) joined += "\\" + level;
  EXPECT_EQ(joined, where);
}

TEST_F(WindowsHostFilesTest, TheCurrentDirectoryIsSpelledAsItsDirectoryStoresIt) {
  ASSERT_TRUE(dir.add("Tomb Raider/"));
  ASSERT_TRUE(dir.add("Tomb Raider/Игры/"));
  // Entered with the case of every letter changed, Cyrillic included, so the spelling expected
  // below can only come from the stored entries.
  dir.enter("TOMB RAIDER/игры");
  const auto levels = host.currentDirectory(host.currentDrive());
  ASSERT_TRUE(levels.has_value());
  ASSERT_GE(levels->size(), 2u);
  EXPECT_EQ(levels->at(levels->size() - 2), "Tomb Raider");
  // Two UTF-8 bytes for each of the four letters: the host's own names are not in code page 437,
  // which has no Cyrillic.
  EXPECT_EQ(levels->back(), "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B");  // Игры, as the host spells it
}

TEST_F(WindowsHostFilesTest, AFileHasOnePathWhateverTheSpellingOfTheCurrentDirectory) {
  ASSERT_TRUE(dir.add("Tomb/"));
  ASSERT_TRUE(dir.add("Tomb/a.tmp", "x"));
  dir.enter("TOMB");
  // The file is opened by a relative name under TOMB and then deleted by a full name with tomb and
  // A.TMP. The table can only see that it is the same file if both names resolve to one path.
  files.openFile("a.tmp", 1);
  const ByteString absolute = typedName(dir.pathOf("tomb/A.TMP"));
  EXPECT_EQ(failureOf([&] { files.deleteFile(absolute); }), failure::kFileAlreadyOpen);
  // Once closed, the same name deletes the file, which shows that the refusal came from its being
  // open.
  files.closeAll();
  files.deleteFile(absolute);
  EXPECT_EQ(dir.names("Tomb"), std::vector<std::string>{});
}

TEST_F(WindowsHostFilesTest, AnotherDriveHasTheCurrentDirectoryWindowsKeepsForIt) {
  const char other = host.currentDrive() == 'C' ? 'Z' : 'C';
  if ((GetLogicalDrives() & (DWORD{1} << (other - 'A'))) == 0) GTEST_SKIP() << "only one drive";
  // What a command prompt leaves behind after "cd" on that drive.
  const wchar_t variable[] = {L'=', static_cast<wchar_t>(other), L':', L'\0'};
  // The directory need not exist: the expected level is taken from the variable.
  const std::wstring directory = std::wstring(1, static_cast<wchar_t>(other)) + L":\\NODIR.GRX";
  ASSERT_TRUE(SetEnvironmentVariableW(variable, directory.c_str()));
  const auto levels = host.currentDirectory(other);
  // The variable is removed before the checks, so a failing one does not leave it behind for later
  // tests.
  SetEnvironmentVariableW(variable, nullptr);
  ASSERT_TRUE(levels.has_value());
  EXPECT_EQ(*levels, std::vector<ByteString>{"NODIR.GRX"});
}

TEST_F(WindowsHostFilesTest, ADriveThatDoesNotExistHasNoCurrentDirectoryAndNoRoot) {
  const std::optional<char> drive = missingDrive();
  if (!drive) GTEST_SKIP() << "every drive letter exists";
  EXPECT_FALSE(host.currentDirectory(*drive).has_value());
  // The name itself is well formed and passes the name rules; the missing drive is noticed only
  // when the name is resolved.
  EXPECT_EQ(host.resolve(nameOf(ByteString(1, *drive) + ":\\LEVEL1.PHD")).error, HostError::UnknownUnit);
}

TEST_F(WindowsHostFilesTest, AShortNameFindsItsFileWhereNoNameFoldsToIt) {
  // The base name has fourteen characters, too long for the 8.3 form, so a volume that keeps short
  // names gives it a second one, typically like LEVEL1~1.PHD.
  ASSERT_TRUE(dir.add("level1_backup.phd", "x"));
  wchar_t shortName[MAX_PATH + 1] = {};
  const DWORD length = GetShortPathNameW(dir.entry("level1_backup.phd").c_str(), shortName, MAX_PATH + 1);
  const std::filesystem::path spelled(std::wstring(shortName, length));
  const std::wstring last = spelled.filename().wstring();
  // A length of 0 means the call failed, and the long name coming back means there is no short
  // one; in both cases there is nothing to test.
  if (length == 0 || last == L"level1_backup.phd") GTEST_SKIP() << "this volume keeps no short names";
  const Resolution found = host.resolve(nameOf(cp437OfWide(last)));
  EXPECT_EQ(found.error, HostError::None);
  // The path found is spelled with the long name, so a file reached by either name has one path.
  EXPECT_EQ(found.path, dir.pathOf("level1_backup.phd"));
}

TEST_F(WindowsHostFilesTest, AnEntryThatCodePage437CannotSpellMatchesNoName) {
  ASSERT_TRUE(dir.add("Игры.phd", "x"));
  ASSERT_TRUE(dir.add("città.phd", "x"));
  std::vector<HostPath> expected{dir.pathOf("città.phd")};
  EXPECT_EQ(host.match(nameOf("*.PHD", Wildcards::Allowed)), expected);
  EXPECT_EQ(host.match(nameOf("????.PHD", Wildcards::Allowed)), std::vector<HostPath>{});
}

TEST_F(WindowsHostFilesTest, EachHandleRefusesTheDirectionItWasNotOpenedFor) {
  ASSERT_TRUE(dir.add("data.bin", "0123456789"));
  std::intptr_t reading = -1;
  std::intptr_t writing = -1;
  // Both handles are open on the file at once, so each refusal comes from the mode of the handle
  // used and not from the file.
  openedHandle("data.bin", AccessMode::ReadOnly, reading);
  openedHandle("data.bin", AccessMode::WriteOnly, writing);
  char byte = 0;
  EXPECT_EQ(host.write(reading, 0, "x").error, HostError::AccessDenied);
  EXPECT_EQ(host.read(writing, 0, std::span<char>(&byte, 1)).error, HostError::AccessDenied);
  host.close(reading);
  host.close(writing);
  EXPECT_EQ(dir.read("data.bin"), "0123456789");
}

TEST_F(WindowsHostFilesTest, TransfersGoToTheOffsetAskedForWhateverTheFilePointer) {
  ASSERT_TRUE(dir.add("data.bin", "0123456789"));
  std::intptr_t handle = -1;
  openedHandle("data.bin", AccessMode::ReadWrite, handle);
  char into[8] = {};
  // Eight bytes are asked for at offset 6 of a ten-byte file, so only four come back, without an
  // error.
  TransferResult got = host.read(handle, 6, into);
  EXPECT_EQ(got.error, HostError::None);
  EXPECT_EQ(ByteView(into, got.count), "6789");  // short at the end of the file
  // The previous read ended at offset 10; getting 234 shows that the offset given counts, not
  // where that read stopped.
  got = host.read(handle, 2, std::span<char>(into, 3));
  EXPECT_EQ(ByteView(into, got.count), "234");
  // Reading at the end or far past it gives a count of zero.
  EXPECT_EQ(host.read(handle, 10, into).count, 0u);
  EXPECT_EQ(host.read(handle, 1000, into).count, 0u);
  // Two bytes at offset 12 take the file from 10 to 14 bytes. The gap at offsets 10 and 11 is not
  // compared below.
  EXPECT_EQ(host.write(handle, 12, "ab").count, 2u);  // beyond the end: the file grows
  EXPECT_EQ(host.write(handle, 0, "X").count, 1u);
  EXPECT_EQ(host.size(handle).size, 14);
  host.close(handle);
  const ByteString bytes = dir.read("data.bin");
  // The size is asserted first because substr throws when its start lies past the end.
  ASSERT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes.substr(0, 10), "X123456789");
  EXPECT_EQ(bytes.substr(12), "ab");
}

TEST_F(WindowsHostFilesTest, OffsetsBeyondFourGibibytesKeepTheirHighPart) {
  ASSERT_TRUE(dir.add("sparse.bin", "s"));
  std::intptr_t handle = -1;
  openedHandle("sparse.bin", AccessMode::ReadWrite, handle);
  // This is 4294967301. Cut to 32 bits it would be 5, and the write would land near the start and
  // leave a file of 8 bytes instead of one ending at 4294967304.
  const std::int64_t beyond = (std::int64_t{1} << 32) + 5;
  EXPECT_EQ(host.write(handle, beyond, "far").error, HostError::None);
  char into[4] = {};
  EXPECT_EQ(ByteView(into, host.read(handle, beyond, into).count), "far");
  EXPECT_EQ(ByteView(into, host.read(handle, 0, std::span<char>(into, 1)).count), "s");
  EXPECT_EQ(host.size(handle).size, beyond + 3);
  host.close(handle);
}

TEST_F(WindowsHostFilesTest, CreateMakesAnEmptyFileAndNeverReplacesOne) {
  EXPECT_EQ(host.create(dir.pathOf("new.dat")), HostError::None);
  EXPECT_EQ(dir.read("new.dat"), "");
  ASSERT_TRUE(dir.add("old.dat", "kept"));
  // Any error will do here. The second attempt differs only in case, which names the same file,
  // and the contents must survive both.
  EXPECT_NE(host.create(dir.pathOf("old.dat")), HostError::None);
  EXPECT_NE(host.create(dir.pathOf("OLD.DAT")), HostError::None);
  EXPECT_EQ(dir.read("old.dat"), "kept");
}

TEST_F(WindowsHostFilesTest, AReadOnlyFileOpensForReadingAndRefusesTheFirstWriteWith75) {
  ASSERT_TRUE(dir.add("level1.phd", "0123"));
  ASSERT_TRUE(SetFileAttributesW(dir.entry("level1.phd").c_str(), FILE_ATTRIBUTE_READONLY));
  // The attribute alone does not prove that writes are refused, so a real attempt to open for
  // writing decides whether the test makes sense here.
  const HANDLE probe = othersHandle("level1.phd", GENERIC_WRITE, 0);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "this file system lets a read-only file be written (Wine run by root)";
  }
  files.openFile("level1.phd", 1);
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  // Opening succeeded although writing is impossible, so the refusal has to come from the first
  // write, and nothing may reach the file.
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 1, "x"); }), failure::kPathAccessError);
  files.closeAll();
  EXPECT_EQ(dir.read("level1.phd"), "0123");
}

TEST_F(WindowsHostFilesTest, FilesAreOpenedWithoutSharingRestrictions) {
  ASSERT_TRUE(dir.add("level1.phd", "0123"));
  // The table's handle stays open while the other program asks for read and write access; a
  // narrower sharing mode on it would make that second open fail.
  files.openFile("level1.phd", 1);
  // Another program may still read, write and even delete-share the file.
  const HANDLE other =
      othersHandle("level1.phd", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  EXPECT_NE(other, INVALID_HANDLE_VALUE);
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  files.closeAll();
}

TEST_F(WindowsHostFilesTest, AFileLockedByAnotherProgramEndsTheRunWith70) {
  ASSERT_TRUE(dir.add("level1.phd", "0123"));
  // A share mode of 0 refuses every other open, even one for reading only, so openFile has no
  // lesser access to fall back on.
  const HANDLE locked = othersHandle("level1.phd", GENERIC_READ, 0);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  EXPECT_EQ(failureOf([&] { files.openFile("level1.phd", 1); }), failure::kPermissionDenied);
  CloseHandle(locked);
}

TEST_F(WindowsHostFilesTest, AFileOthersLetOnlyBeReadOpensForReadingAndRefusesTheFirstWriteWith70) {
  ASSERT_TRUE(dir.add("level1.phd", "0123"));
  // Others may read but not write while this handle is open. The file itself is not read-only, and
  // the first write is therefore expected to fail with permission denied rather than the path
  // access error of a read-only file.
  const HANDLE reader = othersHandle("level1.phd", GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  files.openFile("level1.phd", 1);
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 1, "x"); }), failure::kPermissionDenied);
  files.closeAll();
  CloseHandle(reader);
  EXPECT_EQ(dir.read("level1.phd"), "0123");
}

TEST_F(WindowsHostFilesTest, DeleteLeavesHiddenAndSystemFilesAlone) {
  for (const char* entry : {"a.tmp", "hidden.tmp", "system.tmp"}) ASSERT_TRUE(dir.add(entry, "x"));
  ASSERT_TRUE(SetFileAttributesW(dir.entry("hidden.tmp").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesW(dir.entry("system.tmp").c_str(), FILE_ATTRIBUTE_SYSTEM));
  files.deleteFile("*.TMP");
  // names lists hidden and system entries as well, so their presence here shows that the pattern
  // passed over them.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"hidden.tmp", "system.tmp"}));
  // Even when named in full, a hidden file counts as not found.
  EXPECT_EQ(failureOf([&] { files.deleteFile("hidden.tmp"); }), failure::kFileNotFound);
}

TEST_F(WindowsHostFilesTest, AReadOnlyFileIsNotDeleted) {
  ASSERT_TRUE(dir.add("a.tmp", "x"));
  ASSERT_TRUE(SetFileAttributesW(dir.entry("a.tmp").c_str(), FILE_ATTRIBUTE_READONLY));
  // Unlike a hidden file, a read-only one is found, and the deletion fails with an access error.
  EXPECT_EQ(failureOf([&] { files.deleteFile("a.tmp"); }), failure::kPathAccessError);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.tmp"});
}

// One Windows error code with the kind of device it came from and the host error it must become.
struct WindowsErrorCase {
  const char* label;
  DWORD error;
  DeviceKind device;
  HostError expected;
};

class WindowsHostErrorTest : public testing::TestWithParam<WindowsErrorCase> {};

TEST_P(WindowsHostErrorTest, MapsTheDevicesFailureOntoAHostError) {
  const WindowsErrorCase& c = GetParam();
  EXPECT_EQ(hostErrorOf(c.error, c.device), c.expected);
}

using D = DeviceKind;
using E = HostError;
// The device matters as well as the code: ERROR_NOT_READY is NotReady on a disk but DeviceTimeout
// on a character device, and ERROR_SEM_TIMEOUT is DeviceTimeout there but IoError on a disk.
// ERROR_WRITE_FAULT gives WriteFault on both.
INSTANTIATE_TEST_SUITE_P(
    Devices, WindowsHostErrorTest,
    testing::Values(WindowsErrorCase{"NotReadyDisk", ERROR_NOT_READY, D::Disk, E::NotReady},
                    WindowsErrorCase{"NotReadyCharacterDevice", ERROR_NOT_READY, D::Character, E::DeviceTimeout},
                    WindowsErrorCase{"NoMediaInTheDrive", ERROR_NO_MEDIA_IN_DRIVE, D::Disk, E::NotReady},
                    WindowsErrorCase{"TimeoutCharacterDevice", ERROR_SEM_TIMEOUT, D::Character, E::DeviceTimeout},
                    WindowsErrorCase{"TimeoutDisk", ERROR_SEM_TIMEOUT, D::Disk, E::IoError},
                    WindowsErrorCase{"BadUnit", ERROR_BAD_UNIT, D::Disk, E::UnknownUnit},
                    WindowsErrorCase{"NotADosDisk", ERROR_NOT_DOS_DISK, D::Disk, E::BadMedium},
                    WindowsErrorCase{"UnrecognisedMedia", ERROR_UNRECOGNIZED_MEDIA, D::Disk, E::BadMedium},
                    WindowsErrorCase{"WriteFault", ERROR_WRITE_FAULT, D::Disk, E::WriteFault},
                    WindowsErrorCase{"WriteFaultCharacterDevice", ERROR_WRITE_FAULT, D::Character, E::WriteFault},
                    WindowsErrorCase{"OutOfPaper", ERROR_OUT_OF_PAPER, D::Character, E::OutOfPaper},
                    WindowsErrorCase{"WrongDisk", ERROR_WRONG_DISK, D::Disk, E::IoError},
                    WindowsErrorCase{"SectorNotFound", ERROR_SECTOR_NOT_FOUND, D::Disk, E::IoError},
                    WindowsErrorCase{"Crc", ERROR_CRC, D::Disk, E::IoError},
                    WindowsErrorCase{"ReadFault", ERROR_READ_FAULT, D::Disk, E::IoError},
                    WindowsErrorCase{"GeneralFailure", ERROR_GEN_FAILURE, D::Character, E::IoError},
                    WindowsErrorCase{"WriteProtect", ERROR_WRITE_PROTECT, D::Disk, E::ReadOnlyMedium},
                    WindowsErrorCase{"AccessDeniedCharacterDevice", ERROR_ACCESS_DENIED, D::Character,
                                     E::AccessDenied}),
    [](const testing::TestParamInfo<WindowsErrorCase>& test) { return std::string(test.param.label); });

// The shared contract on this host: names are what the command line hands
// over (code page 437), the scratch directory is the working directory.
class WindowsHostUnderTest final : public HostUnderTest {
 public:
  HostFiles& host() override { return files; }
  bool add(const std::string& relative, ByteView bytes) override { return dir.add(relative, bytes); }
  ByteString read(const std::string& relative) override { return dir.read(relative); }
  std::vector<std::string> listing() override { return dir.listing(); }
  HostPath pathOf(const std::string& relative) override { return dir.pathOf(relative); }
  void enter(const std::string& folder) override { dir.enter(folder); }
  ByteString typed(const std::string& text) override { return typedName(text); }
  // The qualified name is needed because this member hides the free function; a plain call would
  // call itself without end.
  std::optional<char> missingDrive() override { return greltix::test::missingDrive(); }

 private:
  // Made before the host and destroyed after it, so the host lives entirely inside the scratch
  // directory.
  ScratchDirectory dir;
  WindowsHostFiles files;
};

}  // namespace

// Stands outside the unnamed namespace so that other translation units can link to it. Each call
// of the maker builds a new host with a scratch directory of its own, so no files carry over from
// one to the next.
std::vector<HostMaker> hostsUnderTest() {
  return {
      HostMaker{"Windows", [] { return std::unique_ptr<HostUnderTest>(std::make_unique<WindowsHostUnderTest>()); }}};
}

}  // namespace greltix::test
