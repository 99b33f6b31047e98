#include "platform/posix/PosixHostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>

namespace greltix {

HostError hostErrorOf(int error) {
  switch (error) {
    case ENOENT: return HostError::NotFound;
    case ENOTDIR: return HostError::PathNotFound;
    case EACCES:
    case EPERM: return HostError::AccessDenied;
    case EISDIR: return HostError::IsDirectory;
    case ETXTBSY:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EBUSY: return HostError::SharingViolation;
    case EROFS: return HostError::ReadOnlyMedium;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return HostError::NoSpace;
    case EMFILE:
    case ENFILE: return HostError::TooManyFiles;
    case EIO: return HostError::IoError;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return HostError::NotReady;
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE: return HostError::BadMedium;
#endif
    case ENXIO:
    case ENODEV: return HostError::UnknownUnit;
    default: return HostError::Other;
  }
}

namespace {

constexpr char kDrive = 'C';

HostError transferErrorOf(int error) {
  if (error == EINVAL || error == EOVERFLOW) return HostError::BadPosition;
  // A descriptor opened for the other direction only.
  if (error == EBADF) return HostError::AccessDenied;
  return hostErrorOf(error);
}

HostPath childPath(const HostPath& directory, ByteView name) {
  HostPath path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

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

bool matchesPattern(ByteView pattern, ByteView name) {
  const auto wanted = entryForm(pattern);
  const auto given = entryForm(name);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != given[i]) return false;
  }
  return true;
}

bool offsetFits(std::int64_t offset, std::size_t count) {
  return offset >= 0 &&
         static_cast<std::uint64_t>(offset) + count <=
             static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
}

}  // namespace

PosixHostFiles::PosixHostFiles() : calls_(ownCalls_) {}

PosixHostFiles::PosixHostFiles(PosixCalls& calls) : calls_(calls) {}

char PosixHostFiles::currentDrive() const { return kDrive; }

