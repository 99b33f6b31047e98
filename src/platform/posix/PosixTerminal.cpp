// SPDX-License-Identifier: MIT
#include "platform/posix/PosixTerminal.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/PosixSystem.h"
#include "platform/posix/TerminationSignals.h"

namespace greltix {

namespace {

constexpr int kCursorAnswerMilliseconds = 150;
constexpr long kKeyPauseNanoseconds = 200'000'000;
constexpr std::size_t kLongestReply = 32;

bool mentionsUtf8(const char* name) {
  if (name == nullptr) return false;
  ByteString folded;
  for (const char* p = name; *p != '\0'; ++p) {
    const char c = *p;
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
  return folded.find("utf8") != ByteString::npos;
}

}  // namespace

bool localeIsUtf8() {
  // A locale object of our own, so the process locale is left alone.
  if (const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    const bool utf8 = mentionsUtf8(nl_langinfo_l(CODESET, environment));
    freelocale(environment);
    if (utf8) return true;
  }
  // The locale may be named but not installed; the name still tells.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return mentionsUtf8(value);
  }
  return false;
}

PosixTerminal::PosixTerminal(int fd, bool owned) : fd_(fd), owned_(owned), utf8_(localeIsUtf8()) {
  // Before anything is changed: what a termination signal puts back.
  rememberTerminal(fd_);
}

PosixTerminal::~PosixTerminal() {
  // Echo back before the handler forgets the terminal, so that a signal in
  // between still finds it to put back.
  if (echoStopped_ && !inBackground(fd_)) {
    termios now{};
    if (tcgetattr(fd_, &now) == 0) {
      now.c_lflag |= ECHO;
      tcsetattr(fd_, TCSANOW, &now);
    }
  }
  forgetTerminal(fd_);
  if (owned_) ::close(fd_);
}

std::optional<ScreenSize> PosixTerminal::size() {
  winsize window{};
  if (ioctl(fd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
    return std::nullopt;
  }
  return ScreenSize{window.ws_col, window.ws_row};
}

std::optional<ScreenPosition> PosixTerminal::cursor() {
  // Changing the settings from a background job would stop the process.
  if (inBackground(fd_)) return std::nullopt;
  termios saved{};
  if (tcgetattr(fd_, &saved) != 0) return std::nullopt;
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &quiet) != 0) return std::nullopt;

  writeAll(fd_, cursorPositionQuery());
  ByteString reply;
  const std::uint64_t deadline = monotonicMilliseconds() + kCursorAnswerMilliseconds;
  while (reply.size() < kLongestReply && (reply.empty() || reply.back() != 'R')) {
    const std::uint64_t now = monotonicMilliseconds();
    if (now >= deadline) break;
    pollfd wanted{fd_, POLLIN, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char byte = 0;
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    reply += byte;
  }
  tcsetattr(fd_, TCSANOW, &saved);
  return parseCursorReport(reply);
}

TerminalDrawing& PosixTerminal::drawing(ScreenSize size) {
  drawing_.emplace(static_cast<VtChannel&>(*this), size, utf8_);
  return *drawing_;
}

void PosixTerminal::stopEcho() {
  if (echoStopped_ || inBackground(fd_)) return;
  termios quiet{};
  if (tcgetattr(fd_, &quiet) != 0 || (quiet.c_lflag & ECHO) == 0) return;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  if (tcsetattr(fd_, TCSANOW, &quiet) == 0) echoStopped_ = true;
}

// A terminal that went away: the run goes on without it.
void PosixTerminal::send(ByteView bytes) { writeAll(fd_, bytes); }

void PosixTerminal::keepForAbruptEnd(ByteView bytes) { keepAbruptEndBytes(fd_, bytes); }

void PosixTerminal::waitForKey() {
  const timespec pause{0, kKeyPauseNanoseconds};
  timespec left{};
  timespec asked = pause;
  while (nanosleep(&asked, &left) != 0 && errno == EINTR) asked = left;

  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  tcflush(STDIN_FILENO, TCIFLUSH);
  termios oneKey = saved;
  oneKey.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  oneKey.c_cc[VMIN] = 1;
  oneKey.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &oneKey) == 0) {
    char key = 0;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    // The rest of a key's sequence, and whatever was typed with it, is not
    // the shell's to read.
    tcflush(STDIN_FILENO, TCIFLUSH);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace greltix
