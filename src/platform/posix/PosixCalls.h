// SPDX-License-Identifier: MIT
#pragma once
/// The few system calls the POSIX file hosts make, behind one interface so a
/// test can stand in for any of them (fail the n-th call with a chosen errno,
/// deliver transfers in pieces). Every call reports as the system call does:
/// -1 (or null) with errno set.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <vector>

#include "platform/Bytes.h"

namespace greltix {

class PosixCalls {
 public:
  virtual ~PosixCalls() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t pread(int fd, void* into, std::size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) = 0;
  virtual int fstat(int fd, struct stat* status) = 0;
  virtual int stat(const char* path, struct stat* status) = 0;
  virtual int access(const char* path, int mode) = 0;
  virtual int unlink(const char* path) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int fsync(int fd) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual char* getcwd(char* buffer, std::size_t size) = 0;
  virtual int flock(int fd, int operation) = 0;
  /// The entry names of a directory, "." and ".." included, in directory
  /// order (opendir, readdir, closedir). 0, or -1 with errno.
  virtual int listDirectory(const char* path, std::vector<ByteString>& names) = 0;
};

/// The calls of the running system.
class RealPosixCalls final : public PosixCalls {
 public:
  int open(const char* path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t pread(int fd, void* into, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) override;
  int fstat(int fd, struct stat* status) override;
  int stat(const char* path, struct stat* status) override;
  int access(const char* path, int mode) override;
  int unlink(const char* path) override;
  int rename(const char* from, const char* to) override;
  int fsync(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  char* getcwd(char* buffer, std::size_t size) override;
  int flock(int fd, int operation) override;
  int listDirectory(const char* path, std::vector<ByteString>& names) override;
};

}  // namespace greltix
