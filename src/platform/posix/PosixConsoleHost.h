// SPDX-License-Identifier: MIT
#pragma once
/// The console host of a POSIX process: standard input and output are
/// terminals when isatty says so; the terminal to draw on is standard output
/// when it is one, else the controlling terminal (/dev/tty) when the process
/// has one and is in its foreground; the clock is the coarse monotonic clock
/// where it ticks at least every few milliseconds (it costs a fraction of the
/// exact one, and a scan reads it for every pass), CLOCK_MONOTONIC elsewhere.
/// In screen mode the terminal does not echo keys while the host lives.

#include <time.h>

#include <cstdint>
#include <memory>

#include "platform/ConsoleHost.h"
#include "platform/posix/PosixTerminal.h"

namespace greltix {

class PosixConsoleHost final : public ConsoleHost {
 public:
  PosixConsoleHost();

  bool standardOutputIsTerminal() const override { return outputIsTerminal_; }
  bool standardInputIsTerminal() const override { return inputIsTerminal_; }
  void writeStandardOutput(ByteView bytes) override;
  TerminalDevice* terminal() override;
  std::uint64_t milliseconds() override;
  std::uint64_t clockLag() const override { return clockLag_; }

 private:
  clockid_t clock_ = CLOCK_MONOTONIC;
  std::uint64_t clockLag_ = 0;
  bool outputIsTerminal_;
  bool inputIsTerminal_;
  bool terminalLookedFor_ = false;
  std::unique_ptr<PosixTerminal> terminal_;
};

}  // namespace greltix
