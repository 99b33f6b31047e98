// SPDX-License-Identifier: MIT
#pragma once
/// Files held in memory behind the host interface as OverlayFiles: each is
/// the caller's bytes, read in place, under the writes made to it, and lent
/// to the open-file table rather than read into its blocks, so that a run
/// on a copy of a level or a lookup in a library copies neither. Files
/// are keyed by their full name ("C:\NAME.EXT"): one drive C:, no
/// directories, and no failures but one: a file may be granted for reading
/// only, and an open for writing is then refused with the error a host would
/// give. No file can be created or removed: the files are the caller's.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/HostFiles.h"
#include "platform/OverlayFile.h"

namespace greltix {

class OverlayHostFiles : public HostFiles {
 public:
  /// Holds `file` under path; readOnly, when not None, refuses opens for writing with it.
  void hold(const HostPath& path, OverlayFile file, HostError readOnly = HostError::None);
  /// The file held under path, as the writes so far leave it.
  const OverlayFile& file(const HostPath& path) const { return held_.at(path).file; }
  /// Hands the file over, as the writes leave it; the host no longer holds it.
  OverlayFile take(const HostPath& path);

  char currentDrive() const override { return 'C'; }
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override;
  Resolution resolve(const FullName& name) override;
  OpenResult open(const HostPath& path, AccessMode mode) override;
  HostError create(const HostPath& path) override;
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override;
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView bytes) override;
  SizeResult size(std::intptr_t handle) override;
  /// The caller's bytes, where no write lies over them.
  ByteView lend(std::intptr_t handle, std::int64_t offset, std::size_t count) override;
  void close(std::intptr_t) override {}
  std::vector<HostPath> match(const FullName& pattern) override;
  HostError remove(const HostPath& path) override;

 private:
  struct Held {
    OverlayFile file;
    HostError readOnly = HostError::None;
  };
  struct Handle {
    Held* held = nullptr;  // null once the file was taken
    bool writable = false;
  };
  Handle* handle(std::intptr_t number);

  std::map<HostPath, Held> held_;  // a node stays where it is while the map changes
  std::vector<Handle> handles_;    // by handle number; never reused
};

}  // namespace greltix
