// SPDX-License-Identifier: MIT
#include "platform/DirectoryLookup.h"

#include <array>

namespace greltix {

namespace {

bool hasWildcard(ByteView level) { return level.find_first_of("*?") != ByteView::npos; }

// A level as the 11 characters of a DOS directory entry: the base padded
// with blanks to 8, the extension to 3. A "*" fills the rest of its field
// with "?", which then also matches the padding.
std::array<char, 11> entryForm(ByteView level) {
  std::array<char, 11> form;
  form.fill(' ');
  const std::size_t dot = level.find('.');
  const ByteView base = level.substr(0, dot);
  const ByteView extension = dot == ByteView::npos ? ByteView{} : level.substr(dot + 1);
  const auto put = [&form](ByteView field, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < field.size() && i < width; ++i) {
      if (field[i] == '*') {
        for (std::size_t j = i; j < width; ++j) form[at + j] = '?';
        return;
      }
      form[at + i] = field[i];
    }
  };
  put(base, 0, 8);
  put(extension, 8, 3);
  return form;
}

bool matchesPattern(ByteView pattern, ByteView folded) {
  const auto wanted = entryForm(pattern);
  const auto given = entryForm(folded);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != given[i]) return false;
  }
  return true;
}

// A directory that cannot be listed may still be searched: it gives up an
// entry spelled as the caller spelled it, or as DOS would have stored it.
bool isSearchableOnly(HostError error) { return error == HostError::AccessDenied || error == HostError::Other; }
bool isMissingDirectory(HostError error) { return error == HostError::NotFound || error == HostError::PathNotFound; }

// The entry of a directory that a level names: None and its path, NotFound,
// or why the directory failed.
Resolution findLevel(const HostPath& directory, const NameLevel& level, HostDirectories& host) {
  const HostListing listing = host.list(directory);
  if (listing.error == HostError::None) {
    const HostEntry* entry = chooseEntry(listing.entries, level);
    if (entry == nullptr) return {HostError::NotFound, {}};
    return {HostError::None, entry->path};
  }
  if (isMissingDirectory(listing.error)) return {HostError::PathNotFound, {}};
  if (!isSearchableOnly(listing.error)) return {listing.error, {}};
  for (const ByteString* spelling : {&level.spelling, &level.folded}) {
    HostPath path = host.childPath(directory, *spelling);
    if (host.exists(path)) return {HostError::None, std::move(path)};
  }
  return {HostError::NotFound, {}};
}

// The host directory that holds the last level of name, or that the name
// designates when it has no levels.
Resolution parentOf(const FullName& name, HostDirectories& host) {
  Resolution directory = host.startOf(name);
  if (directory.error != HostError::None) return directory;
  for (std::size_t i = 0; i + 1 < name.levels.size(); ++i) {
    Resolution found = findLevel(directory.path, name.levels[i], host);
    if (found.error == HostError::NotFound) return {HostError::PathNotFound, {}};
    if (found.error != HostError::None) return {found.error, {}};
    if (!host.isDirectory(found.path)) return {HostError::PathNotFound, {}};
    directory.path = std::move(found.path);
  }
  return directory;
}

}  // namespace

const HostEntry* chooseEntry(std::span<const HostEntry> entries, const NameLevel& level) {
  const HostEntry* best = nullptr;
  const HostEntry* byShortName = nullptr;
  for (const HostEntry& entry : entries) {
    const auto folded = foldLevel(entry.name, true, Wildcards::Refused);
    if (folded && *folded == level.folded) {
      if (entry.name == level.spelling) return &entry;
      if (best == nullptr || entry.name < best->name) best = &entry;
    } else if (byShortName == nullptr && !entry.shortName.empty()) {
      // Short names are unique in their directory.
      const auto shortFolded = foldLevel(entry.shortName, true, Wildcards::Refused);
      if (shortFolded && *shortFolded == level.folded) byShortName = &entry;
    }
  }
  return best != nullptr ? best : byShortName;
}

Resolution resolveInDirectories(const FullName& name, HostDirectories& host) {
  const Resolution parent = parentOf(name, host);
  if (parent.error != HostError::None || name.levels.empty()) return parent;
  const NameLevel& last = name.levels.back();
  Resolution found = findLevel(parent.path, last, host);
  if (found.error == HostError::NotFound) found.path = host.childPath(parent.path, last.spelling);
  return found;
}

std::vector<HostPath> matchInDirectories(const FullName& pattern, HostDirectories& host) {
  if (pattern.levels.empty()) return {};
  const ByteString& wanted = pattern.levels.back().folded;
  if (!hasWildcard(wanted)) {
    const Resolution found = resolveInDirectories(pattern, host);
    if (found.error == HostError::None && host.isOrdinaryFile(found.path)) return {found.path};
    return {};
  }
  const Resolution parent = parentOf(pattern, host);
  if (parent.error != HostError::None) return {};
  HostListing listing = host.list(parent.path);
  if (listing.error != HostError::None) return {};
  std::vector<HostPath> matches;
  for (HostEntry& entry : listing.entries) {
    const auto folded = foldLevel(entry.name, true, Wildcards::Refused);
    if (!folded || !matchesPattern(wanted, *folded)) continue;
    if (host.isOrdinaryFile(entry.path)) matches.push_back(std::move(entry.path));
  }
  return matches;
}

}  // namespace greltix
