// SPDX-License-Identifier: MIT
#pragma once
/// The host's files on Windows, through the wide (UTF-16) functions only.
/// Drives and their current directories are Windows' own (GetLogicalDrives,
/// and the per-drive current directory that GetFullPathNameW("X:") gives);
/// a drive that does not exist is UnknownUnit. Each level of a full name is
/// found in its host directory as every host finds it (DirectoryLookup): by
/// the 8.3 fold of each entry FindFirstFileW lists, its name read in code
/// page 437, so long names are found whatever short names the volume keeps;
/// a short name serves only where no name folds to the level. A missing file
/// is created under the caller's spelling. Host paths ("X:\Dir\Name.ext")
/// are the host's own spellings carried as WTF-8 and turned into UTF-16 only
/// at each call, so a current directory that code page 437 cannot spell
/// works all the same; every level of a path is spelled as the directory
/// stores it, so one file has one path. Files are opened with every sharing
/// mode allowed; transfers go to the offset asked for (OVERLAPPED offsets),
/// retried until whole. Handles are Windows handles.

#include <optional>
#include <vector>

#include "platform/DirectoryLookup.h"
#include "platform/HostFiles.h"
#include "platform/windows/Win32.h"

namespace greltix {

class WindowsHostFiles final : public HostFiles, private HostDirectories {
 public:
  /// The drive of the working directory; C: when it has none (a UNC path).
  char currentDrive() const override;
  /// nullopt for a drive that does not exist. Each level as the directory
  /// above it spells it, where Windows lets it be looked up.
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) override;
  SizeResult size(std::intptr_t handle) override;
  void close(std::intptr_t handle) override;
  /// Matched by the 8.3 fold of the long names, as DOS matches wildcards;
  /// directories, hidden and system files are left out.
  std::vector<HostPath> match(const FullName& pattern) override;
  /// Refuses a read-only file, as Windows does.
  HostError remove(const HostPath& path) override;

 private:
  Resolution startOf(const FullName& name) override;
  HostListing list(const HostPath& directory) override;
  HostPath childPath(const HostPath& directory, ByteView spelling) override;
  bool exists(const HostPath& path) override;
  bool isDirectory(const HostPath& path) override;
  bool isOrdinaryFile(const HostPath& path) override;
};

/// What stands behind a handle: a not-ready device times out when it is a
/// character device, and is a drive not ready otherwise.
enum class DeviceKind { Disk, Character };

/// What a Windows error code means to the open-file table.
HostError hostErrorOf(DWORD error, DeviceKind device = DeviceKind::Disk);

}  // namespace greltix
