#pragma once
/// A terminal on a POSIX descriptor: its window size (TIOCGWINSZ), its
/// cursor (asked with ESC[6n, answered within about 150 ms or not at all),
/// whether the locale's character set is UTF-8, and the key prompt's wait on
/// standard input. Terminal settings changed for a question or a key are
/// always put back; so is echo, once stopped, when the terminal is let go.

#include <optional>

#include "platform/ConsoleHost.h"

namespace greltix {

class PosixTerminal final : public TerminalDevice {
 public:
  /// `owned`: the descriptor is closed with the terminal.
  PosixTerminal(int fd, bool owned);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  std::optional<ScreenSize> size() override;
  std::optional<ScreenPosition> cursor() override;
  bool utf8() const override { return utf8_; }
  void write(ByteView bytes) override;
  void waitForKey() override;

  /// Keys typed while the run draws are not echoed over the screen: ECHO
  /// goes off, every other setting stays. Echo comes back when the terminal
  /// is let go. Nothing happens from a background job or on a descriptor
  /// that is not a terminal.
  void stopEcho();

 private:
  int fd_;
  bool owned_;
  bool utf8_;
  bool echoStopped_ = false;
};

/// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool localeIsUtf8();

/// Parses a cursor position report "ESC [ row ; column R"; bytes before the
/// ESC (keys typed ahead) are skipped. nullopt for anything else.
std::optional<ScreenPosition> parseCursorReport(ByteView reply);

}  // namespace greltix
