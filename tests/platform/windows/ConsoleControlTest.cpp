// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/TerminationGuard.h"

namespace greltix::test {
namespace {

using namespace std::chrono_literals;

// Long enough for a thread that is not held to get through.
constexpr auto kSettle = 300ms;

TEST(ConsoleControl, AUserBreakChangesNothing) {
  // Were either not handled, the process would end here.
  EXPECT_TRUE(answerConsoleEvent(CTRL_C_EVENT));
  EXPECT_TRUE(answerConsoleEvent(CTRL_BREAK_EVENT));
}

// What the handler does before it ends the process, on a thread of its own.
class Ending {
 public:
  Ending()
      : thread_([this] {
          const GuardsHeldOff held;
          through_ = true;
        }) {}
  ~Ending() {
    if (thread_.joinable()) thread_.join();
  }
  bool through() {
    std::this_thread::sleep_for(kSettle);
    return through_;
  }

 private:
  std::atomic<bool> through_{false};
  std::thread thread_;
};

TEST(ConsoleControl, TheEndingWaitsUntilTheGuardGoes) {
  std::optional<TerminationGuard> guard;
  guard.emplace();
  Ending ending;
  EXPECT_FALSE(ending.through());
  guard.reset();
  EXPECT_TRUE(ending.through());
}

TEST(ConsoleControl, NestedGuardsHoldItUntilTheOuterOneGoes) {
  std::optional<TerminationGuard> outer;
  outer.emplace();
  std::optional<TerminationGuard> inner;
  inner.emplace();
  Ending ending;
  inner.reset();
  EXPECT_FALSE(ending.through());
  outer.reset();
  EXPECT_TRUE(ending.through());
}

TEST(ConsoleControl, AGuardGoneDuringAFailureHoldsTheEndingUntilReleased) {
  try {
    const TerminationGuard guard;
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  // Later work's guard must not take the kept lock a second time, nor let it go.
  { const TerminationGuard later; }
  Ending ending;
  EXPECT_FALSE(ending.through());
  TerminationGuard::releaseKept();
  EXPECT_TRUE(ending.through());
}

TEST(ConsoleControl, NoGuardStartsWhileTheEndingIsUnderWay) {
  std::atomic<bool> guarded{false};
  std::optional<GuardsHeldOff> held;
  held.emplace();
  std::thread work([&guarded] {
    const TerminationGuard guard;
    guarded = true;
  });
  std::this_thread::sleep_for(kSettle);
  EXPECT_FALSE(guarded);
  held.reset();
  work.join();
  EXPECT_TRUE(guarded);
}

}  // namespace
}  // namespace greltix::test
