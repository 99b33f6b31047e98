// SPDX-License-Identifier: MIT
#include "platform/posix/PosixHostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace greltix {

// Serves file requests through the PosixCalls object, turning errno values into HostError results.
// Name lookup and wildcard matching go to shared routines that receive this object and call back
// into its private directory methods, such as startOf, list and childPath. The resulting paths can
// then be opened, and the handle is a plain descriptor that the caller must close. Transfers pass
// their own offset, so no file position is shared between them.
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
    // Guarded because two case labels with the same value do not compile.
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

// For a transfer, EINVAL and EOVERFLOW are blamed on the offset; the general table would give
// Other for both.
HostError transferErrorOf(int error) {
  if (error == EINVAL || error == EOVERFLOW) return HostError::BadPosition;
  // A descriptor opened for the other direction only.
  if (error == EBADF) return HostError::AccessDenied;
  return hostErrorOf(error);
}

// Tests that the end of the transfer, not just its start, fits off_t. With a 32-bit off_t (largest
// value 2147483647), offset 2147483640 passes with 7 bytes and fails with 8. The sign is tested
// first because a negative offset would become huge in the unsigned sum.
bool offsetFits(std::int64_t offset, std::size_t count) {
  return offset >= 0 &&
         static_cast<std::uint64_t>(offset) + count <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
}

}  // namespace

// calls_ refers to a member of this same object, so a copied object would point into the original;
// hence copying is deleted.
PosixHostFiles::PosixHostFiles() : calls_(ownCalls_) {}

PosixHostFiles::PosixHostFiles(PosixCalls& calls) : calls_(calls) {}

char PosixHostFiles::currentDrive() const { return kDrive; }

// The root gives an empty list, which differs from nullopt; "/home/user" gives "home" and "user".
std::optional<std::vector<ByteString>> PosixHostFiles::currentDirectory(char drive) const {
  if (drive != kDrive) return std::nullopt;
  std::vector<char> buffer(256);
  while (calls_.getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it grows from 256 to 512 and so on; other errors
    // end the search.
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

// Joins the levels without looking at the disk: "home" and "user" give "/home/user", whether or
// not it exists.
Resolution PosixHostFiles::startOf(const FullName& name) {
  if (name.drive != kDrive) return {HostError::UnknownUnit, {}};
  HostPath directory = "/";
  for (const ByteString& level : name.hostBase) directory = childPath(directory, level);
  return {HostError::None, directory};
}

HostListing PosixHostFiles::list(const HostPath& directory) {
  std::vector<ByteString> names;
  if (calls_.listDirectory(directory.c_str(), names) != 0) return {hostErrorOf(errno), {}};
  HostListing listing;
  listing.entries.reserve(names.size());
  for (ByteString& name : names) {
    if (name == "." || name == "..") continue;
    // Built before the name is moved into the entry, since the move may leave it empty.
    HostPath path = childPath(directory, name);
    listing.entries.push_back(HostEntry{std::move(name), {}, std::move(path)});
  }
  return listing;
}

HostPath PosixHostFiles::childPath(const HostPath& directory, ByteView spelling) {
  HostPath path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += spelling;
  return path;
}

// stat follows links, so a link with a missing target does not exist here. Any failure counts as
// no, including a parent folder that may not be searched.
bool PosixHostFiles::exists(const HostPath& path) {
  struct stat status {};
  return calls_.stat(path.c_str(), &status) == 0;
}

bool PosixHostFiles::isDirectory(const HostPath& path) {
  struct stat status {};
  return calls_.stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool PosixHostFiles::isOrdinaryFile(const HostPath& path) {
  struct stat status {};
  return calls_.stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

Resolution PosixHostFiles::resolve(const FullName& name) { return resolveInDirectories(name, *this); }

// Never creates: without O_CREAT a missing file is reported as NotFound. The type is checked on
// the open descriptor, so it describes the very file that was opened even if the path changes
// meanwhile.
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
    // Translated before close, which may overwrite errno.
    const HostError error = hostErrorOf(errno);
    calls_.close(fd);
    return {error, -1};
  }
  // The system lets a directory be opened for reading, so that case has to be refused here.
  if (S_ISDIR(status.st_mode)) {
    calls_.close(fd);
    return {HostError::IsDirectory, -1};
  }
  return {HostError::None, fd};
}

// O_EXCL makes an existing file an error and leaves its contents alone. The descriptor is closed
// at once; using the new file takes a separate open.
HostError PosixHostFiles::create(const HostPath& path) {
  const int fd = calls_.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return hostErrorOf(errno);
  calls_.close(fd);
  return HostError::None;
}

// Reaching the end is not an error, so callers must compare the count. Reading 8 bytes at offset 6
// of a 10-byte file gets 4, then 0, and returns None with 4.
TransferResult PosixHostFiles::read(std::intptr_t handle, std::int64_t offset, std::span<char> into) {
  if (!offsetFits(offset, into.size())) return {HostError::BadPosition, 0};
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = calls_.pread(static_cast<int>(handle), into.data() + done, into.size() - done,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0) {
      // done has not moved, so the same piece is asked for again.
      if (errno == EINTR) continue;
      return {transferErrorOf(errno), done};
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return {HostError::None, done};
}

// A short write continues where it stopped: if 60 of 100 bytes go out, the next call sends 40 at
// offset + 60. On failure the count tells how much had already been written.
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

std::vector<HostPath> PosixHostFiles::match(const FullName& pattern) { return matchInDirectories(pattern, *this); }

HostError PosixHostFiles::remove(const HostPath& path) {
  // unlink asks for write permission on the directory, not on the file, so the file's own
  // permission is tested separately.
  if (calls_.access(path.c_str(), W_OK) != 0) {
    const int error = errno;
    // Other failures fall through, so that unlink decides the result; for a missing file it gives
    // NotFound.
    if (error == EACCES || error == EPERM || error == EROFS) return hostErrorOf(error);
  }
  if (calls_.unlink(path.c_str()) != 0) return hostErrorOf(errno);
  return HostError::None;
}

}  // namespace greltix
