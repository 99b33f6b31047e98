#pragma once
/// The host's files on Windows. Drives and their current directories are
/// Windows' own (GetLogicalDrives, and the per-drive current directory that
/// GetFullPathNameA("X:") gives). A full name is handed to Windows as
/// "X:\LEVEL\...\NAME.EXT": the drive's current directory, then the levels
/// in their folded 8.3 form; the file system ignores case, and every path
/// this host hands out is upper case, so one file always has one path. A
/// created file gets the folded name, as on DOS. Files are opened with every
/// sharing mode allowed; transfers go to the offset asked for (OVERLAPPED
/// offsets), retried until whole. Handles are Windows handles.

#include <optional>
#include <vector>

#include "platform/HostFiles.h"
#include "platform/windows/Win32.h"

namespace greltix {

class WindowsHostFiles final : public HostFiles {
 public:
  /// The drive of the working directory; C: when it has none (a UNC path).
  char currentDrive() const override;
  /// nullopt for a drive that does not exist.
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  /// NotFound when only the file is missing, PathNotFound when a directory is.
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) override;
  SizeResult size(std::intptr_t handle) override;
  void close(std::intptr_t handle) override;
  /// Windows' own wildcard match (FindFirstFileA); directories, hidden and
  /// system files are left out.
  std::vector<HostPath> match(const FullName& pattern) override;
  /// Refuses a read-only file, as Windows does.
  HostError remove(const HostPath& path) override;
};

/// What stands behind a handle: a not-ready device times out when it is a
/// character device, and is a drive not ready otherwise.
enum class DeviceKind { Disk, Character };

/// What a Windows error code means to the open-file table.
HostError hostErrorOf(DWORD error, DeviceKind device = DeviceKind::Disk);

}  // namespace greltix
