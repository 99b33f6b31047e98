// SPDX-License-Identifier: MIT
#include "platform/FolderWholeFiles.h"

#include <algorithm>
#include <utility>

namespace greltix {

namespace {

// Puts a gate before another WholeFiles that opens only for paths it has already approved. resolve
// checks a name and records the path it accepts in found_; reads, checks and writes look there
// before they reach host_. editLockPath needs such a path and records its lock in locks_, which
// lockExclusively requires in turn. Callers must therefore resolve first and pass the returned
// path on byte for byte, since both sets compare exact spellings.
bool separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// The drive is read from folder_, not from the moved-from parameter, which works because folder_
// is declared before drive_. Resolving the folder with no levels of its own gives the host's
// spelling of it, the prefix that nameInFolder compares with.
FolderWholeFiles::FolderWholeFiles(WholeFiles& host, FolderListing folder)
    : host_(host), folder_(std::move(folder)), drive_(folder_.levels->drive.value_or(host.currentDrive())) {
  resolvedFolder_ = host_.resolve(FullName{drive_, folder_.levels->levels, {}}).path;
}

char FolderWholeFiles::currentDrive() const { return drive_; }

// Any other drive reads as one that does not exist, which formFullName turns into failure 68.
std::optional<std::vector<ByteString>> FolderWholeFiles::currentDirectory(char drive) const {
  if (drive != drive_) return std::nullopt;
  return folder_.levels->levels;
}

std::optional<ByteString> FolderWholeFiles::nameInFolder(const HostPath& path) const {
  const HostPath& folder = resolvedFolder_;
  if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) {
    return std::nullopt;
  }
  std::size_t start = folder.size();
  // A prefix alone proves nothing: for the folder "/srv/a", the path "/srv/ab" matches it but has
  // no separator next and is refused. A folder that ends in a separator, such as a root, needs no
  // second one.
  if (!separator(folder.back())) {
    if (!separator(path[start])) return std::nullopt;
    ++start;
  }
  ByteString name = path.substr(start);
  if (name.empty() || std::any_of(name.begin(), name.end(), separator)) return std::nullopt;
  return name;
}

Resolution FolderWholeFiles::resolve(const FullName& name) {
  const Resolution refused{HostError::AccessDenied, {}};
  // Anything but one level from the folder itself leads elsewhere.
  if (name.drive != drive_ || name.hostBase != folder_.levels->levels || name.levels.size() != 1) return refused;
  Resolution resolution = host_.resolve(name);
  // NotFound goes on, because its path is where the file would be created and must lie in the
  // folder as well.
  if (resolution.error != HostError::None && resolution.error != HostError::NotFound) return resolution;
  const auto inFolder = nameInFolder(resolution.path);
  if (!inFolder) return refused;
  if (resolution.error == HostError::None) {
    // What the name is now: the folder may have changed since it was listed.
    const FolderListing now = listFolder(folder_.folder);
    const auto entry = std::find_if(now.entries.begin(), now.entries.end(),
                                    [&](const FolderEntry& listed) { return listed.name == *inFolder; });
    // Folders, devices and broken links are listed in leftOut, not in entries, so they end here as
    // names not found.
    if (now.error != HostError::None || entry == now.entries.end() || entry->leadsOutside) return refused;
  }
  found_.insert(resolution.path);
  return resolution;
}

WholeRead FolderWholeFiles::readWhole(const HostPath& path, std::int64_t largest) {
  if (!found(path)) {
    WholeRead refused;
    refused.error = HostError::AccessDenied;
    return refused;
  }
  return host_.readWhole(path, largest);
}

HostError FolderWholeFiles::mayWrite(const HostPath& path) {
  return found(path) ? host_.mayWrite(path) : HostError::AccessDenied;
}

OutputCheck FolderWholeFiles::checkOutput(const HostPath& path) {
  if (!found(path)) {
    OutputCheck refused;
    refused.error = HostError::AccessDenied;
    return refused;
  }
  return host_.checkOutput(path);
}

WriteResult FolderWholeFiles::replaceWhole(const HostPath& path, std::span<const ByteView> pieces) {
  if (!found(path)) return WriteResult{HostError::AccessDenied, WriteResult::Step::Create, {}};
  return host_.replaceWhole(path, pieces);
}

DirectoryMade FolderWholeFiles::makeDirectory(const HostPath&) {
  DirectoryMade refused;
  refused.error = HostError::AccessDenied;
  return refused;
}

bool FolderWholeFiles::removeEmptyDirectory(const HostPath&) { return false; }

ByteString FolderWholeFiles::shownName(const HostPath& path) const {
  if (auto name = nameInFolder(path)) return std::move(*name);
  return host_.shownName(path);
}

HostPath FolderWholeFiles::editLockPath(const HostPath& path) {
  if (!found(path)) return {};
  HostPath lock = host_.editLockPath(path);
  // The lock stands beside the file the path names, or the one its link leads to, which is in the folder too.
  locks_.insert(lock);
  return lock;
}

LockResult FolderWholeFiles::lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) {
  if (locks_.count(lockPath) == 0) return LockResult{LockResult::Outcome::NotOpened, HostError::AccessDenied, {}};
  return host_.lockExclusively(lockPath, wait);
}

}  // namespace greltix
