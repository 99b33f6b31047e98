#pragma once
// An in-memory host for the open-file table: files keyed by their full name
// ("C:\NAME.EXT"), no directories, no failures unless a test asks for one.

#include <algorithm>
#include <map>
#include <optional>

#include "platform/HostFiles.h"

namespace greltix::test {

class MemoryHostFiles : public HostFiles {
 public:
  std::map<ByteString, ByteString> files;  ///< by full name text
  /// When set, every write fails with this error after writing nothing.
  std::optional<HostError> failWrites;

  char currentDrive() const override { return 'C'; }
  std::optional<std::vector<ByteString>> currentDirectory(char drive) const override {
    if (drive != 'C') return std::nullopt;
    return std::vector<ByteString>{};
  }
  Resolution resolve(const FullName& name) override {
    const ByteString path = name.text();
    return {files.count(path) ? HostError::None : HostError::NotFound, path};
  }
  OpenResult open(const HostPath& path, AccessMode) override {
    if (!files.count(path)) return {HostError::NotFound, -1};
    handles_.push_back(path);
    return {HostError::None, static_cast<std::intptr_t>(handles_.size() - 1)};
  }
  HostError create(const HostPath& path) override {
    files.emplace(path, ByteString{});
    return HostError::None;
  }
  TransferResult read(std::intptr_t handle, std::int64_t offset, std::span<char> into) override {
    reads.push_back({handle, offset, into.size()});
    const ByteString& data = files.at(handles_.at(static_cast<std::size_t>(handle)));
    if (offset >= static_cast<std::int64_t>(data.size())) return {HostError::None, 0};
    const auto count = std::min(into.size(), data.size() - static_cast<std::size_t>(offset));
    data.copy(into.data(), count, static_cast<std::size_t>(offset));
    return {HostError::None, count};
  }
  TransferResult write(std::intptr_t handle, std::int64_t offset, ByteView bytes) override {
    if (failWrites) return {*failWrites, 0};
    ByteString& data = files.at(handles_.at(static_cast<std::size_t>(handle)));
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    if (data.size() < end) data.resize(end, '\0');
    data.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    ++writes;
    return {HostError::None, bytes.size()};
  }
  SizeResult size(std::intptr_t handle) override {
    return {HostError::None,
            static_cast<std::int64_t>(files.at(handles_.at(static_cast<std::size_t>(handle))).size())};
  }
  void close(std::intptr_t) override {}
  std::vector<HostPath> match(const FullName& pattern) override {
    const ByteString path = pattern.text();
    if (files.count(path)) return {path};
    return {};
  }
  HostError remove(const HostPath& path) override {
    return files.erase(path) ? HostError::None : HostError::NotFound;
  }

  int writes = 0;  ///< successful write calls
  struct Read {
    std::intptr_t handle;  ///< 0 for the first file opened, 1 for the next, ...
    std::int64_t offset;
    std::size_t count;
    friend bool operator==(const Read&, const Read&) = default;
  };
  std::vector<Read> reads;  ///< every read asked of the host, in order

 private:
  std::vector<HostPath> handles_;
};

}  // namespace greltix::test
