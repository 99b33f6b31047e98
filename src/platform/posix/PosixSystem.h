// SPDX-License-Identifier: MIT
#pragma once
/// The small system services that several parts of the POSIX host use. All
/// of them may be called from a signal handler.

#include <cstdint>

#include "platform/Bytes.h"

namespace greltix {

/// CLOCK_MONOTONIC in milliseconds.
std::uint64_t monotonicMilliseconds();

/// Writes all of `bytes` to `fd`, going on after an interruption; gives up
/// at a refused write (a closed pipe, a full disk, a terminal gone).
void writeAll(int fd, ByteView bytes);

/// Whether `fd` is the controlling terminal and another process group is in
/// its foreground (changing its settings would stop this process).
bool inBackground(int fd);

}  // namespace greltix
