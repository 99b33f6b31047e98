// SPDX-License-Identifier: MIT
#pragma once
/// A terminal on a POSIX descriptor: its window size (TIOCGWINSZ), its
/// cursor (asked with the VT query, answered within about 150 ms or not at
/// all), a VT drawing on it (UTF-8 when the locale's character set is), and
/// the key prompt's wait on standard input. What the drawing keeps for an
/// abrupt end goes to the termination signal handler. Terminal settings
/// changed for a question or a key are always put back; so is echo, once
/// stopped, when the terminal is let go.

#include <optional>

#include "platform/ConsoleHost.h"
#include "platform/VtDrawing.h"

namespace greltix {

class PosixTerminal final : public TerminalDevice, private VtChannel {
 public:
  /// `owned`: the descriptor is closed with the terminal.
  PosixTerminal(int fd, bool owned);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  std::optional<ScreenSize> size() override;
  std::optional<ScreenPosition> cursor() override;
  TerminalDrawing& drawing(ScreenSize size) override;
  void waitForKey() override;

  /// Keys typed while the run draws are not echoed over the screen: ECHO
  /// goes off, every other setting stays. Echo comes back when the terminal
  /// is let go. Nothing happens from a background job or on a descriptor
  /// that is not a terminal.
  void stopEcho();

 private:
  void send(ByteView bytes) override;
  void keepForAbruptEnd(ByteView bytes) override;

  int fd_;
  bool owned_;
  bool utf8_;
  bool echoStopped_ = false;
  std::optional<VtDrawing> drawing_;
};

/// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool localeIsUtf8();

}  // namespace greltix
