// SPDX-License-Identifier: MIT
#include <sys/random.h>

#include <cerrno>

#include "platform/RandomBytes.h"

namespace greltix {

// Collects bytes from getrandom until the count is reached, continuing after short or interrupted
// calls; another error discards what was gathered and gives nullopt.
std::optional<ByteString> randomBytes(std::size_t count) {
  ByteString bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::getrandom(bytes.data() + done, count - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace greltix
