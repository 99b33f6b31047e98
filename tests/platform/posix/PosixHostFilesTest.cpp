// SPDX-License-Identifier: MIT
#include "platform/posix/PosixHostFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/BinaryFile.h"
#include "platform/Failure.h"
#include "platform/HostFilesContract.h"
#include "support/FailingPosixCalls.h"
#include "support/TempDir.h"

namespace greltix::test {
namespace {

using Call = FailingPosixCalls::Call;

// Runs the step through endRaisedBy and hands back the code of the end it raised. A step that
// raises none yields the code of a default RunEnd, so the comparison at the caller decides and no
// empty optional is read.
std::uint16_t failureOf(const std::function<void()>& step) { return endRaisedBy(step).value_or(RunEnd{}).failureCode; }

// A fresh directory that the host takes for the working directory.
class PosixHostFilesTest : public testing::Test {
 protected:
  // The host was built before this body runs, yet it sees the directory set here because it asks
  // calls for it at the time of use. That is also why tests may change workingDirectory halfway.
  PosixHostFilesTest() { calls.workingDirectory = dir.path().string(); }
  // Checked after each test body, so every handle a test opens must be closed by then, on the
  // paths where the host reports an error too.
  ~PosixHostFilesTest() override { EXPECT_EQ(calls.openDescriptors(), 0) << "a descriptor was left open"; }

  // formFullName gives either a name or a failure code. A refusal is recorded as a test failure
  // and an empty name returned, so the test goes on without std::get throwing on the wrong
  // alternative.
  FullName nameOf(ByteView name, Wildcards wildcards = Wildcards::Refused) {
    auto formed = formFullName(name, host, wildcards);
    if (!std::holds_alternative<FullName>(formed)) {
      ADD_FAILURE() << "the name rules refused " << name;
      return {};
    }
    return std::get<FullName>(formed);
  }
  // The real path on disk, built apart from the host, to compare with what the host resolves.
  HostPath inDirectory(const std::string& relative) const { return dir.pathOf(relative).string(); }

  // The order of these three members matters: host is built from calls, so calls must be declared
  // before it and outlive it.
  TempDir dir;
  FailingPosixCalls calls;
  PosixHostFiles host{calls};
};

TEST_F(PosixHostFilesTest, OnlyDriveCExistsAndItsCurrentDirectoryIsTheWorkingDirectory) {
  // Drive C alone has a current directory; for another letter the answer is nullopt, which callers
  // must keep apart from an empty list.
  EXPECT_EQ(host.currentDrive(), 'C');
  EXPECT_EQ(host.currentDirectory('D'), std::nullopt);
  // The path is cut at the slashes and the parts are kept as they are: the space, the 300-byte
  // part and the two dots in Data.Dir.x all survive, with no shortening to DOS lengths.
  calls.workingDirectory = "/home/Some One/" + std::string(300, 'x') + "/Data.Dir.x";
  const std::vector<ByteString> expected{"home", "Some One", std::string(300, 'x'), "Data.Dir.x"};
  EXPECT_EQ(host.currentDirectory('C'), expected);
  // The root has no parts, so the result is a present but empty list, not the nullopt of a missing
  // drive.
  calls.workingDirectory = "/";
  EXPECT_EQ(host.currentDirectory('C'), std::vector<ByteString>{});
}

TEST_F(PosixHostFilesTest, AVanishedWorkingDirectoryIsAMissingDrive) {
  // getcwd fails with ENOENT when the working directory has been deleted while the process stands
  // in it.
  calls.failEveryCall(Call::Getcwd, ENOENT);
  EXPECT_EQ(host.currentDirectory('C'), std::nullopt);
  // The name carries no drive or folder and so depends on the current directory; without one,
  // formFullName returns the failure code in place of a name.
  const auto formed = formFullName("user.mod", host, Wildcards::Refused);
  ASSERT_TRUE(std::holds_alternative<std::uint16_t>(formed));
  EXPECT_EQ(std::get<std::uint16_t>(formed), failure::kDeviceUnavailable);
}

TEST_F(PosixHostFilesTest, EveryDriveButCEndsTheRunWith68WhetherTheNameIsRelativeOrAbsolute) {
  BinaryFile files{host};
  // All 25 letters other than C are tried with three forms each: absolute with a backslash,
  // relative to the drive's current directory, and absolute with slashes.
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    if (drive == 'C') continue;
    for (const char* rest : {":\\x", ":x.phd", ":/tmp/x.phd"}) {
      const ByteString name = drive + ByteString(rest);
      SCOPED_TRACE(name);
      EXPECT_EQ(failureOf([&] { files.openFile(name, 1); }), failure::kDeviceUnavailable);
    }
  }
  // The drive letter may be lower case, and the relative rest lands in the pretended working
  // directory, where the open creates the file.
  EXPECT_TRUE(files.openFile("c:x.phd", 1));
  files.closeAll();
  // A single file in the listing also shows that none of the 75 refused opens left anything behind
  // here.
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"x.phd"});
}

