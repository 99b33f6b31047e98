// SPDX-License-Identifier: MIT
// A termination request that comes while a guard lives is held until the
// last guard goes, then delivered once; one that the caller held off already
// stays held off. A guard that goes because a failure unwinds the work
// keeps it held until releaseKept(). Each of the three signals, with a
// recording handler in place of the system's own.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/TerminationGuard.h"

namespace greltix {
namespace {

volatile sig_atomic_t deliveries = 0;

extern "C" void countDelivery(int) { deliveries = deliveries + 1; }

struct SignalCase {
  int signal;
  const char* name;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class TerminationGuardTest : public testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    deliveries = 0;
    struct sigaction recording {};
    recording.sa_handler = countDelivery;
    sigemptyset(&recording.sa_mask);
    ASSERT_EQ(sigaction(signal(), &recording, &previousAction_), 0);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &previousMask_), 0);
  }
  void TearDown() override {
    TerminationGuard::releaseKept();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    sigaction(signal(), &previousAction_, nullptr);
  }
  int signal() const { return GetParam().signal; }
  bool heldOff() const {
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, nullptr, &now);
    return sigismember(&now, signal()) == 1;
  }

 private:
  struct sigaction previousAction_ {};
  sigset_t previousMask_{};
};

TEST_P(TerminationGuardTest, HoldsARequestUntilTheGuardGoes) {
  {
    const TerminationGuard guard;
    ASSERT_EQ(raise(signal()), 0);
    EXPECT_EQ(deliveries, 0);
  }
  EXPECT_EQ(deliveries, 1);
  EXPECT_FALSE(heldOff());
}

TEST_P(TerminationGuardTest, NestedGuardsHoldItUntilTheOuterOneGoes) {
  {
    const TerminationGuard outer;
    {
      const TerminationGuard inner;
      ASSERT_EQ(raise(signal()), 0);
    }
    EXPECT_EQ(deliveries, 0);
    EXPECT_TRUE(heldOff());
  }
  EXPECT_EQ(deliveries, 1);
}

TEST_P(TerminationGuardTest, WhatTheCallerHeldOffStaysHeldOff) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal());
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &only, nullptr), 0);
  { const TerminationGuard guard; }
  EXPECT_TRUE(heldOff());
  ASSERT_EQ(raise(signal()), 0);
  EXPECT_EQ(deliveries, 0);
  ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &only, nullptr), 0);
  EXPECT_EQ(deliveries, 1);
}

struct Failed : std::runtime_error {
  Failed() : std::runtime_error("failed") {}
};

TEST_P(TerminationGuardTest, AGuardGoneDuringAFailureKeepsTheRequestUntilReleased) {
  try {
    const TerminationGuard outer;
    const TerminationGuard inner;
    ASSERT_EQ(raise(signal()), 0);
    throw Failed();
  } catch (const Failed&) {
  }
  EXPECT_EQ(deliveries, 0);
  EXPECT_TRUE(heldOff());
  // A guard of later work neither takes the kept request for its own nor lets it through.
  { const TerminationGuard later; }
  EXPECT_EQ(deliveries, 0);
  TerminationGuard::releaseKept();
  EXPECT_EQ(deliveries, 1);
  EXPECT_FALSE(heldOff());
  TerminationGuard::releaseKept();
  EXPECT_FALSE(heldOff());
}

TEST_P(TerminationGuardTest, ReleasingLeavesWhatTheCallerHeldOffHeldOff) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal());
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &only, nullptr), 0);
  try {
    const TerminationGuard guard;
    throw Failed();
  } catch (const Failed&) {
  }
  TerminationGuard::releaseKept();
  EXPECT_TRUE(heldOff());
}

// Work guarded inside a destructor that runs while some failure unwinds is
// not itself cut short: its guard lets the request through as it goes.
struct GuardedCleanUp {
  int signal;
  int& deliveriesAfterGuard;
  ~GuardedCleanUp() {
    {
      const TerminationGuard guard;
      raise(signal);
    }
    deliveriesAfterGuard = deliveries;
  }
};

TEST_P(TerminationGuardTest, AGuardBegunDuringAFailureReleasesAsUsual) {
  int deliveriesAfterGuard = -1;
  try {
    const GuardedCleanUp cleanUp{signal(), deliveriesAfterGuard};
    throw Failed();
  } catch (const Failed&) {
  }
  EXPECT_EQ(deliveriesAfterGuard, 1);
  EXPECT_FALSE(heldOff());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationGuardTest,
                         testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"},
                                         SignalCase{SIGQUIT, "SIGQUIT"}),
                         [](const testing::TestParamInfo<SignalCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix
