// SPDX-License-Identifier: MIT
#include "platform/posix/PosixConsoleHost.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>

namespace greltix::test {
namespace {

std::uint64_t exactMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

// The console keeps its 100 ms pace only if the host's clock is no further
// behind the exact one than the lag it tells. A timer tick taken very late
// (a loaded virtual machine) may exceed it now and then; nearly every
// reading must be within it.
TEST(PosixConsoleHostTest, TheClockIsNoFurtherBehindThanItsLag) {
  PosixConsoleHost host;
  EXPECT_LE(host.clockLag(), 20u) << "the console would draw far more often";
  long readings = 0;
  long beyond = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < end) {
    const std::uint64_t exact = exactMilliseconds();
    const std::uint64_t told = host.milliseconds();
    ++readings;
    if (exact > told + host.clockLag()) ++beyond;
  }
  EXPECT_LE(beyond, readings / 1000) << beyond << " of " << readings << " readings";
}

}  // namespace
}  // namespace greltix::test
