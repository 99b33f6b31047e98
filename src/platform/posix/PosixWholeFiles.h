// SPDX-License-Identifier: MIT
#pragma once
/// The companion tool's files on Linux. Names are resolved by the very host
/// that greltix runs on (PosixHostFiles). Identity is the device and inode;
/// whether the caller may write is asked with the effective user's rights
/// (faccessat), as an open for writing would be judged. A replacement is
/// written to a hidden new file in the directory of the file it replaces
/// (".NAME.new-PID-N", a name greltix never takes for another), flushed to
/// the disk, given the old file's owner and permissions, and renamed over it.
/// The replacement makes its system calls through PosixCalls, so a test can
/// fail any step of it. The lock for editing a file is flock's, on a lock
/// file opened without following a link and without blocking on a pipe
/// (read-only when it is another user's that may not be written); it is
/// polled until the wait is over, and taken through PosixCalls too. Its
/// holder removes the lock file before letting go; a command that gets the
/// lock of a file no longer at the lock's name opens the one there now.

#include "platform/WholeFiles.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/PosixHostFiles.h"

namespace greltix {

class PosixWholeFiles final : public WholeFiles {
 public:
  /// On the system calls of the running system.
  PosixWholeFiles();
  /// On calls that a test provides; they must outlive this object.
  explicit PosixWholeFiles(PosixCalls& calls);

  char currentDrive() const override;
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  /// Pipes and devices are not opened for reading; they could block.
  WholeRead readWhole(const HostPath& path, std::int64_t largest) override;
  HostError mayWrite(const HostPath& path) override;
  OutputCheck checkOutput(const HostPath& path) override;
  using WholeFiles::replaceWhole;
  WriteResult replaceWhole(const HostPath& path, std::span<const ByteView> pieces) override;
  /// In sets of at most kReplaceSet files, so that few are open at once.
  ReplaceAllResult replaceAll(std::span<const Replacement> files) override;
  static constexpr std::size_t kReplaceSet = 64;
  DirectoryMade makeDirectory(const HostPath& path) override;
  bool removeEmptyDirectory(const HostPath& path) override;
  ByteString shownName(const HostPath& path) const override;
  std::optional<FileIdentity> standardOutputIdentity() const override;
  HostPath editLockPath(const HostPath& path) override;
  LockResult lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) override;

 private:
  /// A new file beside target (a path with no link at its end), written and
  /// left open in fd (-1 when it failed, and nothing is left): the error,
  /// the step and the new file's name as replaceWhole says them.
  WriteResult writeNewFile(const HostPath& target, std::span<const ByteView> pieces, int& fd);

  RealPosixCalls ownCalls_;
  PosixCalls& calls_;
  PosixHostFiles names_;
};

}  // namespace greltix
