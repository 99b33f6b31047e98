#pragma once
/// The host's files on Linux. There is one drive, C:, the current drive: its
/// root is "/" and its current directory is the working directory. Each level
/// of a full name is found in its host directory by its 8.3 fold, whatever the
/// case of the stored name; a missing file is created under the caller's
/// spelling. Handles are file descriptors; transfers are pread and pwrite at
/// the offset asked for, retried until whole.

#include <optional>
#include <vector>

#include "platform/HostFiles.h"
#include "platform/posix/PosixCalls.h"

namespace greltix {

class PosixHostFiles : public HostFiles {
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
  /// Among several entries of one fold, the one spelled exactly as the
  /// caller spelled the level wins, otherwise the byte-wise smallest.
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) override;
  SizeResult size(std::intptr_t handle) override;
  void close(std::intptr_t handle) override;
  /// Regular files whose names do not start with '.', matched by their 8.3
  /// fold as DOS matches wildcards. A name without wildcards matches the one
  /// file resolve finds.
  std::vector<HostPath> match(const FullName& pattern) override;
  /// Refuses, as DOS does, a file the caller may not write.
  HostError remove(const HostPath& path) override;

 private:
  enum class Found { Entry, Missing, NoDirectory };
  struct Lookup {
    Found found = Found::Missing;
    ByteString entry;
  };
  struct Directory {
    HostError error = HostError::None;
    HostPath path;
  };

  Lookup findEntry(const HostPath& directory, const NameLevel& level);
  /// The host directory that holds the last level of name (or that the name
  /// designates, when it has no levels).
  Directory parentOf(const FullName& name);
  bool isDirectory(const HostPath& path);
  bool isRegularFile(const HostPath& path);

  RealPosixCalls ownCalls_;
  PosixCalls& calls_;
};

/// What an errno value means to the open-file table.
HostError hostErrorOf(int error);

}  // namespace greltix
