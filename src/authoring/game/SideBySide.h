// SPDX-License-Identifier: MIT
#pragma once
/// Independent jobs (one a level) run side by side on a few threads, their
/// results handed back in the order of the jobs, so that whatever prints
/// them prints as if they had run one by one. The threads are at most the
/// jobs, the cores (std::thread::hardware_concurrency) and the number the
/// caller asks for (a command's --jobs; 0 asks for none in particular); the
/// calling thread is one of them, so one thread starts nothing. Each job
/// owns its memory: the jobs share the job function, which must change
/// nothing it shares, and write only their own result slot. A job that
/// throws leaves its exception in its slot, for the caller to rethrow or
/// report; the other jobs run on, and nothing is lost or ends the process.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace greltix::authoring {

/// How many threads run `jobs` jobs when the caller asks for `requested` (0: any).
inline unsigned sideBySideThreads(std::size_t jobs, unsigned requested) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  unsigned threads = requested == 0 ? cores : std::min(requested, cores);
  if (jobs < threads) threads = static_cast<unsigned>(jobs);
  return std::max(1u, threads);
}

/// A job's result, or the exception it ended with.
template <class Result>
class JobOutcome {
 public:
  bool failed() const { return failure_ != nullptr; }
  /// The exception the job threw; null when it returned.
  std::exception_ptr failure() const { return failure_; }
  /// The result; rethrows the job's exception when it threw one.
  Result& value() {
    if (failure_) std::rethrow_exception(failure_);
    return *value_;
  }
  const Result& value() const {
    if (failure_) std::rethrow_exception(failure_);
    return *value_;
  }

 private:
  template <class Job>
  friend auto runSideBySide(std::size_t jobs, const Job& job, unsigned requested)
      -> std::vector<JobOutcome<std::invoke_result_t<const Job&, std::size_t>>>;

  std::optional<Result> value_;
  std::exception_ptr failure_;
};

/// Runs job(0) ... job(jobs - 1) and returns their outcomes in that order.
template <class Job>
auto runSideBySide(std::size_t jobs, const Job& job, unsigned requested)
    -> std::vector<JobOutcome<std::invoke_result_t<const Job&, std::size_t>>> {
  using Result = std::invoke_result_t<const Job&, std::size_t>;
  std::vector<JobOutcome<Result>> outcomes(jobs);
  std::atomic<std::size_t> next{0};
  // Each index is taken once, so each slot has one writer; the joins below
  // make every slot's write seen by the caller.
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs;) {
      try {
        outcomes[i].value_.emplace(job(i));
      } catch (...) {
        outcomes[i].failure_ = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    const unsigned threads = sideBySideThreads(jobs, requested);
    for (unsigned t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // the system gives no more threads: those there share the jobs
      }
    }
    work();
  }
  return outcomes;
}

}  // namespace greltix::authoring