TEST_F(PosixHostFilesTest, ADirectoryThatCannotBeListedStillGivesUpExactNames) {
  dir.writeFile("user.mod", "x");
  // EACCES stands for a folder that may be entered but not read: its names cannot be listed, yet a
  // known name can still be looked up.
  calls.failEveryCall(Call::ListDirectory, EACCES);
  const Resolution exact = host.resolve(nameOf("user.mod"));
  EXPECT_EQ(exact.error, HostError::None);
  EXPECT_EQ(exact.path, inDirectory("user.mod"));
  // Without a listing there is nothing to compare regardless of case. The typed spelling User.Mod
  // does not exist, nor does the upper-case USER.MOD, so the lower-case file on disk stays
  // unfound.
  const Resolution folded = host.resolve(nameOf("User.Mod"));
  EXPECT_EQ(folded.error, HostError::NotFound);
}

TEST_F(PosixHostFilesTest, ADirectoryThatCannotBeListedGivesEachSpellingItsOwnFile) {
  dir.writeFile("user.mod", "lower");
  dir.writeFile("USER.MOD", "upper");
  calls.failEveryCall(Call::ListDirectory, EACCES);
  // Each typed spelling is tried as it stands before any folding, so two files that differ only in
  // case remain separately reachable.
  EXPECT_EQ(host.resolve(nameOf("user.mod")).path, inDirectory("user.mod"));
  EXPECT_EQ(host.resolve(nameOf("USER.MOD")).path, inDirectory("USER.MOD"));
  // A spelling of neither finds the folded name, as DOS would store it.
  EXPECT_EQ(host.resolve(nameOf("User.mod")).path, inDirectory("USER.MOD"));
}

TEST_F(PosixHostFilesTest, ADirectoryThatFailsToBeListedEndsTheLookupWithTheDevicesFailure) {
  dir.writeFile("user.mod", "x");
  // Unlike EACCES, EIO is not passed over: the lookup ends with the error even though user.mod
  // exists in exactly the spelling asked for.
  calls.failEveryCall(Call::ListDirectory, EIO);
  EXPECT_EQ(host.resolve(nameOf("user.mod")).error, HostError::IoError);
  // match returns only a list, so a folder that fails to be read looks the same to its caller as
  // one without matches.
  EXPECT_TRUE(host.match(nameOf("*.mod", Wildcards::Allowed)).empty());
}

TEST_F(PosixHostFilesTest, OpenRefusesADirectoryAndClosesIt) {
  dir.makeDirectory("Sub");
  // POSIX lets a directory be opened for reading, so the refusal has to come from the host, and
  // the descriptor must be closed again; the fixture's destructor counts it. Opening for writing
  // is refused by the system itself with EISDIR.
  EXPECT_EQ(host.open(inDirectory("Sub"), AccessMode::ReadOnly).error, HostError::IsDirectory);
  EXPECT_EQ(host.open(inDirectory("Sub"), AccessMode::ReadWrite).error, HostError::IsDirectory);
}

TEST_F(PosixHostFilesTest, CreateMakesAnEmptyFileAndNeverReplacesOne) {
  EXPECT_EQ(host.create(inDirectory("new.bin")), HostError::None);
  EXPECT_EQ(std::filesystem::file_size(dir.pathOf("new.bin")), 0u);
  dir.writeFile("old.bin", "keep");
  // Any error will do here; what matters is that the existing bytes survive, which the next check
  // reads back.
  EXPECT_NE(host.create(inDirectory("old.bin")), HostError::None);
  EXPECT_EQ(dir.readFile("old.bin"), "keep");
}

