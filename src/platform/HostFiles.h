// SPDX-License-Identifier: MIT
#pragma once
// The host's file services behind one interface, so the open-file table is
// portable and a test double or another operating system can stand behind it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FileName.h"

namespace greltix {

/// Host failures, as the open-file table needs to tell them apart.
enum class HostError {
  None,
  NotFound,          ///< the file itself does not exist
  PathNotFound,      ///< a directory of the path does not exist
  AccessDenied,      ///< refused by permissions (or the handle's mode)
  IsDirectory,       ///< the name is a directory
  SharingViolation,  ///< locked or in use
  ReadOnlyMedium,    ///< write-protected medium / read-only file system
  NoSpace,           ///< disk full or file too large
  DirectoryFull,     ///< no room for another directory entry
  TooManyFiles,      ///< no more handles
  IoError,           ///< the device failed in a way not told apart below
  NotReady,          ///< the drive is not ready (no medium in it)
  UnknownUnit,       ///< the device does not recognise the unit; a drive that does not exist
  BadMedium,         ///< a medium of a type the device cannot read
  WriteFault,        ///< the device failed to write
  OutOfPaper,        ///< the printer has no paper
  DeviceTimeout,     ///< a character device is not ready
  BadPosition,       ///< the host refuses the offset
  Other,
};

enum class AccessMode { ReadWrite, WriteOnly, ReadOnly };

/// A host file as the host names it (a POSIX path, a Windows path).
using HostPath = ByteString;

struct Resolution {
  /// None, NotFound (path is where to create it), PathNotFound, UnknownUnit
  /// (no such drive), or the failure of a device on the way.
  HostError error = HostError::None;
  HostPath path;
};

struct OpenResult {
  HostError error = HostError::None;
  std::intptr_t handle = -1;
};

struct TransferResult {
  HostError error = HostError::None;
  std::size_t count = 0;  ///< bytes moved before the end of the file or the error
};

struct SizeResult {
  HostError error = HostError::None;
  std::int64_t size = 0;
};

class HostFiles : public DriveInfo {
 public:
  /// Finds the host file of a full name: each level is matched against the
  /// host's directory entries by its fold (DirectoryLookup). One file has
  /// one path, however it was named: the open-file table compares them.
  virtual Resolution resolve(const FullName& name) = 0;
  /// Opens an existing file; never creates one.
  virtual OpenResult open(const HostPath& path, AccessMode mode) = 0;
  /// Creates an empty ordinary file that does not exist yet.
  virtual HostError create(const HostPath& path) = 0;
  /// Reads up to into.size() bytes at offset; a short count means the end of the file.
  virtual TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) = 0;
  /// Writes all of data at offset (count < data.size() only with an error).
  virtual TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) = 0;
  virtual SizeResult size(std::intptr_t handle) = 0;
  /// The file's bytes from offset on, count of them or all there are up to
  /// its end, when the host holds them in memory that stays as it is until
  /// the next write to them: they are then lent, not read. Past the end of
  /// such a file it lends an empty view that is not null: there is nothing
  /// to read. A host that reads from a device lends nothing.
  virtual ByteView lend(std::intptr_t /*handle*/, std::int64_t /*offset*/, std::size_t /*count*/) { return {}; }
  virtual void close(std::intptr_t handle) = 0;
  /// The ordinary files matching a full name whose last level may hold
  /// wildcards ("*", "?"), in directory order.
  virtual std::vector<HostPath> match(const FullName& pattern) = 0;
  virtual HostError remove(const HostPath& path) = 0;
};

}  // namespace greltix
