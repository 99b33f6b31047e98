// SPDX-License-Identifier: MIT
// The texture and colour scans on a level file in a temporary directory,
// through the real file host and a redirected console that discards output.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "library/FileNumbers.h"
#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"
#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "platform/posix/PosixHostFiles.h"
#include "support/LibraryBytes.h"

namespace greltix {
namespace {

class DiscardingConsoleHost : public ConsoleHost {
 public:
  bool standardOutputIsTerminal() const override { return false; }
  bool standardInputIsTerminal() const override { return false; }
  void writeStandardOutput(ByteView) override {}
  TerminalDevice* terminal() override { return nullptr; }
  std::uint64_t milliseconds() override { return 0; }
};

/// A temporary directory holding LEVEL.PHD and USER.MOD, made current while it lives.
class Files {
 public:
  Files(const ByteString& level, const ByteString& library) {
    char pattern[] = "/tmp/greltix-bench.XXXXXX";
    dir_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("LEVEL.PHD", std::ios::binary) << level;
    std::ofstream("USER.MOD", std::ios::binary) << library;
  }
  ~Files() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

ByteString noiseLevel(std::size_t bytes) {
  std::mt19937 random(7);
  ByteString level(bytes, '\0');
  for (char& c : level) c = static_cast<char>(random() & 0xFF);
  return level;
}

template <typename Apply>
void runPatch(benchmark::State& state, const ByteString& level, const ByteString& library, Apply apply) {
  Files files(level, library);
  PosixHostFiles host;
  DiscardingConsoleHost consoleHost;
  for (auto _ : state) {
    BinaryFile binary(host);
    Console console(consoleHost);
    binary.openFile("LEVEL.PHD", file::kLevel);
    binary.openFile("USER.MOD", file::kOrgLibrary);
    binary.openFile("USER.MOD", file::kModLibrary);
    apply(binary, console);
    binary.closeAll();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(level.size()));
}

// A block that occurs nowhere: the scan runs over the whole level.
void textureScanWholeLevel(benchmark::State& state) {
  const ByteString level = noiseLevel(static_cast<std::size_t>(state.range(0)) << 20);
  const std::vector<ByteString> rows(16, ByteString(32, '\x01'));
  const ByteString library = test::textureEntry("D1.org", rows) + test::textureEntry("D1.mod", rows);
  runPatch(state, level, library, [](BinaryFile& f, Console& c) { applyTexturePatch("D1", f, c); });
}
BENCHMARK(textureScanWholeLevel)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// A uniform level: the first row of the block matches at every column and
// the block's last row never does, so every candidate is rejected.
void textureScanRejectingEveryCandidate(benchmark::State& state) {
  const ByteString level(static_cast<std::size_t>(state.range(0)) << 10, '\0');
  std::vector<ByteString> rows(4, ByteString(32, '\0'));
  rows.back() = ByteString(32, '\x01');
  const ByteString library = test::textureEntry("D1.org", rows) + test::textureEntry("D1.mod", rows);
  runPatch(state, level, library, [](BinaryFile& f, Console& c) { applyTexturePatch("D1", f, c); });
  state.counters["candidates"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(level.size() / 256) * (256 - 32 + 1),
      benchmark::Counter::kIsRate);
}
BENCHMARK(textureScanRejectingEveryCandidate)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// Colour bytes that occur nowhere: every window of the level is searched.
void colourScanWholeLevel(benchmark::State& state) {
  const ByteString level = noiseLevel(static_cast<std::size_t>(state.range(0)) << 20);
  const ByteString library =
      test::colourEntry("color1.org", ByteString(48, '\x01')) + test::colourEntry("color1.mod", ByteString(48, '\x02'));
  runPatch(state, level, library, [](BinaryFile& f, Console& c) { applyColourPatch("color1", f, c); });
}
BENCHMARK(colourScanWholeLevel)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace greltix
