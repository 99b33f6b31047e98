// SPDX-License-Identifier: MIT
#pragma once
// A console host for tests: standard output captured (bytes and number of
// writes), the terminal flags settable, an optional fake terminal, and a
// clock that only moves when the test moves it (and lags as it is told).

#include <string>
#include <vector>

#include "platform/ConsoleHost.h"
#include "support/FakeTerminal.h"

namespace greltix::test {

class FakeConsoleHost : public ConsoleHost {
 public:
  bool outputIsTerminal = false;
  bool inputIsTerminal = false;
  FakeTerminal* device = nullptr;
  std::uint64_t now = 0;
  std::uint64_t lag = 0;  ///< what clockLag() tells
  bool discards = false;  ///< what discardsOutput() tells
  int clockReads = 0;     ///< how often milliseconds() was asked

  ByteString output;
  int outputWrites = 0;
  std::vector<std::string> events;

  bool standardOutputIsTerminal() const override { return outputIsTerminal; }
  bool standardInputIsTerminal() const override { return inputIsTerminal; }
  void writeStandardOutput(ByteView bytes) override {
    output += bytes;
    ++outputWrites;
    events.push_back("output write");
  }
  TerminalDevice* terminal() override { return device; }
  std::uint64_t milliseconds() override {
    ++clockReads;
    return now;
  }
  std::uint64_t clockLag() const override { return lag; }
  bool discardsOutput() const override { return discards; }

  /// Standard output (and input) on the fake terminal.
  void useScreen(FakeTerminal& terminal) {
    outputIsTerminal = true;
    inputIsTerminal = true;
    device = &terminal;
    terminal.events = &events;
  }
  /// Standard output redirected, with the fake terminal as controlling terminal.
  void useRedirected(FakeTerminal& terminal) {
    outputIsTerminal = false;
    device = &terminal;
    terminal.events = &events;
  }
};

}  // namespace greltix::test
