// SPDX-License-Identifier: MIT
#pragma once
// The in-memory host with refusals on request, for the open-file table's
// failure paths: open refused per access mode, creation, resolution, reads,
// writes and deletion refused, a size of the test's choosing, and a file
// "as long as asked" to reach the largest positions without storing them.

#include <map>
#include <optional>
#include <vector>

#include "platform/MemoryHostFiles.h"

namespace greltix::test {

class ScriptedHostFiles : public MemoryHostFiles {
 public:
  std::map<AccessMode, HostError> openRefusals;
  std::optional<HostError> resolveError;
  std::optional<HostError> createError;
  std::optional<HostError> readError;
  /// Returned by every write instead of writing.
  std::optional<TransferResult> writeResult;
  std::optional<SizeResult> sizeResult;
  std::optional<HostError> removeError;
  /// Reads deliver every byte asked for at any offset; writes store nothing.
  bool endless = false;

  std::vector<AccessMode> modesAsked;
  std::vector<std::intptr_t> closed;
  int creations = 0;

  Resolution resolve(const FullName& name) override {
    if (resolveError) return {*resolveError, {}};
    return MemoryHostFiles::resolve(name);
  }
  OpenResult open(const HostPath& path, AccessMode mode) override {
    modesAsked.push_back(mode);
    if (const auto refusal = openRefusals.find(mode); refusal != openRefusals.end()) {
      return {refusal->second, -1};
    }
    return MemoryHostFiles::open(path, mode);
  }
  HostError create(const HostPath& path) override {
    ++creations;
    if (createError) return *createError;
    return MemoryHostFiles::create(path);
  }
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override {
    if (readError) return {*readError, 0};
    if (endless) return {HostError::None, into.size()};
    return MemoryHostFiles::read(handle, offset, into);
  }
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView data) override {
    if (writeResult) return *writeResult;
    if (endless) {
      writes.push_back({{}, offset, data.size()});
      return {HostError::None, data.size()};
    }
    return MemoryHostFiles::write(handle, offset, data);
  }
  SizeResult size(std::intptr_t handle) override {
    if (sizeResult) return *sizeResult;
    return MemoryHostFiles::size(handle);
  }
  void close(std::intptr_t handle) override {
    closed.push_back(handle);
    MemoryHostFiles::close(handle);
  }
  HostError remove(const HostPath& path) override {
    if (removeError) return *removeError;
    return MemoryHostFiles::remove(path);
  }
};

}  // namespace greltix::test
