// SPDX-License-Identifier: MIT
#include "platform/OverlayHostFiles.h"

#include <gtest/gtest.h>

#include "platform/BinaryFile.h"
#include "platform/Failure.h"
#include "platform/FileName.h"

namespace greltix::test {
namespace {

// These tests check a host that serves files from memory under their full paths. Each test hands
// an OverlayFile to hold, works on it through open, read and write by handle, then looks at the
// result with file or take. The optional third argument of hold is the error that an open for
// writing gets. The last test goes through a BinaryFile table instead of calling the host
// directly.
const HostPath kLevel = "C:\\LEVEL.PHD";
const HostPath kLibrary = "C:\\USER.MOD";

// The name is formed against an empty host of its own, so the result does not depend on what a
// test holds. std::get throws if forming the name gave anything but a FullName.
FullName named(ByteView name) {
  OverlayHostFiles drives;
  return std::get<FullName>(formFullName(name, drives, Wildcards::Refused));
}

TEST(OverlayHostFiles, ServesTheFilesItHoldsAndNothingElse) {
  const ByteString level = "level bytes";
  OverlayHostFiles host;
  host.hold(kLevel, OverlayFile(level));
  EXPECT_EQ(host.resolve(named("C:\\LEVEL.PHD")).error, HostError::None);
  EXPECT_EQ(host.resolve(named("C:\\OTHER.PHD")).error, HostError::NotFound);
  EXPECT_EQ(host.open("C:\\OTHER.PHD", AccessMode::ReadOnly).error, HostError::NotFound);
  EXPECT_EQ(host.match(named("C:\\LEVEL.PHD")), std::vector<HostPath>{kLevel});
  // The files are the caller's: none is made or removed.
  EXPECT_NE(host.create("C:\\NEW.PHD"), HostError::None);
  EXPECT_NE(host.remove(kLevel), HostError::None);

  const OpenResult opened = host.open(kLevel, AccessMode::ReadWrite);
  ASSERT_EQ(opened.error, HostError::None);
  // Offsets count from zero: "level" takes 0 to 4 and the space 5, so 6 is the 'b' of "bytes".
  EXPECT_EQ(host.write(opened.handle, 6, "B").count, 1u);
  char into[32];
  const TransferResult read = host.read(opened.handle, 0, into);
  // Only the first read.count chars of the 32 were filled; the rest are uninitialized and must
  // stay out of the comparison.
  EXPECT_EQ(ByteView(into, read.count), "level Bytes");
  EXPECT_EQ(host.size(opened.handle).size, 11);
  EXPECT_EQ(level, "level bytes");
  EXPECT_EQ(host.file(kLevel).writes().size(), 1u);
}

TEST(OverlayHostFiles, AFileForReadingOnlyRefusesWritersWithItsOwnError) {
  OverlayHostFiles host;
  host.hold(kLibrary, OverlayFile(ByteView("library")), HostError::ReadOnlyMedium);
  EXPECT_EQ(host.open(kLibrary, AccessMode::ReadWrite).error, HostError::ReadOnlyMedium);
  EXPECT_EQ(host.open(kLibrary, AccessMode::WriteOnly).error, HostError::ReadOnlyMedium);
  const OpenResult reader = host.open(kLibrary, AccessMode::ReadOnly);
  ASSERT_EQ(reader.error, HostError::None);
  // The refusal now comes from the handle's read-only mode, so the error is AccessDenied and not
  // the one given to hold.
  EXPECT_EQ(host.write(reader.handle, 0, "x").error, HostError::AccessDenied);
  EXPECT_TRUE(host.file(kLibrary).writes().empty());
}

TEST(OverlayHostFiles, AFileTakenAwayIsNoLongerServed) {
  OverlayHostFiles host;
  host.hold(kLevel, OverlayFile(ByteView("abc")));
  const OpenResult opened = host.open(kLevel, AccessMode::ReadWrite);
  host.write(opened.handle, 0, "A");
  // The file comes out with the write made through the handle, which is still open here and must
  // fail from now on.
  const OverlayFile taken = host.take(kLevel);
  EXPECT_EQ(taken.bytes(), "Abc");
  char into[4];
  EXPECT_NE(host.read(opened.handle, 0, into).error, HostError::None);
  EXPECT_NE(host.write(opened.handle, 0, "x").error, HostError::None);
  EXPECT_EQ(host.resolve(named("C:\\LEVEL.PHD")).error, HostError::NotFound);
}

// Through the open-file table, as a run opens them: a level it may not write
// is opened for reading only, and the first write fails the run.
TEST(OverlayHostFiles, ALevelThatMayNotBeWrittenFailsTheFirstWrite) {
  OverlayHostFiles host;
  host.hold(kLevel, OverlayFile(ByteView("0123456789")), HostError::AccessDenied);
  BinaryFile files(host);
  ASSERT_TRUE(files.openFile(kLevel, 1, BinaryFile::IfMissing::Skip));
  EXPECT_EQ(files.readBytes(1, 4), "0123");
  const auto end = endRaisedBy([&] { files.writeBytesAt(1, 3, "xx"); });
  ASSERT_TRUE(end);
  // The host's AccessDenied reaches the program as this failure code, at the write and not at the
  // open.
  EXPECT_EQ(end->failureCode, failure::kPathAccessError);
  EXPECT_EQ(host.file(kLevel).bytes(), "0123456789");
}

}  // namespace
}  // namespace greltix::test
