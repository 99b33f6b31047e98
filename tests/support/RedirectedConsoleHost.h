#pragma once
// A console host whose standard output is redirected to a byte string and
// that has no terminal: the screen operations act on the model alone.

#include "platform/ConsoleHost.h"

namespace greltix::test {

class RedirectedConsoleHost : public ConsoleHost {
 public:
  ByteString output;

  bool standardOutputIsTerminal() const override { return false; }
  bool standardInputIsTerminal() const override { return false; }
  void writeStandardOutput(ByteView bytes) override { output += bytes; }
  TerminalDevice* terminal() override { return nullptr; }
  std::uint64_t milliseconds() override { return 0; }
};

}  // namespace greltix::test
