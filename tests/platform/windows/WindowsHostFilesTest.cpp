#include "platform/windows/WindowsHostFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/BinaryFile.h"
#include "platform/Failure.h"
#include "platform/windows/ScratchDirectory.h"

namespace greltix::test {
namespace {

std::uint16_t failureOf(const std::function<void()>& step) {
  return endRaisedBy(step).value_or(RunEnd{}).failureCode;
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

/// A drive letter that Windows does not have.
std::optional<char> missingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char drive = 'Z'; drive >= 'D'; --drive) {
    if ((drives & (DWORD{1} << (drive - 'A'))) == 0) return drive;
  }
  return std::nullopt;
}

// A fresh working directory, the host, and an open-file table on it.
class WindowsHostFilesTest : public testing::Test {
 protected:
  FullName nameOf(ByteView name, Wildcards wildcards = Wildcards::Refused) {
    auto formed = formFullName(name, host, wildcards);
    if (!std::holds_alternative<FullName>(formed)) {
      ADD_FAILURE() << "the name rules refused " << name;
      return {};
    }
    return std::get<FullName>(formed);
  }
  HostPath openedHandle(ByteView name, AccessMode mode, std::intptr_t& handle) {
    const Resolution found = host.resolve(nameOf(name));
    EXPECT_EQ(found.error, HostError::None) << name;
    const OpenResult opened = host.open(found.path, mode);
    EXPECT_EQ(opened.error, HostError::None) << name;
    handle = opened.handle;
    return found.path;
  }

