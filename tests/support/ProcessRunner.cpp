// SPDX-License-Identifier: MIT
#include "support/ProcessRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

namespace greltix::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

/// One end of a pipe, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  // The source is left at -1, so exactly one object closes each descriptor.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

// Close-on-exec matters most for the report pipe: a successful exec closes its last write end, and
// the parent reads end of file as "started". The copies dup2 makes on 1 and 2 do not carry the
// flag, so the program keeps its output streams.
Pipe makePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  Pipe result;
  result.read = Descriptor(fds[0]);
  result.write = Descriptor(fds[1]);
  return result;
}

/// In the child: tell the parent why the start failed, then leave without
/// running any of the parent's exit handlers.
[[noreturn]] void failStart(int reportFd) {
  // Saved first, since the write below may change errno.
  const int error = errno;
  const ssize_t ignored = ::write(reportFd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

/// In the child: nobody/nogroup with no supplementary groups.
bool dropPrivileges() {
  // The user goes last: once it is no longer root, the process may not change its groups.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// A blocked mask and an ignored SIGPIPE both survive exec, so without this the program would
// inherit them from the test process.
void resetSignals() {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
}

// Call it only before the child is reaped; until then its id cannot pass to another process.
void killGroup(pid_t child) {
  // The child leads its own session and process group, both numbered by its id.
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
}

// Blocks until the child reports an errno or every write end is closed. End of file gives 0,
// meaning that exec succeeded.
int readStartError(int reportFd) {
  int error = 0;
  ssize_t got;
  do {
    got = ::read(reportFd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// The programs as anyone may start them, for runs as nobody: a checkout in
// a directory only its owner may enter (0700) keeps nobody out of the build
// directory, so each program is linked (or, on another file system,
// copied) once into a directory of the test process's own that anyone may
// enter, and removed with it when the process ends.
class ProgramsForEveryone {
 public:
  ~ProgramsForEveryone() {
    if (directory_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::filesystem::path reachable(const std::filesystem::path& program) {
    const std::lock_guard<std::mutex> hold(mutex_);
    const auto known = placed_.find(program);
    if (known != placed_.end()) return known->second;
    namespace fs = std::filesystem;
    if (directory_.empty()) {
      std::string pattern = (fs::temp_directory_path() / "greltix-programs-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
      directory_ = pattern;
      fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    }
    const fs::path placed = directory_ / program.filename();
    std::error_code linkError;
    fs::create_hard_link(program, placed, linkError);
    if (linkError) fs::copy_file(program, placed);
    fs::permissions(placed,
                    fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::add);
    return placed_.emplace(program, placed).first->second;
  }

 private:
  std::mutex mutex_;
  std::filesystem::path directory_;
  std::map<std::filesystem::path, std::filesystem::path> placed_;
};

std::filesystem::path reachableByEveryone(const std::filesystem::path& program) {
  static ProgramsForEveryone programs;
  return programs.reachable(program);
}

}  // namespace

std::filesystem::path greltixBinary() { return GRELTIX_BINARY; }

ArgumentVector::ArgumentVector(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  strings_.push_back(program.string());
  strings_.insert(strings_.end(), arguments.begin(), arguments.end());
  // Pointers are taken only once all strings are in place, since growing the vector would move
  // them. The closing null is what execv needs to find the end.
  for (auto& text : strings_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

std::string describeCommand(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::ostringstream out;
  out << program.string();
  for (const auto& argument : arguments) out << " '" << argument << "'";
  return out.str();
}

ProcessResult runProcess(const ProcessRequest& request) {
  const bool drop = request.unprivileged && ::geteuid() == 0;
  ArgumentVector argv(drop ? reachableByEveryone(request.program) : request.program, request.arguments);
  const std::string inputPath = request.standardInput ? request.standardInput->string() : "/dev/null";
  const std::string directory = request.workingDirectory.string();
  const std::string command = describeCommand(request.program, request.arguments);

  Pipe out = makePipe();
  Pipe err = makePipe();
  Pipe report = makePipe();

  const auto deadline = std::chrono::steady_clock::now() + request.timeout;
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    const int reportFd = report.write.get();
    resetSignals();
    if (::setsid() < 0) failStart(reportFd);
    const int input = ::open(inputPath.c_str(), O_RDONLY);
    if (input < 0) failStart(reportFd);
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(out.write.get(), STDOUT_FILENO) < 0 ||
        ::dup2(err.write.get(), STDERR_FILENO) < 0) {
      failStart(reportFd);
    }
    if (drop && !dropPrivileges()) failStart(reportFd);
    // After the drop, so that a directory the run may not enter shows as a start failure.
    if (::chdir(directory.c_str()) != 0) failStart(reportFd);
    ::execv(argv.program(), argv.data());
    failStart(reportFd);
  }

  out.write.reset();
  err.write.reset();
  report.write.reset();

  ProcessResult result;
  result.startError = readStartError(report.read.get());

  std::array<pollfd, 2> watched{pollfd{out.read.get(), POLLIN, 0}, pollfd{err.read.get(), POLLIN, 0}};
  std::array<ByteString*, 2> sinks{&result.standardOutput, &result.standardError};
  int open = 2;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      break;
    }
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].fd < 0 || (watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(watched[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        watched[i].fd = -1;
        --open;
      }
    }
  }

  int status = 0;
  for (;;) {
    if (result.timedOut) {
      killGroup(child);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  if (!result.timedOut) {
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.terminatingSignal = WTERMSIG(status);
  }
  if (result.timedOut) {
    ADD_FAILURE() << "killed after " << request.timeout.count() << " ms: " << command
                  << "\nstandard output so far: " << testing::PrintToString(result.standardOutput);
  } else if (result.startError != 0) {
    ADD_FAILURE() << "could not start " << command << " in " << directory << ": " << std::strerror(result.startError);
  } else if (result.terminatingSignal != 0) {
    ADD_FAILURE() << command << " ended by signal " << result.terminatingSignal;
  }
  return result;
}

ProcessResult runGreltix(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                         bool unprivileged) {
  ProcessRequest request;
  request.arguments = arguments;
  request.workingDirectory = directory;
  request.unprivileged = unprivileged;
  ProcessResult result = runProcess(request);
  // An empty status, as after an overrun or a signal, also differs from 0 and fails here.
  EXPECT_EQ(result.exitStatus, 0) << describeCommand(request.program, arguments);
  EXPECT_EQ(result.standardError, "");
  return result;
}

bool canRunUnprivileged(const std::filesystem::path& readOnlyFile) {
  const std::string file = readOnlyFile.string();
  const std::string directory = readOnlyFile.parent_path().string();
  const bool drop = ::geteuid() == 0;
  const std::string program = (drop ? reachableByEveryone(greltixBinary()) : greltixBinary()).string();
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The same change of user that runProcess makes, then the rights the run needs.
    if (drop && !dropPrivileges()) ::_exit(1);
    const bool usable = ::access(file.c_str(), R_OK) == 0 && ::access(file.c_str(), W_OK) != 0 &&
                        ::access(directory.c_str(), R_OK | X_OK) == 0 && ::access(program.c_str(), X_OK) == 0;
    ::_exit(usable ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace greltix::test
