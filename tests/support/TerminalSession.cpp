// SPDX-License-Identifier: MIT
#include "support/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace greltix::test {

namespace {

// Forks a child onto the slave side of a new pseudo-terminal and keeps the master side in the
// parent. Nothing is collected in the background: output_ grows only while readFor, readUntil or
// waitForExit runs, each calling readSome against a steady-clock deadline. readSome appends what
// arrived and has answerQueries reply to cursor queries through send. Once closed_ is set no more
// is read, and once reaped_ is set the child is not waited for again.
constexpr std::string_view kCursorQuery = "\x1b[6n";

std::runtime_error systemError(const char* call) {
  return std::runtime_error(std::string(call) + ": " + std::strerror(errno));
}

[[noreturn]] void failInChild(const char* what) {
  // Visible in the session's output, which is all the test has of the child.
  const std::string text = std::string("cannot start: ") + what + ": " + std::strerror(errno) + "\r\n";
  const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
  ::_exit(127);
}

}  // namespace

TerminalSession::TerminalSession(const Options& options) : options_(options) {
  // O_NOCTTY keeps this terminal from becoming the test process's own controlling terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) throw systemError("posix_openpt");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  if (::grantpt(master_) != 0) throw systemError("grantpt");
  if (::unlockpt(master_) != 0) throw systemError("unlockpt");
  const char* name = ::ptsname(master_);
  if (name == nullptr) throw systemError("ptsname");
  const std::string slaveName = name;
  winsize size{};
  size.ws_row = options_.rows;
  size.ws_col = options_.columns;
  // Set before the fork, so the program finds the chosen size from its first look.
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) throw systemError("TIOCSWINSZ");

  // These strings are built before the fork: in the child, a lock another thread held at that
  // moment, such as the allocator's, would stay locked.
  ArgumentVector argv(options_.program, options_.arguments);
  const std::string directory = options_.workingDirectory.string();
  const std::string inputPath = options_.standardInput ? options_.standardInput->string() : std::string();

  child_ = ::fork();
  if (child_ < 0) throw systemError("fork");
  if (child_ == 0) {
    // The signal mask survives execv, so signals blocked in the test process would stay blocked in
    // the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Also makes the child leader of a process group numbered by its pid, which the kill(-child_)
    // calls rely on.
    if (::setsid() < 0) ::_exit(127);
    // A session leader without a terminal takes the first one it opens.
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(127);
    ::ioctl(slave, TIOCSCTTY, 0);
    // Output and error are connected first, so that failInChild can be seen from here on.
    if (::dup2(slave, STDOUT_FILENO) < 0 || ::dup2(slave, STDERR_FILENO) < 0) ::_exit(127);
    const int input = inputPath.empty() ? slave : ::open(inputPath.c_str(), O_RDONLY);
    if (input < 0) failInChild("open standard input");
    if (::dup2(input, STDIN_FILENO) < 0) ::_exit(127);
    // Descriptors 0 to 2 must stay open, and the slave is left to the next line so it is not
    // closed twice.
    if (input > STDERR_FILENO && input != slave) ::close(input);
    if (slave > STDERR_FILENO) ::close(slave);
    // Comes after opening the input file, so a relative input path counts from the test's
    // directory, but a relative program path from the new one.
    if (::chdir(directory.c_str()) != 0) failInChild("chdir");
    ::execv(argv.program(), argv.data());
    failInChild("execv");
  }
}

TerminalSession::~TerminalSession() {
  if (child_ > 0 && !reaped_) {
    reap(false);
    // Both the group and the child are killed, since the child may not have reached setsid yet and
    // then has no group of its own.
    if (!reaped_) {
      ::kill(-child_, SIGKILL);
      ::kill(child_, SIGKILL);
      reap(true);
    }
  }
  if (master_ >= 0) ::close(master_);
}

bool TerminalSession::readSome(std::chrono::milliseconds limit) {
  if (closed_) return false;
  pollfd watched{master_, POLLIN, 0};
  const int ready = ::poll(&watched, 1, static_cast<int>(limit.count()));
  // A timeout and an interrupted poll both give false; callers look at their deadline and closed_
  // to tell whether to go on.
  if (ready <= 0) return false;
  char buffer[4096];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got > 0) {
    output_.append(buffer, static_cast<std::size_t>(got));
    answerQueries();
    return true;
  }
  if (got < 0 && errno == EINTR) return false;
  // EIO: every descriptor of the terminal's other side is closed.
  closed_ = true;
  return false;
}

void TerminalSession::answerQueries() {
  for (;;) {
    const std::size_t at = output_.find(kCursorQuery, scanned_);
    if (at == ByteString::npos) break;
    scanned_ = at + kCursorQuery.size();
    // The query is still passed over, but neither answered nor counted.
    if (!options_.answerCursorQuery) continue;
    send("\x1b[" + std::to_string(options_.cursorRow) + ";" + std::to_string(options_.cursorColumn) + "R");
    ++answered_;
  }
  // A query may be split across two reads.
  if (output_.size() >= kCursorQuery.size() && scanned_ < output_.size() - (kCursorQuery.size() - 1)) {
    // With 10 bytes collected and no query found, scanned_ becomes 7: the last 3 bytes may begin a
    // query and are searched again after the next read.
    scanned_ = output_.size() - (kCursorQuery.size() - 1);
  }
}

void TerminalSession::readFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || closed_) return;
    readSome(left);
  }
}

bool TerminalSession::readUntil(std::string_view text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Searches everything collected so far, so text that came before this call counts too.
  while (output_.find(text) == ByteString::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || closed_) return false;
    readSome(left);
  }
  return true;
}

void TerminalSession::send(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(master_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw systemError("write to the terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void TerminalSession::reap(bool block) {
  if (reaped_) return;
  for (;;) {
    // Without blocking, waitpid gives 0 while the child runs, and reaped_ stays false.
    const pid_t done = ::waitpid(child_, &status_, block ? 0 : WNOHANG);
    if (done == child_) {
      reaped_ = true;
      return;
    }
    if (done < 0 && errno == EINTR) continue;
    return;
  }
}

bool TerminalSession::isRunning() {
  reap(false);
  return !reaped_;
}

std::optional<int> TerminalSession::waitForExit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (isRunning()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(-child_, SIGKILL);
      ::kill(child_, SIGKILL);
      reap(true);
      return std::nullopt;
    }
    // Keep draining, so a child blocked on a full terminal buffer can go on.
    if (!readSome(std::min(left, std::chrono::milliseconds(20)))) {
      // On a closed terminal readSome returns at once; the pause keeps this loop from spinning
      // until the child ends.
      if (closed_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The child may have written just before it ended, so what is still buffered is taken without
  // waiting.
  while (readSome(std::chrono::milliseconds(0))) {
  }
  // A child ended by a signal has no exit status and gives nullopt, as a timeout does.
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  return std::nullopt;
}

}  // namespace greltix::test
