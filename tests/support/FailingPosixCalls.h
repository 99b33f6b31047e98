#pragma once
// The running system's calls with faults on request: the n-th call of one
// kind, counted from when the fault is set, fails with a chosen errno.
// Transfers can also be delivered in pieces, and the working directory
// pretended, so a test needs neither chdir nor a broken disk.

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/PosixCalls.h"

namespace greltix::test {

class FailingPosixCalls : public PosixCalls {
 public:
  enum class Call { Open, Close, Pread, Pwrite, Fstat, Stat, Access, Unlink, Getcwd, ListDirectory, Count };

  /// The nth call of this kind from now on (1 = the next one) fails with error.
  void failCall(Call call, int nth, int error) {
    faults_.push_back({call, calls_[index(call)] + nth, error});
  }
  /// Every call of this kind from now on fails with error.
  void failEveryCall(Call call, int error) { faults_.push_back({call, 0, error}); }

  /// At most this many bytes per pread or pwrite.
  std::size_t maxTransfer = std::numeric_limits<std::size_t>::max();
  /// What getcwd answers instead of the real working directory.
  std::optional<std::string> workingDirectory;

  /// Descriptors opened through these calls and not closed yet.
  int openDescriptors() const { return openDescriptors_; }

  int open(const char* path, int flags, mode_t mode) override {
    if (fails(Call::Open)) return -1;
    const int fd = real_.open(path, flags, mode);
    if (fd >= 0) ++openDescriptors_;
    return fd;
  }
  int close(int fd) override {
    if (fails(Call::Close)) return -1;
    --openDescriptors_;
    return real_.close(fd);
  }
  ssize_t pread(int fd, void* into, std::size_t count, off_t offset) override {
    if (fails(Call::Pread)) return -1;
    return real_.pread(fd, into, std::min(count, maxTransfer), offset);
  }
  ssize_t pwrite(int fd, const void* from, std::size_t count, off_t offset) override {
    if (fails(Call::Pwrite)) return -1;
    return real_.pwrite(fd, from, std::min(count, maxTransfer), offset);
  }
  int fstat(int fd, struct stat* status) override {
    if (fails(Call::Fstat)) return -1;
    return real_.fstat(fd, status);
  }
  int stat(const char* path, struct stat* status) override {
    if (fails(Call::Stat)) return -1;
    return real_.stat(path, status);
  }
  int access(const char* path, int mode) override {
    if (fails(Call::Access)) return -1;
    return real_.access(path, mode);
  }
  int unlink(const char* path) override {
    if (fails(Call::Unlink)) return -1;
    return real_.unlink(path);
  }
  char* getcwd(char* buffer, std::size_t size) override {
    if (fails(Call::Getcwd)) return nullptr;
    if (!workingDirectory) return real_.getcwd(buffer, size);
    if (workingDirectory->size() + 1 > size) {
      errno = ERANGE;
      return nullptr;
    }
    std::memcpy(buffer, workingDirectory->c_str(), workingDirectory->size() + 1);
    return buffer;
  }
  int listDirectory(const char* path, std::vector<ByteString>& names) override {
    if (fails(Call::ListDirectory)) return -1;
    return real_.listDirectory(path, names);
  }

 private:
  struct Fault {
    Call call;
    int atCall;  // 0: every call
    int error;
  };
  static std::size_t index(Call call) { return static_cast<std::size_t>(call); }
  bool fails(Call call) {
    const int number = ++calls_[index(call)];
    for (const Fault& fault : faults_) {
      if (fault.call == call && (fault.atCall == 0 || fault.atCall == number)) {
        errno = fault.error;
        return true;
      }
    }
    return false;
  }

  RealPosixCalls real_;
  std::array<int, static_cast<std::size_t>(Call::Count)> calls_{};
  std::vector<Fault> faults_;
  int openDescriptors_ = 0;
};

}  // namespace greltix::test