TEST_F(PosixHostFilesTest, ADescriptorRefusesTheDirectionItWasNotOpenedFor) {
  dir.writeFile("f.bin", "0123");
  const OpenResult reading = host.open(inDirectory("f.bin"), AccessMode::ReadOnly);
  ASSERT_EQ(reading.error, HostError::None);
  // The system answers a transfer in the wrong direction with EBADF, which the host tells as
  // AccessDenied, the same pairing as in the ReadEBADF and WriteEBADF rows below.
  EXPECT_EQ(host.write(reading.handle, 0, "ab").error, HostError::AccessDenied);
  host.close(reading.handle);
  const OpenResult writing = host.open(inDirectory("f.bin"), AccessMode::WriteOnly);
  ASSERT_EQ(writing.error, HostError::None);
  char into[2];
  EXPECT_EQ(host.read(writing.handle, 0, into).error, HostError::AccessDenied);
  host.close(writing.handle);
  EXPECT_EQ(dir.readFile("f.bin"), "0123");
}

TEST_F(PosixHostFilesTest, TransfersAreWholeThoughTheSystemDeliversPiecesAndIsInterrupted) {
  dir.writeFile("f.bin", "0123456789");
  const OpenResult opened = host.open(inDirectory("f.bin"), AccessMode::ReadWrite);
  ASSERT_EQ(opened.error, HostError::None);
  // With at most 3 bytes per call and the second call interrupted, the 8 bytes from offset 1 come
  // as 3, an EINTR, 3 and 2. The host must retry the interrupted call at the same offset and keep
  // going until the count is met.
  calls.maxTransfer = 3;
  calls.failCall(Call::Pread, 2, EINTR);
  ByteString into(8, '\0');
  const TransferResult read = host.read(opened.handle, 1, into);
  EXPECT_EQ(read.error, HostError::None);
  EXPECT_EQ(read.count, 8u);
  EXPECT_EQ(into, "12345678");

  // Here the very first call is interrupted, before any byte has moved. The write then covers
  // offsets 8 to 14, replacing "89" and growing the file from 10 to 15 bytes.
  calls.failCall(Call::Pwrite, 1, EINTR);
  const TransferResult written = host.write(opened.handle, 8, "abcdefg");
  EXPECT_EQ(written.error, HostError::None);
  EXPECT_EQ(written.count, 7u);
  EXPECT_EQ(dir.readFile("f.bin"), "01234567abcdefg");

  // Only 3 of the 10 bytes asked for lie between offset 12 and the end at 15. Reaching the end is
  // no error; the smaller count is the only sign, and bytes of the buffer past it carry no file
  // data.
  ByteString tail(10, '\0');
  const TransferResult shortRead = host.read(opened.handle, 12, tail);
  EXPECT_EQ(shortRead.error, HostError::None);
  EXPECT_EQ(shortRead.count, 3u);
  EXPECT_EQ(tail.substr(0, 3), "efg");
  EXPECT_EQ(host.size(opened.handle).size, 15);
  host.close(opened.handle);
}

TEST_F(PosixHostFilesTest, AFailureInTheMiddleReportsWhatWasMoved) {
  dir.writeFile("f.bin", "0123456789");
  const OpenResult opened = host.open(inDirectory("f.bin"), AccessMode::ReadWrite);
  ASSERT_EQ(opened.error, HostError::None);
  calls.maxTransfer = 4;
  // The first call moves 4 bytes and the second fails, so the result holds both the error and the
  // count 4. A caller must not take an error to mean that nothing was written.
  calls.failCall(Call::Pwrite, 2, ENOSPC);
  const TransferResult written = host.write(opened.handle, 0, "abcdefgh");
  EXPECT_EQ(written.error, HostError::NoSpace);
  EXPECT_EQ(written.count, 4u);
  calls.failCall(Call::Pread, 2, EIO);
  ByteString into(8, '\0');
  const TransferResult read = host.read(opened.handle, 0, into);
  EXPECT_EQ(read.error, HostError::IoError);
  EXPECT_EQ(read.count, 4u);
  host.close(opened.handle);
}

