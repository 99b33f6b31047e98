// SPDX-License-Identifier: MIT
#include "platform/posix/PosixCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace greltix {

// Hands each request to the system function of the same name, so results and errno reach the
// caller untouched; the leading `::` keeps a member from calling itself. Directory listing is the
// exception: it joins opendir, readdir and closedir into one call that reports in the same style.
int RealPosixCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int RealPosixCalls::close(int fd) { return ::close(fd); }

ssize_t RealPosixCalls::pread(int fd, void* into, std::size_t count, off_t offset) {
  return ::pread(fd, into, count, offset);
}

ssize_t RealPosixCalls::pwrite(int fd, const void* from, std::size_t count, off_t offset) {
  return ::pwrite(fd, from, count, offset);
}

int RealPosixCalls::fstat(int fd, struct stat* status) { return ::fstat(fd, status); }

int RealPosixCalls::stat(const char* path, struct stat* status) { return ::stat(path, status); }

int RealPosixCalls::access(const char* path, int mode) { return ::access(path, mode); }

int RealPosixCalls::unlink(const char* path) { return ::unlink(path); }

int RealPosixCalls::rename(const char* from, const char* to) { return ::rename(from, to); }

int RealPosixCalls::fsync(int fd) { return ::fsync(fd); }

int RealPosixCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int RealPosixCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

char* RealPosixCalls::getcwd(char* buffer, std::size_t size) { return ::getcwd(buffer, size); }

int RealPosixCalls::flock(int fd, int operation) { return ::flock(fd, operation); }

int RealPosixCalls::listDirectory(const char* path, std::vector<ByteString>& names) {
  DIR* directory = ::opendir(path);
  if (directory == nullptr) return -1;
  names.clear();
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end, so
    // zeroing it before each call tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
  }
  // Saved before closedir can change errno. On a failure here, names keeps the entries read so
  // far.
  const int readError = errno;
  ::closedir(directory);
  if (readError != 0) {
    errno = readError;
    return -1;
  }
  return 0;
}

}  // namespace greltix
