// SPDX-License-Identifier: MIT
#pragma once
/// The host's files on Linux. There is one drive, C:, the current drive: its
/// root is "/" and its current directory is the working directory; every
/// other drive letter is a drive that does not exist. Names are the host's
/// own bytes. Each level of a full name is found in its host directory as
/// every host finds it (DirectoryLookup): by the 8.3 fold of the entries,
/// whatever the case of the stored name; a missing file is created under the
/// caller's spelling. Handles are file descriptors; transfers are pread and
/// pwrite at the offset asked for, retried until whole.

#include <optional>
#include <vector>

#include "platform/DirectoryLookup.h"
#include "platform/HostFiles.h"
#include "platform/posix/PosixCalls.h"

namespace greltix {

class PosixHostFiles : public HostFiles, private HostDirectories {
 public:
  /// On the system calls of the running system.
  PosixHostFiles();
  /// On calls that a test provides; they must outlive this object.
  explicit PosixHostFiles(PosixCalls& calls);
  PosixHostFiles(const PosixHostFiles&) = delete;
  PosixHostFiles& operator=(const PosixHostFiles&) = delete;

  char currentDrive() const override;
  /// The working directory's levels for C:, nullopt for any other drive (or
  /// when the working directory is gone).
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  /// UnknownUnit for a drive other than C:.
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) override;
  SizeResult size(std::intptr_t handle) override;
  void close(std::intptr_t handle) override;
  /// Regular files matched by their 8.3 fold as DOS matches wildcards (names
  /// that start with "." have none). A name without wildcards matches the
  /// one file resolve finds.
  std::vector<HostPath> match(const FullName& pattern) override;
  /// Refuses, as DOS does, a file the caller may not write.
  HostError remove(const HostPath& path) override;

 private:
  Resolution startOf(const FullName& name) override;
  HostListing list(const HostPath& directory) override;
  HostPath childPath(const HostPath& directory, ByteView spelling) override;
  bool exists(const HostPath& path) override;
  bool isDirectory(const HostPath& path) override;
  bool isOrdinaryFile(const HostPath& path) override;

  RealPosixCalls ownCalls_;
  PosixCalls& calls_;
};

/// What an errno value means to the open-file table.
HostError hostErrorOf(int error);

}  // namespace greltix
