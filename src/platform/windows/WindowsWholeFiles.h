// SPDX-License-Identifier: MIT
#pragma once
/// The companion tool's files on Windows, through the wide functions only.
/// Levels and libraries are found by the very host greltix.exe runs on
/// (WindowsHostFiles: the 8.3 fold of each level of the path). Host paths
/// are WTF-8, as WindowsHostFiles hands them out, and become UTF-16 at each
/// call; a name in a place is read in code page 437, as greltix reads it.
/// Identity is the volume serial number and the file index
/// (GetFileInformationByHandle). Whether the caller may write a file is
/// asked by opening it for writing, as greltix.exe opens it, with every
/// sharing mode allowed; a read-only file may not be written; a new file
/// needs its directory to be there (whether the directory takes it is known
/// when the new file is made, which then fails with nothing replaced). A
/// replacement is written to a hidden new file in the directory of the
/// file it replaces (".NAME.new-PID-N"), flushed to the disk, given the
/// old file's attributes, and moved over it (MoveFileExW, replacing and
/// writing through); a file that another program holds open without
/// letting it be deleted is not replaced, and stays as it was. The lock for
/// editing a file is LockFileEx's, exclusive, on the first byte of a hidden
/// lock file (opened for reading alone when it may not be written), tried
/// again until the wait is over.

#include "platform/WholeFiles.h"
#include "platform/windows/WindowsHostFiles.h"

namespace greltix {

class WindowsWholeFiles final : public WholeFiles {
 public:
  char currentDrive() const override;
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  /// Pipes and devices are not read.
  WholeRead readWhole(const HostPath& path, std::int64_t largest) override;
  HostError mayWrite(const HostPath& path) override;
  OutputCheck checkOutput(const HostPath& path) override;
  WriteResult replaceWhole(const HostPath& path, ByteView bytes) override;
  ByteString greltixSpelling(ByteView argument) const override;
  DirectoryMade makeDirectory(const HostPath& path) override;
  bool removeEmptyDirectory(const HostPath& path) override;
  /// Relative to the working directory, whatever the case of its letters.
  ByteString shownName(const HostPath& path) const override;
  std::optional<FileIdentity> standardOutputIdentity() const override;
  HostPath editLockPath(const HostPath& path) override;
  LockResult lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) override;

 private:
  WindowsHostFiles names_;
};

}  // namespace greltix