// Names the host method under test, kept apart from the system call that fails because one method
// can use several: Open also calls fstat, and Remove checks access before it unlinks.
enum class Operation { Open, Create, Read, Write, Size, Remove };

// One row of the table: when the first use of call within operation fails with error, the host
// must report expected. The label becomes part of the test's name, so it must be unique within its
// table and hold only letters, digits and underscores.
struct ErrnoCase {
  const char* label;
  Operation operation;
  Call call;
  int error;
  HostError expected;
};

// Building on the fixture applies its descriptor check to each row, so a row such as
// OpenThenFstatEIO also shows that the file opened before the failure is closed again.
class PosixHostErrnoTest : public PosixHostFilesTest, public testing::WithParamInterface<ErrnoCase> {};

TEST_P(PosixHostErrnoTest, MapsTheSystemsErrorOntoAHostError) {
  const ErrnoCase& c = GetParam();
  dir.writeFile("f.bin", "0123456789");
  const HostPath path = inDirectory("f.bin");
  // Arms the failure for the next such call, counted from here. It must therefore run right before
  // the step under test, after any preparation that makes the same call.
  const auto failNext = [&] { calls.failCall(c.call, 1, c.error); };
  HostError got = HostError::None;
  switch (c.operation) {
    case Operation::Open:
      failNext();
      got = host.open(path, AccessMode::ReadWrite).error;
      break;
    case Operation::Create:
      failNext();
      got = host.create(inDirectory("new.bin"));
      break;
    case Operation::Remove:
      failNext();
      got = host.remove(path);
      // A refused removal must leave the file in place, whether the access check or the unlink
      // itself failed.
      EXPECT_TRUE(std::filesystem::exists(dir.pathOf("f.bin")));
      break;
    case Operation::Read:
    case Operation::Write:
    // The file is opened before the failure is armed. In the other order, the fstat made while
    // opening would use up the failure meant for size in the SizeEIO row.
    case Operation::Size: {
      const OpenResult opened = host.open(path, AccessMode::ReadWrite);
      ASSERT_EQ(opened.error, HostError::None);
      failNext();
      char into[4];
      if (c.operation == Operation::Read) got = host.read(opened.handle, 0, into).error;
      if (c.operation == Operation::Write) got = host.write(opened.handle, 0, "ab").error;
      if (c.operation == Operation::Size) got = host.size(opened.handle).error;
      // The error has already been stored, so closing cannot disturb it, and the descriptor count
      // is back to zero for the fixture.
      host.close(opened.handle);
      break;
    }
  }
  EXPECT_EQ(got, c.expected);
}

