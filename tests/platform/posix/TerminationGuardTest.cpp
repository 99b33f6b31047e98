// A termination request that comes while a guard lives is held until the
// last guard goes, then delivered once; one that the caller held off already
// stays held off. Each of the three signals, with a recording handler in
// place of the system's own.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <ostream>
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

INSTANTIATE_TEST_SUITE_P(Signals, TerminationGuardTest,
                         testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"},
                                         SignalCase{SIGQUIT, "SIGQUIT"}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace greltix
