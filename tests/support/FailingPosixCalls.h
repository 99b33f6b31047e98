// SPDX-License-Identifier: MIT
#pragma once
// The running system's calls with faults on request: the n-th call of one
// kind, counted from when the fault is set, fails with a chosen errno. A
// fault can be narrowed to one file (by the end of its path: opens, stats
// and unlinks by the path, renames by the path they rename from;
// transfers, fstat, fsync, fchmod, fchown, flock and close by the descriptor an
// open of that path returned) and, for opens, to those that ask for
// writing. Transfers can also be delivered in pieces, and the working
// directory pretended, so a test needs neither chdir nor a broken disk.

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/PosixCalls.h"

namespace greltix::test {

class FailingPosixCalls : public PosixCalls {
 public:
  enum class Call {
    Open,
    Close,
    Pread,
    Pwrite,
    Fstat,
    Stat,
    Access,
    Unlink,
    Rename,
    Fsync,
    Fchmod,
    Fchown,
    Getcwd,
    Flock,
    ListDirectory,
    Count
  };

  /// The nth call of this kind from now on (1 = the next one) fails with error.
  void failCall(Call call, int nth, int error) { faults_.push_back({call, nth, error, std::nullopt}); }
  /// Every call of this kind from now on fails with error.
  void failEveryCall(Call call, int error) { faults_.push_back({call, 0, error, std::nullopt}); }
  /// The nth call of this kind on the file whose path ends in pathEnd (0:
  /// every one) fails with error.
  void failCallOn(Call call, std::string pathEnd, int nth, int error) {
    faults_.push_back({call, nth, error, std::move(pathEnd), false});
  }
  /// Every open of that file that asks for writing (O_WRONLY, O_RDWR) fails
  /// with error, as on a read-only medium; opens for reading succeed.
  void failWritingOpensOf(std::string pathEnd, int error) {
    faults_.push_back({Call::Open, 0, error, std::move(pathEnd), true});
  }

  /// At most this many bytes per pread or pwrite.
  std::size_t maxTransfer = std::numeric_limits<std::size_t>::max();
  /// What getcwd answers instead of the real working directory.
  std::optional<std::string> workingDirectory;

  /// Descriptors opened through these calls and not closed yet.
  int openDescriptors() const { return openDescriptors_; }

  int open(const char* path, int flags, mode_t mode) override {
    if (fails(Call::Open, path, (flags & O_ACCMODE) != O_RDONLY)) return -1;
    const int fd = real_.open(path, flags, mode);
    if (fd >= 0) {
      ++openDescriptors_;
      paths_[fd] = path;
    }
    return fd;
  }
  int close(int fd) override {
    if (fails(Call::Close, pathOf(fd))) return -1;
    --openDescriptors_;
    paths_.erase(fd);
    return real_.close(fd);
  }
  ssize_t pread(int fd, void* into, std::size_t count, off_t offset) override {
    if (fails(Call::Pread, pathOf(fd))) return -1;
    return real_.pread(fd, into, std::min(count, maxTransfer), offset);
  }
  ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) override {
    if (fails(Call::Pwrite, pathOf(fd))) return -1;
    return real_.pwrite(fd, from, std::min(count, maxTransfer), offset);
  }
  int fstat(int fd, struct stat* status) override {
    if (fails(Call::Fstat, pathOf(fd))) return -1;
    return real_.fstat(fd, status);
  }
  int stat(const char* path, struct stat* status) override {
    if (fails(Call::Stat, path)) return -1;
    return real_.stat(path, status);
  }
  int access(const char* path, int mode) override {
    if (fails(Call::Access, path)) return -1;
    return real_.access(path, mode);
  }
  int unlink(const char* path) override {
    if (fails(Call::Unlink, path)) return -1;
    return real_.unlink(path);
  }
  int rename(const char* from, const char* to) override {
    if (fails(Call::Rename, from)) return -1;
    return real_.rename(from, to);
  }
  int fsync(int fd) override {
    if (fails(Call::Fsync, pathOf(fd))) return -1;
    return real_.fsync(fd);
  }
  int fchmod(int fd, mode_t mode) override {
    if (fails(Call::Fchmod, pathOf(fd))) return -1;
    return real_.fchmod(fd, mode);
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    if (fails(Call::Fchown, pathOf(fd))) return -1;
    return real_.fchown(fd, owner, group);
  }
  char* getcwd(char* buffer, std::size_t size) override {
    if (fails(Call::Getcwd, {})) return nullptr;
    if (!workingDirectory) return real_.getcwd(buffer, size);
    if (workingDirectory->size() + 1 > size) {
      errno = ERANGE;
      return nullptr;
    }
    std::memcpy(buffer, workingDirectory->c_str(), workingDirectory->size() + 1);
    return buffer;
  }
  int flock(int fd, int operation) override {
    if (fails(Call::Flock, pathOf(fd))) return -1;
    return real_.flock(fd, operation);
  }
  int listDirectory(const char* path, std::vector<ByteString>& names) override {
    if (fails(Call::ListDirectory, path)) return -1;
    return real_.listDirectory(path, names);
  }

 private:
  struct Fault {
    Call call;
    int nth;  // 0: every call
    int error;
    std::optional<std::string> pathEnd;  // any file when absent
    bool writingOpensOnly = false;
    int seen = 0;  // calls this fault has matched so far
  };

  std::string_view pathOf(int fd) const {
    const auto found = paths_.find(fd);
    return found == paths_.end() ? std::string_view{} : std::string_view(found->second);
  }

  static bool endsWith(std::string_view path, std::string_view end) {
    return path.size() >= end.size() && path.substr(path.size() - end.size()) == end;
  }

  // Every fault that matches counts the call, whichever of them fails it.
  bool fails(Call call, std::string_view path, bool writingOpen = false) {
    const Fault* failing = nullptr;
    for (Fault& fault : faults_) {
      if (fault.call != call) continue;
      if (fault.pathEnd && !endsWith(path, *fault.pathEnd)) continue;
      if (fault.writingOpensOnly && !writingOpen) continue;
      ++fault.seen;
      if (failing == nullptr && (fault.nth == 0 || fault.nth == fault.seen)) failing = &fault;
    }
    if (failing != nullptr) errno = failing->error;
    return failing != nullptr;
  }

  RealPosixCalls real_;
  std::vector<Fault> faults_;
  std::map<int, std::string> paths_;  // open descriptors and the paths they were opened by
  int openDescriptors_ = 0;
};

}  // namespace greltix::test
