// SPDX-License-Identifier: MIT
// runSideBySide: results in the order of the jobs, whichever thread ran
// each and however long it took; each job run once; no more threads than
// asked, than cores or than jobs, and none but the caller's for one; a job
// that throws leaves its exception in its slot and the others run on.

#include "authoring/game/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace greltix::test {
namespace {

using authoring::runSideBySide;
using authoring::sideBySideThreads;

// The threads that ran the jobs, gathered under a lock (the one shared thing of the test's jobs).
class ThreadsSeen {
 public:
  void note() {
    const std::lock_guard lock(mutex_);
    ids_.insert(std::this_thread::get_id());
  }
  std::set<std::thread::id> ids() const {
    const std::lock_guard lock(mutex_);
    return ids_;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::thread::id> ids_;
};

TEST(SideBySideTest, ResultsComeInTheOrderOfTheJobsWhateverTheirLength) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  struct Case {
    std::size_t jobs;
    unsigned requested;
  };
  for (const Case& c : {Case{12, 0}, Case{12, 4}, Case{12, 1}, Case{3, 16}, Case{1, 0}, Case{0, 4}}) {
    SCOPED_TRACE(std::to_string(c.jobs) + " jobs, --jobs " + std::to_string(c.requested));
    std::vector<std::atomic<int>> runs(c.jobs);
    ThreadsSeen threads;
    // The first jobs take longest, so that under threads the later ones end first.
    const auto job = [&](std::size_t i) {
      threads.note();
      ++runs[i];
      std::this_thread::sleep_for(std::chrono::milliseconds(2 * (c.jobs - i)));
      return std::string("level ") + std::to_string(i);
    };
    const auto outcomes = runSideBySide(c.jobs, job, c.requested);
    ASSERT_EQ(outcomes.size(), c.jobs);
    for (std::size_t i = 0; i < c.jobs; ++i) {
      EXPECT_FALSE(outcomes[i].failed());
      EXPECT_EQ(outcomes[i].value(), "level " + std::to_string(i));
      EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    }
    const std::size_t used = threads.ids().size();
    EXPECT_LE(used, std::max<std::size_t>(1, c.jobs));
    EXPECT_LE(used, cores);
    if (c.requested != 0) {
      EXPECT_LE(used, c.requested);
    }
    EXPECT_EQ(sideBySideThreads(c.jobs, c.requested),
              std::max(1u, std::min({static_cast<unsigned>(c.jobs), cores, c.requested == 0 ? cores : c.requested})));
  }
}

TEST(SideBySideTest, OneJobAtATimeRunsOnTheCallersThread) {
  ThreadsSeen threads;
  const auto outcomes = runSideBySide(
      5,
      [&](std::size_t i) {
        threads.note();
        return i * 10;
      },
      1);
  EXPECT_EQ(threads.ids(), (std::set<std::thread::id>{std::this_thread::get_id()}));
  for (std::size_t i = 0; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i].value(), i * 10);
}

TEST(SideBySideTest, JobsRunAtTheSameTimeWhereThereAreCores) {
  if (sideBySideThreads(2, 2) < 2) GTEST_SKIP() << "one core: the jobs run one by one";
  // Each of the first two jobs waits for the other to start: they meet only
  // when two threads run them at once (given up after a while, so a fault fails).
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  const auto outcomes = runSideBySide(
      2,
      [&](std::size_t) {
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return started == 2; });
      },
      2);
  EXPECT_TRUE(outcomes[0].value());
  EXPECT_TRUE(outcomes[1].value());
}

TEST(SideBySideTest, AJobThatThrowsLeavesItsExceptionInItsSlot) {
  for (const unsigned requested : {1u, 4u}) {
    SCOPED_TRACE("--jobs " + std::to_string(requested));
    const auto outcomes = runSideBySide(
        6,
        [](std::size_t i) {
          if (i == 2 || i == 5) throw std::runtime_error("level " + std::to_string(i) + " cannot be read");
          return static_cast<int>(i);
        },
        requested);
    ASSERT_EQ(outcomes.size(), 6u);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      if (i == 2 || i == 5) {
        ASSERT_TRUE(outcomes[i].failed());
        try {
          outcomes[i].value();
          ADD_FAILURE() << "value() of a failed job returned";
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(std::string(error.what()), "level " + std::to_string(i) + " cannot be read");
        }
      } else {
        EXPECT_FALSE(outcomes[i].failed());
        EXPECT_EQ(outcomes[i].failure(), nullptr);
        EXPECT_EQ(outcomes[i].value(), static_cast<int>(i));
      }
    }
  }
}

}  // namespace
}  // namespace greltix::test
