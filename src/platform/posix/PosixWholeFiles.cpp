// SPDX-License-Identifier: MIT
#include "platform/posix/PosixWholeFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace greltix {

namespace {

FileIdentity identityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

struct Split {
  HostPath directory;
  ByteString name;
};

// "/a/b.txt" splits into "/a" and "b.txt", and a bare "b.txt" into "." and itself. In "/b.txt" the
// part before the slash is empty, so the root is named outright.
Split split(const HostPath& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == HostPath::npos) return {".", path};
  return {slash == 0 ? HostPath("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// Only the directory is looked up, so a file that does not exist yet has a place too. When the
// directory cannot be found, place.directory keeps its initial value.
FilePlace placeOf(const HostPath& path) {
  const Split parts = split(path);
  FilePlace place;
  place.name = parts.name;
  struct stat status {};
  if (::stat(parts.directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) place.directory = identityOf(status);
  return place;
}

// With the effective user's rights, as an open would be judged.
HostError accessOf(const HostPath& path, int mode) {
  if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return HostError::None;
  return hostErrorOf(errno);
}

// The directory must let the caller make and rename entries in it.
HostError directoryRefusal(const HostPath& directory) {
  struct stat status {};
  if (::stat(directory.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? HostError::PathNotFound : hostErrorOf(errno);
  }
  if (!S_ISDIR(status.st_mode)) return HostError::PathNotFound;
  return accessOf(directory, W_OK | X_OK);
}

// The file a symbolic link leads to, when there is one; else the path itself.
HostPath finalTarget(const HostPath& path) {
  char resolved[PATH_MAX];
  // realpath fails for a file not made yet, and the path is then used as it stands. An existing
  // link must be followed, because a rename onto it would replace the link and not the file behind
  // it.
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

HostError writeAll(PosixCalls& calls, int fd, std::span<const ByteView> pieces) {
  off_t offset = 0;
  for (ByteView bytes : pieces) {
    while (!bytes.empty()) {
      const ssize_t put = calls.pwrite(fd, bytes.data(), bytes.size(), offset);
      if (put < 0) {
        if (errno == EINTR) continue;
        return hostErrorOf(errno);
      }
      if (put == 0) return HostError::NoSpace;
      bytes.remove_prefix(static_cast<std::size_t>(put));
      offset += put;
    }
  }
  return HostError::None;
}

// A large file read whole is a level that the tool's runs scan again and
// again where it lies: in huge pages, where the system grants them, its
// pages cost a fraction of the faults and of the address translations.
// Asked for before the bytes are first touched; only whole huge pages inside
// the bytes' room are asked for.
void adviseHugePages([[maybe_unused]] const ByteString& bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
  constexpr std::size_t kLargeFile = kHugePage;
  if (bytes.capacity() < kLargeFile) return;
  const auto room = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t from = (room + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = (room + bytes.capacity()) & ~(kHugePage - 1);
  // Only advice: a system without huge pages reads the file all the same.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

// How much of a file readWhole reads at a time.
constexpr std::size_t kReadPiece = 64 * 1024;

// A rename is durable once the directory itself has reached the disk; a
// directory that cannot be flushed loses nothing that is not lost anyway.
void flushDirectory(PosixCalls& calls, const HostPath& directory) {
  const int fd = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  calls.fsync(fd);
  calls.close(fd);
}

// The directory as the system spells it with no link in it, so that every
// way to a directory gives one path of its lock.
HostPath canonicalDirectory(const HostPath& directory) {
  char resolved[PATH_MAX];
  if (::realpath(directory.c_str(), resolved) == nullptr) return directory;
  return resolved;
}

// The holder removes the lock file before it lets the lock go: a command
// that opened the file meanwhile then finds, once it has the lock, that the
// file is no longer the one at the lock's name, and opens that one again.
// Closing the only descriptor of the open lock file lets the lock go.
class PosixHeldLock final : public HeldLock {
 public:
  PosixHeldLock(PosixCalls& calls, int fd, HostPath path) : calls_(calls), fd_(fd), path_(std::move(path)) {}
  ~PosixHeldLock() override {
    calls_.unlink(path_.c_str());
    calls_.close(fd_);
  }
  PosixHeldLock(const PosixHeldLock&) = delete;
  PosixHeldLock& operator=(const PosixHeldLock&) = delete;

 private:
  PosixCalls& calls_;
  int fd_;
  HostPath path_;
};

// How often a held lock is tried again while the wait lasts.
constexpr std::chrono::milliseconds kLockPoll{10};

}  // namespace

PosixWholeFiles::PosixWholeFiles() : calls_(ownCalls_), names_(ownCalls_) {}

PosixWholeFiles::PosixWholeFiles(PosixCalls& calls) : calls_(calls), names_(calls) {}

char PosixWholeFiles::currentDrive() const { return names_.currentDrive(); }

std::optional<std::vector<ByteString>> PosixWholeFiles::currentDirectory(char drive) const {
  return names_.currentDirectory(drive);
}

Resolution PosixWholeFiles::resolve(const FullName& name) { return names_.resolve(name); }

WholeRead PosixWholeFiles::readWhole(const HostPath& path, std::int64_t largest) {
  WholeRead read;
  read.place = placeOf(path);
  // Not blocking: a pipe with no writer would hold the open forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    read.error = hostErrorOf(errno);
    return read;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    read.error = hostErrorOf(errno);
  } else if (S_ISDIR(status.st_mode)) {
    read.error = HostError::IsDirectory;
  } else if (!S_ISREG(status.st_mode)) {
    read.special = true;
  } else {
    read.identity = identityOf(status);
    read.size = static_cast<std::int64_t>(status.st_size);
    read.tooLarge = read.size > largest;
  }
  if (read.error != HostError::None || read.special || read.tooLarge) {
    ::close(fd);
    return read;
  }
  read.bytes.reserve(static_cast<std::size_t>(read.size));
  adviseHugePages(read.bytes);
  // Read a piece at a time into a buffer that stays in the processor's cache
  // and appended: made as long as the file first, the bytes would be
  // cleared, which costs about as much as reading them.
  const auto piece = std::make_unique_for_overwrite<char[]>(kReadPiece);
  std::size_t done = 0;
  // Until the end of the file, which may have moved since fstat.
  while (static_cast<std::int64_t>(done) <= largest) {
    const ssize_t got = ::pread(fd, piece.get(), kReadPiece, static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      read.error = hostErrorOf(errno);
      break;
    }
    if (got == 0) break;
    read.bytes.append(piece.get(), static_cast<std::size_t>(got));
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  read.size = static_cast<std::int64_t>(done);
  if (read.size > largest) {
    read.tooLarge = true;
    read.bytes.clear();
  }
  if (read.error != HostError::None) read.bytes.clear();
  return read;
}

HostError PosixWholeFiles::mayWrite(const HostPath& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return HostError::IsDirectory;
    return accessOf(path, W_OK);
  }
  // ENOENT can mean a missing file or a missing directory; directoryRefusal tells them apart.
  if (errno != ENOENT) return hostErrorOf(errno);
  return directoryRefusal(split(path).directory);
}

OutputCheck PosixWholeFiles::checkOutput(const HostPath& path) {
  OutputCheck check;
  check.place = placeOf(path);
  HostPath target = path;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      check.error = HostError::IsDirectory;
      return check;
    }
    check.existing = identityOf(status);
    if (!S_ISREG(status.st_mode)) {
      check.special = true;
      return check;
    }
    if (const HostError refused = accessOf(path, W_OK); refused != HostError::None) {
      check.error = refused;
      return check;
    }
    target = finalTarget(path);
  } else if (errno != ENOENT) {
    check.error = errno == ENOTDIR ? HostError::PathNotFound : hostErrorOf(errno);
    return check;
  }
  // Asked for an existing file too: replaceWhole makes and renames an entry there, so the right to
  // write the old file is not enough.
  check.error = directoryRefusal(split(target).directory);
  return check;
}

WriteResult PosixWholeFiles::writeNewFile(const HostPath& target, std::span<const ByteView> pieces, int& fd) {
  WriteResult result;
  const Split parts = split(target);
  struct stat old {};
  const bool replacing = calls_.stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  fd = -1;
  for (int n = 0; fd < 0 && n < 100; ++n) {
    result.newFile =
        parts.directory + "/." + parts.name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    fd = calls_.open(result.newFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    result.error = hostErrorOf(errno);
    result.step = WriteResult::Step::Create;
    return result;
  }

  result.step = WriteResult::Step::Write;
  result.error = writeAll(calls_, fd, pieces);
  if (result.error == HostError::None && replacing) {
    // Best effort: only the owner (or root) may hand a file to another owner;
    // the mode comes after, since a change of owner clears some of its bits.
    [[maybe_unused]] const int owned = calls_.fchown(fd, old.st_uid, old.st_gid);
    if (calls_.fchmod(fd, old.st_mode & 07777) != 0) result.error = hostErrorOf(errno);
  }
  if (result.error != HostError::None) {
    calls_.close(fd);
    fd = -1;
    calls_.unlink(result.newFile.c_str());
  }
  return result;
}

WriteResult PosixWholeFiles::replaceWhole(const HostPath& path, std::span<const ByteView> pieces) {
  const HostPath target = finalTarget(path);
  int fd = -1;
  WriteResult result = writeNewFile(target, pieces, fd);
  if (fd < 0) return result;
  // On the disk before it takes the old file's name: a crash after the
  // rename must not leave a name that holds nothing.
  if (calls_.fsync(fd) != 0) result.error = hostErrorOf(errno);
  if (calls_.close(fd) != 0 && result.error == HostError::None) result.error = hostErrorOf(errno);
  if (result.error == HostError::None) {
    result.step = WriteResult::Step::Rename;
    if (calls_.rename(result.newFile.c_str(), target.c_str()) != 0) result.error = hostErrorOf(errno);
  }
  if (result.error != HostError::None) {
    calls_.unlink(result.newFile.c_str());
    return result;
  }
  flushDirectory(calls_, split(target).directory);
  return result;
}

ReplaceAllResult PosixWholeFiles::replaceAll(std::span<const Replacement> files) {
  ReplaceAllResult result;
  std::vector<HostPath> directories;  // of the files renamed, each once
  const auto failAt = [&](std::size_t index, WriteResult why) {
    result.failed = index;
    result.failure = std::move(why);
    for (const HostPath& directory : directories) flushDirectory(calls_, directory);
    return result;
  };
  struct Written {
    HostPath target;
    HostPath newFile;
    int fd = -1;
  };
  for (std::size_t first = 0; first < files.size(); first += kReplaceSet) {
    const std::size_t end = std::min(files.size(), first + kReplaceSet);
    std::vector<Written> set;
    // The new files of the set from `from` on, none of which has its name yet, go again.
    const auto discard = [&](std::size_t from) {
      for (std::size_t k = from; k < set.size(); ++k) {
        if (set[k].fd >= 0) calls_.close(set[k].fd);
        calls_.unlink(set[k].newFile.c_str());
      }
    };
    for (std::size_t i = first; i < end; ++i) {
      Written written;
      written.target = finalTarget(files[i].path);
      const WriteResult step = writeNewFile(written.target, files[i].pieces, written.fd);
      if (written.fd < 0) {
        discard(0);
        return failAt(i, step);
      }
      written.newFile = step.newFile;
      set.push_back(std::move(written));
    }
    // Every new file of the set on the disk before any takes its name.
    for (std::size_t k = 0; k < set.size(); ++k) {
      WriteResult step;
      step.step = WriteResult::Step::Write;
      step.newFile = set[k].newFile;
      if (calls_.fsync(set[k].fd) != 0) step.error = hostErrorOf(errno);
      if (calls_.close(set[k].fd) != 0 && step.error == HostError::None) step.error = hostErrorOf(errno);
      set[k].fd = -1;
      if (step.error != HostError::None) {
        discard(0);
        return failAt(first + k, step);
      }
    }
    for (std::size_t k = 0; k < set.size(); ++k) {
      if (calls_.rename(set[k].newFile.c_str(), set[k].target.c_str()) != 0) {
        WriteResult step;
        step.error = hostErrorOf(errno);
        step.step = WriteResult::Step::Rename;
        step.newFile = set[k].newFile;
        discard(k);
        return failAt(first + k, step);
      }
      ++result.renamed;
      const HostPath directory = split(set[k].target).directory;
      if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
        directories.push_back(directory);
      }
    }
  }
  return failAt(files.size(), {});
}

DirectoryMade PosixWholeFiles::makeDirectory(const HostPath& path) {
  DirectoryMade result;
  if (::mkdir(path.c_str(), 0777) == 0) {
    result.made = true;
    return result;
  }
  // Saved because the stat below may overwrite errno.
  const int failure = errno;
  struct stat status {};
  if (failure == EEXIST && ::stat(path.c_str(), &status) == 0) {
    // error stays None when the name is taken; notADirectory tells whether something other than a
    // directory holds it.
    result.notADirectory = !S_ISDIR(status.st_mode);
    return result;
  }
  result.error = failure == ENOENT || failure == ENOTDIR ? HostError::PathNotFound : hostErrorOf(failure);
  return result;
}

// rmdir removes nothing but an empty directory.
bool PosixWholeFiles::removeEmptyDirectory(const HostPath& path) { return ::rmdir(path.c_str()) == 0; }

std::optional<FileIdentity> PosixWholeFiles::standardOutputIdentity() const {
  struct stat status {};
  if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return identityOf(status);
}

HostPath PosixWholeFiles::editLockPath(const HostPath& path) {
  const Split parts = split(finalTarget(path));
  const HostPath directory = canonicalDirectory(parts.directory);
  return (directory == "/" ? directory : directory + "/") + editLockName(parts.name);
}

LockResult PosixWholeFiles::lockExclusively(const HostPath& lockPath, std::chrono::milliseconds wait) {
  LockResult result;
  // Never through a link someone put there, never waiting on a pipe.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int fd = calls_.open(lockPath.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (fd < 0) {
      const int failure = errno;
      // Another user's lock file, which this one may read but not write: flock needs no more.
      if (failure == EACCES || failure == EPERM || failure == EROFS) {
        fd = calls_.open(lockPath.c_str(), O_RDONLY | kFlags, 0);
      }
      if (fd < 0) {
        result.error = hostErrorOf(failure);
        return result;
      }
    }
    for (;;) {
      if (calls_.flock(fd, LOCK_EX | LOCK_NB) == 0) break;
      const int failure = errno;
      if (failure == EINTR) continue;
      const bool busy = failure == EWOULDBLOCK || failure == EAGAIN;
      const auto now = std::chrono::steady_clock::now();
      if (!busy || now >= deadline) {
        // ENOLCK, EOPNOTSUPP, EINVAL: a file system that keeps no locks (or no more).
        result.outcome = busy ? LockResult::Outcome::Busy : LockResult::Outcome::NoLocks;
        if (!busy) result.error = hostErrorOf(failure);
        calls_.close(fd);
        return result;
      }
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLockPoll, deadline - now));
    }
    // Locked: still the file at the lock's name, or one its last holder removed?
    struct stat held {
    }, there{};
    const bool statted = calls_.fstat(fd, &held) == 0 && calls_.stat(lockPath.c_str(), &there) == 0;
    const int failure = errno;
    if (statted && held.st_dev == there.st_dev && held.st_ino == there.st_ino) {
      result.outcome = LockResult::Outcome::Held;
      result.held = std::make_unique<PosixHeldLock>(calls_, fd, lockPath);
      return result;
    }
    calls_.close(fd);
    if (!statted && failure != ENOENT) {
      result.error = hostErrorOf(failure);
      return result;
    }
  }
}

// With the current directory "/src/lib", "/src/lib/a.txt" is shown as "a.txt" and "/src/lib" as
// ".". The slash added before the second comparison keeps "/src/library" from matching.
ByteString PosixWholeFiles::shownName(const HostPath& path) const {
  const auto levels = names_.currentDirectory(names_.currentDrive());
  if (!levels) return path;
  HostPath directory;
  for (const ByteString& level : *levels) directory += "/" + level;
  if (path == (directory.empty() ? "/" : directory)) return ".";
  directory += "/";
  if (path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0) {
    return path.substr(directory.size());
  }
  return path;
}

}  // namespace greltix
