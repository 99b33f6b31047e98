// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/FolderListing.h"
#include "platform/posix/PosixHostFiles.h"

namespace greltix {

namespace {

// Lists the regular files of one folder and notes which other entries were left out and why. The
// folder is first turned into its real path, and from that come the reported levels, the paths of
// the entries and the test for links that lead outside. Links are followed to their targets before
// the file type is judged, so a link to a regular file is listed under its target's path.
std::optional<HostPath> realPath(const HostPath& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return HostPath(real.get());
}

// The added slash stops a sibling from passing: for "/data" the prefix is "/data/", which
// "/data/a" has and "/database/a" lacks.
bool inside(const HostPath& folder, const HostPath& path) {
  const HostPath prefix = folder == "/" ? folder : folder + "/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

FolderListing listFolder(const HostPath& folder) {
  FolderListing listing;
  const auto real = realPath(folder);
  if (!real) {
    listing.error = hostErrorOf(errno);
    return listing;
  }
  listing.folder = *real;
  DirectoryLevels levels;
  for (std::size_t start = 1; start < real->size();) {
    std::size_t end = real->find('/', start);
    if (end == HostPath::npos) end = real->size();
    if (end > start) levels.levels.push_back(real->substr(start, end - start));
    start = end + 1;
  }
  listing.levels = std::move(levels);
  const auto close = [](DIR* open) { ::closedir(open); };
  const std::unique_ptr<DIR, decltype(close)> directory(::opendir(real->c_str()), close);
  if (!directory) {
    // The path did resolve, so ENOTDIR means it names something other than a folder, not that a
    // part of the path is missing.
    listing.error = errno == ENOTDIR ? HostError::Other : hostErrorOf(errno);
    return listing;
  }
  // Empty for the root, so that an entry becomes "/name" and not "//name".
  const HostPath base = *real == "/" ? HostPath() : *real;
  while (const dirent* entry = ::readdir(directory.get())) {
    const ByteString name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry listed{name, base + "/" + name};
    struct stat status {};
    if (::lstat(listed.path.c_str(), &status) != 0) continue;
    if (S_ISLNK(status.st_mode)) {
      const auto target = realPath(listed.path);
      // The second stat replaces the link's own status with the target's, which the type test and
      // the size below rely on.
      if (!target || ::stat(target->c_str(), &status) != 0) {
        listing.leftOut.push_back({name, LeftOutEntry::Kind::BrokenLink});
        continue;
      }
      listed.link = true;
      listed.path = *target;
      listed.leadsOutside = !inside(*real, *target);
    }
    if (!S_ISREG(status.st_mode)) {
      listing.leftOut.push_back(
          {name, S_ISDIR(status.st_mode) ? LeftOutEntry::Kind::Folder : LeftOutEntry::Kind::Special});
      continue;
    }
    listed.size = static_cast<std::int64_t>(status.st_size);
    listing.entries.push_back(std::move(listed));
  }
  return listing;
}

}  // namespace greltix