using O = Operation;
using E = HostError;
// Several errno values share one HostError: ENOSPC, EDQUOT and EFBIG all mean NoSpace, while
// EBUSY, EAGAIN and ETXTBSY mean SharingViolation. ELOOP shows an error without a category of its
// own ending as Other. A new mapping in the host needs a row here.
INSTANTIATE_TEST_SUITE_P(
    Table, PosixHostErrnoTest,
    testing::Values(ErrnoCase{"OpenENOENT", O::Open, Call::Open, ENOENT, E::NotFound},
                    ErrnoCase{"OpenENOTDIR", O::Open, Call::Open, ENOTDIR, E::PathNotFound},
                    ErrnoCase{"OpenEACCES", O::Open, Call::Open, EACCES, E::AccessDenied},
                    ErrnoCase{"OpenEPERM", O::Open, Call::Open, EPERM, E::AccessDenied},
                    ErrnoCase{"OpenEISDIR", O::Open, Call::Open, EISDIR, E::IsDirectory},
                    ErrnoCase{"OpenETXTBSY", O::Open, Call::Open, ETXTBSY, E::SharingViolation},
                    ErrnoCase{"OpenEAGAIN", O::Open, Call::Open, EAGAIN, E::SharingViolation},
                    ErrnoCase{"OpenEBUSY", O::Open, Call::Open, EBUSY, E::SharingViolation},
                    ErrnoCase{"OpenEROFS", O::Open, Call::Open, EROFS, E::ReadOnlyMedium},
                    ErrnoCase{"OpenEMFILE", O::Open, Call::Open, EMFILE, E::TooManyFiles},
                    ErrnoCase{"OpenENFILE", O::Open, Call::Open, ENFILE, E::TooManyFiles},
                    ErrnoCase{"OpenEIO", O::Open, Call::Open, EIO, E::IoError},
                    ErrnoCase{"OpenELOOP", O::Open, Call::Open, ELOOP, E::Other},
                    ErrnoCase{"OpenThenFstatEIO", O::Open, Call::Fstat, EIO, E::IoError},
                    ErrnoCase{"CreateENOSPC", O::Create, Call::Open, ENOSPC, E::NoSpace},
                    ErrnoCase{"CreateEDQUOT", O::Create, Call::Open, EDQUOT, E::NoSpace},
                    ErrnoCase{"CreateEACCES", O::Create, Call::Open, EACCES, E::AccessDenied},
                    ErrnoCase{"ReadEINVAL", O::Read, Call::Pread, EINVAL, E::BadPosition},
                    ErrnoCase{"ReadEOVERFLOW", O::Read, Call::Pread, EOVERFLOW, E::BadPosition},
                    ErrnoCase{"ReadEIO", O::Read, Call::Pread, EIO, E::IoError},
                    ErrnoCase{"ReadEBADF", O::Read, Call::Pread, EBADF, E::AccessDenied},
                    ErrnoCase{"WriteENOSPC", O::Write, Call::Pwrite, ENOSPC, E::NoSpace},
                    ErrnoCase{"WriteEFBIG", O::Write, Call::Pwrite, EFBIG, E::NoSpace},
                    ErrnoCase{"WriteEDQUOT", O::Write, Call::Pwrite, EDQUOT, E::NoSpace},
                    ErrnoCase{"WriteEBADF", O::Write, Call::Pwrite, EBADF, E::AccessDenied},
                    ErrnoCase{"WriteEINVAL", O::Write, Call::Pwrite, EINVAL, E::BadPosition},
                    ErrnoCase{"WriteEROFS", O::Write, Call::Pwrite, EROFS, E::ReadOnlyMedium},
                    ErrnoCase{"WriteEIO", O::Write, Call::Pwrite, EIO, E::IoError},
                    ErrnoCase{"SizeEIO", O::Size, Call::Fstat, EIO, E::IoError},
                    ErrnoCase{"RemoveNotWritable", O::Remove, Call::Access, EACCES, E::AccessDenied},
                    ErrnoCase{"RemoveOnAReadOnlyMedium", O::Remove, Call::Access, EROFS, E::ReadOnlyMedium},
                    ErrnoCase{"RemoveEBUSY", O::Remove, Call::Unlink, EBUSY, E::SharingViolation},
                    ErrnoCase{"RemoveEPERM", O::Remove, Call::Unlink, EPERM, E::AccessDenied},
                    ErrnoCase{"RemoveENOENT", O::Remove, Call::Unlink, ENOENT, E::NotFound},
                    ErrnoCase{"RemoveEIO", O::Remove, Call::Unlink, EIO, E::IoError},
                    ErrnoCase{"OpenENXIO", O::Open, Call::Open, ENXIO, E::UnknownUnit},
                    ErrnoCase{"OpenENODEV", O::Open, Call::Open, ENODEV, E::UnknownUnit},
                    ErrnoCase{"ReadENXIO", O::Read, Call::Pread, ENXIO, E::UnknownUnit},
                    ErrnoCase{"WriteENODEV", O::Write, Call::Pwrite, ENODEV, E::UnknownUnit},
                    ErrnoCase{"RemoveENXIO", O::Remove, Call::Unlink, ENXIO, E::UnknownUnit}),
    [](const testing::TestParamInfo<ErrnoCase>& test) { return std::string(test.param.label); });

