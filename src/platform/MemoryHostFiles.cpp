// SPDX-License-Identifier: MIT
#include "platform/MemoryHostFiles.h"

#include <algorithm>

namespace greltix {

std::optional<std::vector<ByteString>> MemoryHostFiles::currentDirectory(char drive) const {
  if (drive != 'C') return std::nullopt;
  return std::vector<ByteString>{};
}

Resolution MemoryHostFiles::resolve(const FullName& name) {
  const HostPath path = name.text();
  // A missing file still gets its path back, which create() can then use as the key.
  return {files.count(path) ? HostError::None : HostError::NotFound, path};
}

OpenResult MemoryHostFiles::open(const HostPath& path, AccessMode mode) {
  if (!files.count(path)) return {HostError::NotFound, -1};
  const bool writable = mode != AccessMode::ReadOnly;
  // ReadWrite is refused here as well as WriteOnly; a ReadOnly open passes.
  if (const auto refused = readOnly.find(path); writable && refused != readOnly.end()) {
    return {refused->second, -1};
  }
  handles_.push_back({path, writable});
  return {HostError::None, static_cast<std::intptr_t>(handles_.size() - 1)};
}

HostError MemoryHostFiles::create(const HostPath& path) {
  // emplace leaves the bytes of a file already in the map as they are.
  files.emplace(path, ByteString{});
  return HostError::None;
}

ByteString* MemoryHostFiles::contents(std::intptr_t handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return nullptr;
  // A file removed while open is no longer found, so its handle then yields null.
  const auto found = files.find(handles_[static_cast<std::size_t>(handle)].path);
  return found == files.end() ? nullptr : &found->second;
}

TransferResult MemoryHostFiles::read(std::intptr_t handle, std::int64_t offset, std::span<char> into) {
  // Recorded before the checks, so failed reads count too, with the size asked for.
  reads.push_back({handle, offset, into.size()});
  const ByteString* data = contents(handle);
  if (data == nullptr || offset < 0) return {HostError::BadPosition, 0};
  if (offset >= static_cast<std::int64_t>(data->size())) return {HostError::None, 0};
  // With 10 bytes in the file, a read of 5 at offset 8 gets 2.
  const auto count = std::min(into.size(), data->size() - static_cast<std::size_t>(offset));
  data->copy(into.data(), count, static_cast<std::size_t>(offset));
  return {HostError::None, count};
}

TransferResult MemoryHostFiles::write(std::intptr_t handle, std::int64_t offset, ByteView bytes) {
  // Comes before the handle check, so even a bad handle gets this error.
  if (failWrites) return {*failWrites, 0};
  ByteString* data = contents(handle);
  if (data == nullptr || offset < 0) return {HostError::BadPosition, 0};
  if (!handles_[static_cast<std::size_t>(handle)].writable) return {HostError::AccessDenied, 0};
  const auto at = static_cast<std::size_t>(offset);
  // As a file would: a write past the end makes the file longer.
  if (data->size() < at + bytes.size()) data->resize(at + bytes.size(), '\0');
  // The length already suffices, so this only overwrites: 2 bytes at offset 5 of a 3-byte file
  // give 7 bytes, with zeros at 3 and 4.
  data->replace(at, bytes.size(), bytes);
  writes.push_back({handles_[static_cast<std::size_t>(handle)].path, offset, bytes.size()});
  return {HostError::None, bytes.size()};
}

SizeResult MemoryHostFiles::size(std::intptr_t handle) {
  const ByteString* data = contents(handle);
  if (data == nullptr) return {HostError::Other, 0};
  return {HostError::None, static_cast<std::int64_t>(data->size())};
}

std::vector<HostPath> MemoryHostFiles::match(const FullName& pattern) {
  const HostPath path = pattern.text();
  if (files.count(path)) return {path};
  return {};
}

HostError MemoryHostFiles::remove(const HostPath& path) {
  return files.erase(path) ? HostError::None : HostError::NotFound;
}

}  // namespace greltix
