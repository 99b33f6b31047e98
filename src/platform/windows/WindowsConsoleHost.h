// SPDX-License-Identifier: MIT
#pragma once
/// The console host of a Windows process. A standard handle is the console
/// when it is a character device that answers GetConsoleMode; a file, a pipe
/// or the NUL device is redirected. The terminal to draw on is standard
/// output when it is the console, else the console of the process
/// ("CONOUT$") when there is one. It is drawn with VT sequences when it
/// carries them out itself, with the console API otherwise. Redirected
/// output is written with WriteFile, byte for byte. The clock is
/// GetTickCount64, which moves in ticks of the system timer (about 16 ms
/// unless a program asks for finer ones).

#include <memory>

#include "platform/ConsoleHost.h"
#include "platform/windows/Win32.h"

namespace greltix {

class WindowsConsoleHost final : public ConsoleHost {
 public:
  WindowsConsoleHost();

  bool standardOutputIsTerminal() const override { return outputIsConsole_; }
  bool standardInputIsTerminal() const override { return inputIsConsole_; }
  void writeStandardOutput(ByteView bytes) override;
  TerminalDevice* terminal() override;
  std::uint64_t milliseconds() override;
  std::uint64_t clockLag() const override { return 16; }

 private:
  HANDLE output_;
  bool outputIsConsole_;
  bool inputIsConsole_;
  bool terminalLookedFor_ = false;
  std::unique_ptr<TerminalDevice> terminal_;
};

/// Whether a handle is a console (input or screen buffer).
bool isConsole(HANDLE handle);

/// The terminal on a console screen buffer: VT when the console takes
/// virtual-terminal processing and carries the sequences out, the console
/// API otherwise; null (and the handle closed when `owned`) when the handle
/// is no console.
std::unique_ptr<TerminalDevice> openConsoleTerminal(HANDLE console, bool owned);

}  // namespace greltix
