#pragma once
// A level file and a patch library in memory, opened as files 1, 2 and 3,
// with a redirected console that captures what a patch prints.

#include <functional>
#include <optional>

#include "library/FileNumbers.h"
#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "platform/Failure.h"
#include "support/MemoryHostFiles.h"
#include "support/RedirectedConsoleHost.h"

namespace greltix::test {

inline constexpr ByteView kLevelPath = "C:\\LEVEL.PHD";
inline constexpr ByteView kLibraryPath = "C:\\USER.MOD";

struct PatchFixture {
  MemoryHostFiles host;
  RedirectedConsoleHost consoleHost;
  std::optional<BinaryFile> files;
  std::optional<Console> console;

  /// Opens the level and library as a run does; with Caching::Off every read
  /// the code asks for reaches the host, where a test can see it.
  void open(ByteView level, ByteView library, BinaryFile::Caching caching = BinaryFile::Caching::On) {
    host.files[ByteString(kLevelPath)] = ByteString(level);
    host.files[ByteString(kLibraryPath)] = ByteString(library);
    files.emplace(host, caching);
    console.emplace(consoleHost);
    files->openFile("LEVEL.PHD", file::kLevel);
    files->openFile("USER.MOD", file::kOrgLibrary);
    files->openFile("USER.MOD", file::kModLibrary);
    host.reads.clear();
  }

  /// Runs a step; returns the failure code it ended the run with, or nullopt.
  std::optional<std::uint16_t> run(const std::function<void()>& step) {
    try {
      step();
    } catch (const RunEnd& end) {
      console->flush();
      return end.failureCode;
    }
    console->flush();
    return std::nullopt;
  }

  const ByteString& output() const { return consoleHost.output; }
  const ByteString& level() const { return host.files.at(ByteString(kLevelPath)); }
};

}  // namespace greltix::test
