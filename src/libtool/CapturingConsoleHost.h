#pragma once
/// A console host for running the program's patches inside the tool: its
/// standard output is redirected into memory and it has no terminal, so the
/// console prints exactly what the program prints to a file, and nothing
/// reaches the user's screen.

#include "platform/ConsoleHost.h"

namespace greltix::libtool {

class CapturingConsoleHost : public ConsoleHost {
 public:
  bool standardOutputIsTerminal() const override { return false; }
  bool standardInputIsTerminal() const override { return false; }
  void writeStandardOutput(ByteView bytes) override { captured_ += bytes; }
  TerminalDevice* terminal() override { return nullptr; }
  std::uint64_t milliseconds() override { return 0; }

  /// What was printed since the last call.
  ByteString take() {
    ByteString out;
    out.swap(captured_);
    return out;
  }

 private:
  ByteString captured_;
};

}  // namespace greltix::libtool