  ScratchDirectory dir;
  WindowsHostFiles host;
  BinaryFile files{host};
};

TEST_F(WindowsHostFilesTest, TheWorkingDirectoryIsTheCurrentDirectoryOfTheCurrentDrive) {
  const std::string where = dir.path().string();
  ASSERT_GE(where.size(), 3u);
  EXPECT_EQ(host.currentDrive(), upper(where.substr(0, 1))[0]);
  const auto levels = host.currentDirectory(host.currentDrive());
  ASSERT_TRUE(levels.has_value());
  std::string joined = where.substr(0, 2);
  for (const ByteString& level : *levels) joined += "\\" + level;
  EXPECT_EQ(upper(joined), upper(where));
}

TEST_F(WindowsHostFilesTest, AnotherDriveHasTheCurrentDirectoryWindowsKeepsForIt) {
  const char other = host.currentDrive() == 'C' ? 'Z' : 'C';
  if ((GetLogicalDrives() & (DWORD{1} << (other - 'A'))) == 0) GTEST_SKIP() << "only one drive";
  // What a command prompt leaves behind after "cd" on that drive.
  const char variable[] = {'=', other, ':', '\0'};
  const std::string directory = std::string(1, other) + ":\\WINDOWS";
  ASSERT_TRUE(SetEnvironmentVariableA(variable, directory.c_str()));
  const auto levels = host.currentDirectory(other);
  SetEnvironmentVariableA(variable, nullptr);
  ASSERT_TRUE(levels.has_value());
  EXPECT_EQ(*levels, std::vector<ByteString>{"WINDOWS"});
}

TEST_F(WindowsHostFilesTest, ADriveThatDoesNotExistHasNoCurrentDirectoryAndEndsTheRunWith68) {
  const std::optional<char> drive = missingDrive();
  if (!drive) GTEST_SKIP() << "every drive letter exists";
  EXPECT_FALSE(host.currentDirectory(*drive).has_value());
  const ByteString name = ByteString(1, *drive) + ":LEVEL1.PHD";
  EXPECT_EQ(failureOf([&] { files.openFile(name, 1); }), failure::kDeviceUnavailable);
}

struct ResolveCase {
  const char* label;
  std::vector<std::string> entries;  // a trailing '/' makes a directory
  ByteString name;
  HostError error;
  std::string path;  // relative to the directory, as the host hands it out
};

class WindowsHostResolveTest : public WindowsHostFilesTest,
                               public testing::WithParamInterface<ResolveCase> {};

TEST_P(WindowsHostResolveTest, HandsTheFoldedNameToWindows) {
  const ResolveCase& c = GetParam();
  for (const std::string& entry : c.entries) dir.add(entry, "x");
  const Resolution found = host.resolve(nameOf(c.name));
  EXPECT_EQ(found.error, c.error);
  if (c.error == HostError::None || c.error == HostError::NotFound) {
    EXPECT_EQ(found.path, upper(dir.pathOf(c.path)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsHostResolveTest,
    testing::Values(
        ResolveCase{"AFileInTheWorkingDirectory", {"level1.phd"}, "LEVEL1.PHD", HostError::None, "level1.phd"},
        ResolveCase{"WhateverTheCase", {"Tomb/", "Tomb/data/", "Tomb/data/Level1.Phd"}, "tomb\\DATA/level1.phd",
                    HostError::None, "Tomb\\data\\Level1.Phd"},
        ResolveCase{"ABlankAfterTheExtensionIsDropped", {"LEVEL1.PHD"}, "level1.phd ", HostError::None,
                    "LEVEL1.PHD"},
        ResolveCase{"ALongNameByItsFold", {"ABCDEFGH.IJK"}, "abcdefghijk", HostError::None, "ABCDEFGH.IJK"},
        ResolveCase{"DotsAreResolved", {"a/", "a/b.dat"}, "a\\.\\x\\..\\b.dat", HostError::None, "a\\b.dat"},
        ResolveCase{"AMissingFileIsWhereToCreateIt", {"Data/"}, "data\\user.mod", HostError::NotFound,
                    "Data\\user.mod"},
        ResolveCase{"AMissingDirectory", {}, "nodir\\user.mod", HostError::PathNotFound, ""},
        ResolveCase{"AFileWhereADirectoryShouldBe", {"data"}, "data\\user.mod", HostError::PathNotFound, ""}),
    [](const testing::TestParamInfo<ResolveCase>& test) { return std::string(test.param.label); });

TEST_F(WindowsHostFilesTest, EachHandleRefusesTheDirectionItWasNotOpenedFor) {
  dir.add("data.bin", "0123456789");
  std::intptr_t reading = -1;
  std::intptr_t writing = -1;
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
  dir.add("data.bin", "0123456789");
  std::intptr_t handle = -1;
  openedHandle("data.bin", AccessMode::ReadWrite, handle);
  char into[8] = {};
  TransferResult got = host.read(handle, 6, into);
  EXPECT_EQ(got.error, HostError::None);
  EXPECT_EQ(ByteView(into, got.count), "6789");  // short at the end of the file
  got = host.read(handle, 2, std::span<char>(into, 3));
  EXPECT_EQ(ByteView(into, got.count), "234");
  EXPECT_EQ(host.read(handle, 10, into).count, 0u);
  EXPECT_EQ(host.read(handle, 1000, into).count, 0u);
  EXPECT_EQ(host.write(handle, 12, "ab").count, 2u);  // beyond the end: the file grows
  EXPECT_EQ(host.write(handle, 0, "X").count, 1u);
  EXPECT_EQ(host.size(handle).size, 14);
  host.close(handle);
  const ByteString bytes = dir.read("data.bin");
  ASSERT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes.substr(0, 10), "X123456789");
  EXPECT_EQ(bytes.substr(12), "ab");
}

TEST_F(WindowsHostFilesTest, OffsetsBeyondFourGibibytesKeepTheirHighPart) {
  dir.add("sparse.bin", "s");
  std::intptr_t handle = -1;
  openedHandle("sparse.bin", AccessMode::ReadWrite, handle);
  const std::int64_t beyond = (std::int64_t{1} << 32) + 5;
  EXPECT_EQ(host.write(handle, beyond, "far").error, HostError::None);
  char into[4] = {};
  EXPECT_EQ(ByteView(into, host.read(handle, beyond, into).count), "far");
  EXPECT_EQ(ByteView(into, host.read(handle, 0, std::span<char>(into, 1)).count), "s");
  EXPECT_EQ(host.size(handle).size, beyond + 3);
  host.close(handle);
}

TEST_F(WindowsHostFilesTest, CreateMakesAnEmptyFileAndNeverReplacesOne) {
  const HostPath path = upper(dir.pathOf("new.dat"));
  EXPECT_EQ(host.create(path), HostError::None);
  EXPECT_EQ(dir.read("new.dat"), "");
  dir.add("new.dat", "kept");
  EXPECT_NE(host.create(path), HostError::None);
  EXPECT_EQ(dir.read("new.dat"), "kept");
}

// The open-file table on this host, as a run uses it.
TEST_F(WindowsHostFilesTest, AMissingLibraryIsCreatedOnceAndOpenedTwice) {
  EXPECT_TRUE(files.openFile("user.mod", 2));
  EXPECT_TRUE(files.openFile("user.mod", 3));
  EXPECT_EQ(upper(dir.names().at(0)), "USER.MOD");
  EXPECT_EQ(dir.names().size(), 1u);
  EXPECT_EQ(files.fileLength(2), 0);
  EXPECT_FALSE(files.atEnd(3));
  files.closeAll();
}

TEST_F(WindowsHostFilesTest, TheLevelIsFoundWhateverTheCaseAndWrittenInPlace) {
  dir.add("Tomb/data/");
  dir.add("Tomb/data/LEVEL1.phd", "0123456789");
  EXPECT_TRUE(files.openFile("tomb\\data\\level1.phd ", 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(files.fileLength(1), 10);
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  files.writeBytesAt(1, 3, "ab");
  EXPECT_EQ(dir.read("Tomb/data/LEVEL1.phd"), "01ab456789");
  EXPECT_EQ(files.readBytes(1, 20), "456789");
  EXPECT_TRUE(files.atEnd(1));
  files.closeAll();
  EXPECT_EQ(dir.names("Tomb/data"), std::vector<std::string>{"LEVEL1.phd"});
}

TEST_F(WindowsHostFilesTest, AnAbsoluteNameReachesTheSameFile) {
  dir.add("level1.phd", "abc");
  EXPECT_TRUE(files.openFile(ByteString(dir.pathOf("level1.phd")), 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(files.readBytes(1, 3), "abc");
  files.closeAll();
}

TEST_F(WindowsHostFilesTest, SkipCreatesNothing) {
  EXPECT_FALSE(files.openFile("level1.phd", 1, BinaryFile::IfMissing::Skip));
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(WindowsHostFilesTest, AMissingDirectoryEndsTheRunWith76) {
  EXPECT_EQ(failureOf([&] { files.openFile("nodir\\level1.phd", 1); }), failure::kPathNotFound);
  dir.add("data", "a file, not a directory");
  EXPECT_EQ(failureOf([&] { files.openFile("data\\level1.phd", 1); }), failure::kPathNotFound);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"data"});
}

TEST_F(WindowsHostFilesTest, ADirectoryAsNameEndsTheRunWith75) {
  dir.add("Sub/");
  EXPECT_EQ(failureOf([&] { files.openFile("sub", 1); }), failure::kPathAccessError);
}

TEST_F(WindowsHostFilesTest, AReadOnlyFileOpensForReadingAndRefusesTheFirstWriteWith75) {
  dir.add("level1.phd", "0123");
  ASSERT_TRUE(SetFileAttributesA(dir.pathOf("level1.phd").c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE probe = CreateFileA(dir.pathOf("level1.phd").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "this file system lets a read-only file be written (Wine run by root)";
  }
  files.openFile("level1.phd", 1);
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 1, "x"); }), failure::kPathAccessError);
  files.closeAll();
  EXPECT_EQ(dir.read("level1.phd"), "0123");
}

TEST_F(WindowsHostFilesTest, FilesAreOpenedWithoutSharingRestrictions) {
  dir.add("level1.phd", "0123");
  files.openFile("level1.phd", 1);
  // Another program may still read, write and even delete-share the file.
  const HANDLE other = CreateFileA(dir.pathOf("level1.phd").c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE);
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  files.closeAll();
}

TEST_F(WindowsHostFilesTest, AFileLockedByAnotherProgramEndsTheRunWith70) {
  dir.add("level1.phd", "0123");
  const HANDLE locked = CreateFileA(dir.pathOf("level1.phd").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  EXPECT_EQ(failureOf([&] { files.openFile("level1.phd", 1); }), failure::kPermissionDenied);
  CloseHandle(locked);
}

TEST_F(WindowsHostFilesTest, AFileOthersLetOnlyBeReadOpensForReadingAndRefusesTheFirstWriteWith70) {
  dir.add("level1.phd", "0123");
  const HANDLE reader = CreateFileA(dir.pathOf("level1.phd").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  files.openFile("level1.phd", 1);
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 1, "x"); }), failure::kPermissionDenied);
  files.closeAll();
  CloseHandle(reader);
  EXPECT_EQ(dir.read("level1.phd"), "0123");
}

TEST_F(WindowsHostFilesTest, DeleteWithWildcardsRemovesOrdinaryFilesOnly) {
  for (const char* entry : {"a.tmp", "B.TMP", "hidden.tmp", "system.tmp", "keep.dat"}) dir.add(entry, "x");
  dir.add("dir.tmp/");
  ASSERT_TRUE(SetFileAttributesA(dir.pathOf("hidden.tmp").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesA(dir.pathOf("system.tmp").c_str(), FILE_ATTRIBUTE_SYSTEM));
  files.deleteFile("*.TMP");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"dir.tmp", "hidden.tmp", "keep.dat", "system.tmp"}));
}

TEST_F(WindowsHostFilesTest, DeleteRefusesANameWithoutMatchAndAFileThatIsOpenUnderAnySpelling) {
  dir.add("a.tmp", "x");
  dir.add("b.tmp", "x");
  EXPECT_EQ(failureOf([&] { files.deleteFile("none.tmp"); }), failure::kFileNotFound);
  files.openFile("B.TMP", 1);
  EXPECT_EQ(failureOf([&] { files.deleteFile("b.tmp"); }), failure::kFileAlreadyOpen);
  files.deleteFile("a.tmp");
  EXPECT_EQ(failureOf([&] { files.deleteFile("?.TMP"); }), failure::kFileAlreadyOpen);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"b.tmp"});
  files.closeAll();
}

TEST_F(WindowsHostFilesTest, AReadOnlyFileIsNotDeleted) {
  dir.add("a.tmp", "x");
  ASSERT_TRUE(SetFileAttributesA(dir.pathOf("a.tmp").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(failureOf([&] { files.deleteFile("a.tmp"); }), failure::kPathAccessError);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.tmp"});
}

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

}  // namespace
}  // namespace greltix::test
