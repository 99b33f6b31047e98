// SPDX-License-Identifier: MIT
#include "platform/posix/PosixSystem.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace greltix {

std::uint64_t monotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

void writeAll(int fd, ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool inBackground(int fd) {
  // Only the controlling terminal stops a background job; for any other
  // descriptor tcgetpgrp fails and nothing is in the way.
  const pid_t foreground = tcgetpgrp(fd);
  return foreground != -1 && foreground != getpgrp();
}

}  // namespace greltix
