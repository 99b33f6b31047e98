// SPDX-License-Identifier: MIT
#include "platform/OverlayHostFiles.h"

namespace greltix {

// Serves the host file interface from a map of files in memory. An open stores a pointer to the
// map entry in a list, and its index there is the handle number that read, write, size and lend
// turn back into the entry through handle(). Taking a file nulls those pointers, so its old
// handles get an error or an empty view instead of an erased entry. Holding another file under the
// same path assigns into the same entry, so handles already open then reach the new file.
void OverlayHostFiles::hold(const HostPath& path, OverlayFile file, HostError readOnly) {
  held_.insert_or_assign(path, Held{std::move(file), readOnly});
}

OverlayFile OverlayHostFiles::take(const HostPath& path) {
  // The path must be held: the iterator is used without a test.
  const auto found = held_.find(path);
  OverlayFile file = std::move(found->second.file);
  // Several handles may be open on one file, so the whole list is searched, and before the erase,
  // while the entry's address is still good.
  for (Handle& open : handles_) {
    if (open.held == &found->second) open.held = nullptr;
  }
  held_.erase(found);
  return file;
}

std::optional<std::vector<ByteString>> OverlayHostFiles::currentDirectory(char drive) const {
  if (drive != 'C') return std::nullopt;
  return std::vector<ByteString>{};
}

Resolution OverlayHostFiles::resolve(const FullName& name) {
  const HostPath path = name.text();
  return {held_.count(path) ? HostError::None : HostError::NotFound, path};
}

OpenResult OverlayHostFiles::open(const HostPath& path, AccessMode mode) {
  const auto found = held_.find(path);
  if (found == held_.end()) return {HostError::NotFound, -1};
  const bool writable = mode != AccessMode::ReadOnly;
  // Refused before a handle is added, so a failed open uses up no number.
  if (writable && found->second.readOnly != HostError::None) return {found->second.readOnly, -1};
  handles_.push_back({&found->second, writable});
  // The first open gives 0, the second 1; close leaves the list alone, so the numbers only go up.
  return {HostError::None, static_cast<std::intptr_t>(handles_.size() - 1)};
}

// The files are the caller's: there is no room for another.
HostError OverlayHostFiles::create(const HostPath&) { return HostError::DirectoryFull; }

OverlayHostFiles::Handle* OverlayHostFiles::handle(std::intptr_t number) {
  if (number < 0 || static_cast<std::size_t>(number) >= handles_.size()) return nullptr;
  Handle& open = handles_[static_cast<std::size_t>(number)];
  return open.held == nullptr ? nullptr : &open;
}

TransferResult OverlayHostFiles::read(std::intptr_t number, std::int64_t offset, std::span<char> into) {
  const Handle* open = handle(number);
  if (open == nullptr || offset < 0) return {HostError::BadPosition, 0};
  return {HostError::None, open->held->file.read(offset, into)};
}

TransferResult OverlayHostFiles::write(std::intptr_t number, std::int64_t offset, ByteView bytes) {
  Handle* open = handle(number);
  if (open == nullptr || offset < 0) return {HostError::BadPosition, 0};
  if (!open->writable) return {HostError::AccessDenied, 0};
  open->held->file.write(offset, bytes);
  return {HostError::None, bytes.size()};
}

SizeResult OverlayHostFiles::size(std::intptr_t number) {
  const Handle* open = handle(number);
  if (open == nullptr) return {HostError::Other, 0};
  return {HostError::None, open->held->file.size()};
}

ByteView OverlayHostFiles::lend(std::intptr_t number, std::int64_t offset, std::size_t count) {
  const Handle* open = handle(number);
  if (open == nullptr) return {};
  return open->held->file.lend(offset, count);
}

std::vector<HostPath> OverlayHostFiles::match(const FullName& pattern) {
  const HostPath path = pattern.text();
  // The pattern is looked up as a plain full name, so the result has at most one path.
  if (held_.count(path)) return {path};
  return {};
}

HostError OverlayHostFiles::remove(const HostPath&) { return HostError::AccessDenied; }

}  // namespace greltix
