// SPDX-License-Identifier: MIT
#pragma once
// A level file and a patch library in memory, opened as files 1, 2 and 3 as
// a run opens them, with a console that captures what a patch prints.

#include <functional>
#include <optional>

#include "platform/Failure.h"
#include "run/MemoryRun.h"

namespace greltix::test {

struct PatchFixture {
  std::optional<MemoryRun> memory;

  /// Opens the level and library as a run does; with Caching::Off every read
  /// the code asks for reaches the host, where a test can see it.
  void open(ByteView level, ByteView library, BinaryFile::Caching caching = BinaryFile::Caching::On) {
    memory.emplace(level, library, caching);
    output_.clear();
  }

  BinaryFile& files() { return memory->files(); }
  Console& console() { return memory->console(); }
  MemoryHostFiles& host() { return memory->host(); }

  /// Runs a step; returns the failure code it ended the run with, or nullopt.
  std::optional<std::uint16_t> run(const std::function<void()>& step) {
    const std::optional<RunEnd> end = endRaisedBy(step);
    output_ += memory->takeOutput();
    if (!end) return std::nullopt;
    return end->failureCode;
  }

  const ByteString& output() const { return output_; }
  const ByteString& level() const { return memory->level(); }

 private:
  ByteString output_;
};

}  // namespace greltix::test
