// SPDX-License-Identifier: MIT
#pragma once
/// A console host whose standard output goes into memory and that has no
/// terminal: the console prints exactly what the program prints to a file,
/// the screen operations act on the model alone, and nothing reaches the
/// user's screen. For runs inside the companion tool and for tests.

#include "platform/ConsoleHost.h"

namespace greltix {

class CapturedConsoleHost : public ConsoleHost {
 public:
  /// Everything written to standard output so far.
  ByteString output;

  bool standardOutputIsTerminal() const override { return false; }
  bool standardInputIsTerminal() const override { return false; }
  void writeStandardOutput(ByteView bytes) override { output += bytes; }
  TerminalDevice* terminal() override { return nullptr; }
  std::uint64_t milliseconds() override { return 0; }

  /// What was written since the last call.
  ByteString take() {
    ByteString taken;
    taken.swap(output);
    return taken;
  }
};

}  // namespace greltix
