/*
 * Answers file requests from two byte strings. Names are compared as full path text in resolve,
 * open turns a path into one of two fixed handles, and read, write and size find the string again
 * from the handle, so no state is kept per open file and close has nothing to release. Only write
 * changes a string, and it also adds to the record that takeLevelWrites hands over.
 */
#include "libtool/MemoryRunHost.h"

#include <algorithm>
#include <utility>

namespace greltix::libtool {

namespace {

// The host paths of the two files: a full name of the root of drive C:.
const HostPath kLevelPath = "C:\\LEVEL.PHD";
const HostPath kLibraryPath = "C:\\USER.MOD";

}  // namespace

MemoryRunHost::MemoryRunHost(ByteString level, ByteString library)
    : level_(std::move(level)), library_(std::move(library)) {}

// The exchange leaves an empty record behind; previewSet relies on that to give each item its own
// writes and no earlier ones.
std::vector<MemoryRunHost::Write> MemoryRunHost::takeLevelWrites() { return std::exchange(writes_, {}); }

std::optional<std::vector<ByteString>> MemoryRunHost::currentDirectory(char drive) const {
  if (drive != 'C') return std::nullopt;
  return std::vector<ByteString>{};
}

Resolution MemoryRunHost::resolve(const FullName& name) {
  const ByteString path = name.text();
  const bool known = path == kLevelPath || path == kLibraryPath;
  return {known ? HostError::None : HostError::NotFound, path};
}

OpenResult MemoryRunHost::open(const HostPath& path, AccessMode mode) {
  if (path == kLevelPath) return {HostError::None, kLevelHandle};
  if (path == kLibraryPath) {
    // The library is only ever read, as the program reads it.
    if (mode != AccessMode::ReadOnly) return {HostError::AccessDenied, -1};
    return {HostError::None, kLibraryHandle};
  }
  return {HostError::NotFound, -1};
}

HostError MemoryRunHost::create(const HostPath&) { return HostError::AccessDenied; }

const ByteString* MemoryRunHost::contents(std::intptr_t handle) const {
  if (handle == kLevelHandle) return &level_;
  if (handle == kLibraryHandle) return &library_;
  return nullptr;
}

TransferResult MemoryRunHost::read(std::intptr_t handle, std::int64_t offset, std::span<char> into) {
  const ByteString* data = contents(handle);
  if (data == nullptr || offset < 0) return {HostError::BadPosition, 0};
  // A start at or past the end is a success with 0 bytes, not an error. Testing it first also
  // keeps the unsigned subtraction below from wrapping.
  if (offset >= static_cast<std::int64_t>(data->size())) return {HostError::None, 0};
  // With 10 bytes of data, offset 8 and room for 4, this is min(4, 2) = 2.
  const auto count = std::min(into.size(), data->size() - static_cast<std::size_t>(offset));
  data->copy(into.data(), count, static_cast<std::size_t>(offset));
  return {HostError::None, count};
}

TransferResult MemoryRunHost::write(std::intptr_t handle, std::int64_t offset, ByteView data) {
  if (handle != kLevelHandle) return {HostError::AccessDenied, 0};
  if (offset < 0) return {HostError::BadPosition, 0};
  const auto at = static_cast<std::size_t>(offset);
  // As a file would: a write past the end makes the file longer.
  if (level_.size() < at + data.size()) level_.resize(at + data.size(), '\0');
  // The string now covers the whole range, so the length stays as it is here: 4 bytes at offset 8
  // of a 10-byte level have already made it 12 long.
  level_.replace(at, data.size(), data);
  // Offsets count from 0 and recorded positions from 1, so offset 8 is noted as position 9.
  writes_.push_back({offset + 1, data.size()});
  return {HostError::None, data.size()};
}

SizeResult MemoryRunHost::size(std::intptr_t handle) {
  const ByteString* data = contents(handle);
  if (data == nullptr) return {HostError::Other, 0};
  return {HostError::None, static_cast<std::int64_t>(data->size())};
}

std::vector<HostPath> MemoryRunHost::match(const FullName& pattern) {
  const ByteString path = pattern.text();
  if (path == kLevelPath || path == kLibraryPath) return {path};
  return {};
}

HostError MemoryRunHost::remove(const HostPath&) { return HostError::AccessDenied; }

}  // namespace greltix::libtool
