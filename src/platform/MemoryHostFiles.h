// SPDX-License-Identifier: MIT
#pragma once
/// Files held in memory behind the host interface, for runs that must not
/// touch the disk (the companion tool's previews and checks) and for tests.
/// Files are keyed by their full name ("C:\NAME.EXT"): one drive C:, no
/// directories, and no failures unless asked for. A file may be granted for
/// reading only, so that whatever opens it can read but never write it; an
/// open for writing is then refused with the error a host would give.
/// Every read and every write asked of it is recorded, in order.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/HostFiles.h"

namespace greltix {

class MemoryHostFiles : public HostFiles {
 public:
  /// The files by full name text.
  std::map<HostPath, ByteString> files;
  /// Files that may be opened for reading only, with the refusal of an open for writing.
  std::map<HostPath, HostError> readOnly;
  /// When set, every write fails with this error after writing nothing.
  std::optional<HostError> failWrites;

  struct Read {
    std::intptr_t handle;  ///< 0 for the first file opened, 1 for the next, ...
    std::int64_t offset;
    std::size_t count;
    friend bool operator==(const Read&, const Read&) = default;
  };
  struct Write {
    HostPath path;
    std::int64_t offset;  ///< 0-based
    std::size_t count;
    friend bool operator==(const Write&, const Write&) = default;
  };
  std::vector<Read> reads;    ///< every read asked of the host, in order
  std::vector<Write> writes;  ///< every write that succeeded, in order

  char currentDrive() const override { return 'C'; }
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView bytes) override;
  SizeResult size(std::intptr_t handle) override;
  void close(std::intptr_t) override {}
  std::vector<HostPath> match(const FullName& pattern) override;
  HostError remove(const HostPath& path) override;

 private:
  struct Handle {
    HostPath path;
    bool writable = false;
  };
  /// The file behind a handle, or null.
  ByteString* contents(std::intptr_t handle);

  std::vector<Handle> handles_;  // by handle number; handles are never reused
};

}  // namespace greltix