std::optional<std::vector<ByteString>> PosixHostFiles::currentDirectory(char drive) const {
  if (drive != kDrive) return std::nullopt;
  std::vector<char> buffer(256);
  while (calls_.getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<ByteString> levels;
  const ByteView path(buffer.data());
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == ByteView::npos) end = path.size();
    if (end > start) levels.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

bool PosixHostFiles::isDirectory(const HostPath& path) {
  struct stat status {};
  return calls_.stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool PosixHostFiles::isRegularFile(const HostPath& path) {
  struct stat status {};
  return calls_.stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

PosixHostFiles::Lookup PosixHostFiles::findEntry(const HostPath& directory, const NameLevel& level) {
  std::vector<ByteString> names;
  if (calls_.listDirectory(directory.c_str(), names) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {Found::NoDirectory, {}};
    // A directory that may be searched but not listed still gives up a name
    // spelled exactly.
    for (const ByteString* candidate : {&level.spelling, &level.folded}) {
      struct stat status {};
      if (calls_.stat(childPath(directory, *candidate).c_str(), &status) == 0) {
        return {Found::Entry, *candidate};
      }
    }
    return {Found::Missing, {}};
  }
  const ByteString* best = nullptr;
  for (const ByteString& name : names) {
    const auto folded = foldLevel(name, true, Wildcards::Refused);
    if (!folded || *folded != level.folded) continue;
    if (name == level.spelling) return {Found::Entry, name};
    if (best == nullptr || name < *best) best = &name;
  }
  if (best == nullptr) return {Found::Missing, {}};
  return {Found::Entry, *best};
}

PosixHostFiles::Directory PosixHostFiles::parentOf(const FullName& name) {
  if (name.drive != kDrive) return {HostError::PathNotFound, {}};
  HostPath directory = "/";
  for (const ByteString& level : name.hostBase) directory = childPath(directory, level);
  for (std::size_t i = 0; i + 1 < name.levels.size(); ++i) {
    const Lookup lookup = findEntry(directory, name.levels[i]);
    if (lookup.found != Found::Entry) return {HostError::PathNotFound, {}};
    directory = childPath(directory, lookup.entry);
    if (!isDirectory(directory)) return {HostError::PathNotFound, {}};
  }
  return {HostError::None, directory};
}

Resolution PosixHostFiles::resolve(const FullName& name) {
  const Directory parent = parentOf(name);
  if (parent.error != HostError::None) return {parent.error, {}};
  if (name.levels.empty()) return {HostError::None, parent.path};
  const NameLevel& last = name.levels.back();
  const Lookup lookup = findEntry(parent.path, last);
  switch (lookup.found) {
    case Found::Entry: return {HostError::None, childPath(parent.path, lookup.entry)};
    case Found::Missing: return {HostError::NotFound, childPath(parent.path, last.spelling)};
    case Found::NoDirectory: break;
  }
  return {HostError::PathNotFound, {}};
}

OpenResult PosixHostFiles::open(const HostPath& path, AccessMode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case AccessMode::ReadWrite: flags |= O_RDWR; break;
    case AccessMode::WriteOnly: flags |= O_WRONLY; break;
    case AccessMode::ReadOnly: flags |= O_RDONLY; break;
  }
  const int fd = calls_.open(path.c_str(), flags, 0);
  if (fd < 0) return {hostErrorOf(errno), -1};
  struct stat status {};
  if (calls_.fstat(fd, &status) != 0) {
    const HostError error = hostErrorOf(errno);
    calls_.close(fd);
    return {error, -1};
  }
  if (S_ISDIR(status.st_mode)) {
    calls_.close(fd);
    return {HostError::IsDirectory, -1};
  }
  return {HostError::None, fd};
}

HostError PosixHostFiles::create(const HostPath& path) {
  const int fd = calls_.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return hostErrorOf(errno);
  calls_.close(fd);
  return HostError::None;
}

TransferResult PosixHostFiles::read(std::intptr_t handle, std::int64_t offset, std::span<char> into) {
  if (!offsetFits(offset, into.size())) return {HostError::BadPosition, 0};
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = calls_.pread(static_cast<int>(handle), into.data() + done, into.size() - done,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      return {transferErrorOf(errno), done};
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return {HostError::None, done};
}

TransferResult PosixHostFiles::write(std::intptr_t handle, std::int64_t offset, ByteView data) {
  if (!offsetFits(offset, data.size())) return {HostError::BadPosition, 0};
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = calls_.pwrite(static_cast<int>(handle), data.data() + done, data.size() - done,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (put < 0) {
      if (errno == EINTR) continue;
      return {transferErrorOf(errno), done};
    }
    // Nothing written without an error: the device takes no more.
    if (put == 0) return {HostError::NoSpace, done};
    done += static_cast<std::size_t>(put);
  }
  return {HostError::None, done};
}

SizeResult PosixHostFiles::size(std::intptr_t handle) {
  struct stat status {};
  if (calls_.fstat(static_cast<int>(handle), &status) != 0) return {hostErrorOf(errno), 0};
  return {HostError::None, static_cast<std::int64_t>(status.st_size)};
}

void PosixHostFiles::close(std::intptr_t handle) {
  // Nothing is buffered, so a failing close loses nothing; it is not retried
  // (on Linux the descriptor is gone either way).
  calls_.close(static_cast<int>(handle));
}

std::vector<HostPath> PosixHostFiles::match(const FullName& pattern) {
  if (pattern.levels.empty()) return {};
  const ByteString& wanted = pattern.levels.back().folded;
  if (!hasWildcard(wanted)) {
    const Resolution found = resolve(pattern);
    if (found.error == HostError::None && isRegularFile(found.path)) return {found.path};
    return {};
  }
  const Directory parent = parentOf(pattern);
  if (parent.error != HostError::None) return {};
  std::vector<ByteString> names;
  if (calls_.listDirectory(parent.path.c_str(), names) != 0) return {};
  std::vector<HostPath> matches;
  for (const ByteString& name : names) {
    if (name.empty() || name.front() == '.') continue;  // hidden
    const auto folded = foldLevel(name, true, Wildcards::Refused);
    if (!folded || !matchesPattern(wanted, *folded)) continue;
    HostPath path = childPath(parent.path, name);
    if (isRegularFile(path)) matches.push_back(std::move(path));
  }
  return matches;
}

HostError PosixHostFiles::remove(const HostPath& path) {
  if (calls_.access(path.c_str(), W_OK) != 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) return hostErrorOf(error);
  }
  if (calls_.unlink(path.c_str()) != 0) return hostErrorOf(errno);
  return HostError::None;
}

}  // namespace greltix