// Media errors exist only on some systems.
#if defined(ENOMEDIUM) && defined(EMEDIUMTYPE)
INSTANTIATE_TEST_SUITE_P(Media, PosixHostErrnoTest,
                         testing::Values(ErrnoCase{"OpenENOMEDIUM", O::Open, Call::Open, ENOMEDIUM, E::NotReady},
                                         ErrnoCase{"OpenEMEDIUMTYPE", O::Open, Call::Open, EMEDIUMTYPE, E::BadMedium},
                                         ErrnoCase{"CreateENOMEDIUM", O::Create, Call::Open, ENOMEDIUM, E::NotReady},
                                         ErrnoCase{"ReadENOMEDIUM", O::Read, Call::Pread, ENOMEDIUM, E::NotReady},
                                         ErrnoCase{"WriteEMEDIUMTYPE", O::Write, Call::Pwrite, EMEDIUMTYPE,
                                                   E::BadMedium},
                                         ErrnoCase{"SizeENOMEDIUM", O::Size, Call::Fstat, ENOMEDIUM, E::NotReady},
                                         ErrnoCase{"RemoveENOMEDIUM", O::Remove, Call::Unlink, ENOMEDIUM, E::NotReady}),
                         [](const testing::TestParamInfo<ErrnoCase>& test) { return std::string(test.param.label); });
#endif

// The open-file table on this host, as a run uses it.
class PosixHostOnDiskTest : public PosixHostFilesTest {
 protected:
  // Built after the base's host, which it uses, and destroyed before the base's destructor counts
  // the open descriptors.
  BinaryFile files{host};
};

TEST_F(PosixHostOnDiskTest, AReadOnlyMediumOpensForReadingAndRefusesTheFirstWrite) {
  dir.writeFile("level1.phd", "0123");
  // The first two attempts to open fail as on a read-only medium, so openFile has to go on to a
  // third, for reading only. The refusal then surfaces at the first write instead of at the open.
  calls.failCall(Call::Open, 1, EROFS);
  calls.failCall(Call::Open, 2, EROFS);
  files.openFile("level1.phd", 1);
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  EXPECT_EQ(failureOf([&] { files.writeBytesAt(1, 1, "x"); }), failure::kPermissionDenied);
  EXPECT_EQ(dir.readFile("level1.phd"), "0123");
  files.closeAll();
}

// The shared contract on this host: names are the bytes typed, the working
// directory is pretended, so no test changes the process's own.
class PosixHostUnderTest final : public HostUnderTest {
 public:
  PosixHostUnderTest() { calls.workingDirectory = dir.path().string(); }
  ~PosixHostUnderTest() override { EXPECT_EQ(calls.openDescriptors(), 0) << "a descriptor was left open"; }

  HostFiles& host() override { return files; }
  // A trailing slash asks for a folder, anything else for a file with these bytes. An entry
  // already there gives false and is left alone. The name must not be empty, since its last
  // character is looked at.
  bool add(const std::string& relative, ByteView bytes) override {
    if (dir.contains(relative)) return false;
    if (relative.back() == '/') {
      return ::mkdir(dir.pathOf(relative).c_str(), 0777) == 0;
    }
    dir.writeFile(relative, bytes);
    // Looks for the entry afterwards, so the caller learns whether the disk really took the name.
    return dir.contains(relative);
  }
  ByteString read(const std::string& relative) override { return dir.readFile(relative); }
  std::vector<std::string> listing() override { return dir.listing(); }
  // An empty name stands for the top folder itself, without a slash at its end; "SUB" gives that
  // folder followed by "/SUB".
  HostPath pathOf(const std::string& relative) override {
    HostPath path = dir.path().string();
    if (!relative.empty()) path += "/" + relative;
    return path;
  }
  // Only the directory that calls pretends is changed; entering the empty name returns to the top
  // folder.
  void enter(const std::string& folder) override { calls.workingDirectory = pathOf(folder); }
  ByteString typed(const std::string& text) override { return text; }
  // This host knows drive C alone, so any other letter would serve as a missing drive.
  std::optional<char> missingDrive() override { return 'Q'; }

 private:
  // Same order as in the fixture above: files refers to calls and must be built after it.
  TempDir dir;
  FailingPosixCalls calls;
  PosixHostFiles files{calls};
};

}  // namespace

// Stands outside the unnamed namespace so that it has external linkage and other source files can
// call it. Each call of the maker builds a new host with its own directory and descriptor count,
// so tests share no state.
std::vector<HostMaker> hostsUnderTest() {
  return {HostMaker{"Posix", [] { return std::unique_ptr<HostUnderTest>(std::make_unique<PosixHostUnderTest>()); }}};
}

}  // namespace greltix::test
