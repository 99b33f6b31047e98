// SPDX-License-Identifier: MIT
#pragma once
/// A Windows console that carries out VT sequences itself (virtual-terminal
/// processing, with the wrap at the right edge deferred as on a VT
/// terminal), drawn with VtDrawing. Its UTF-8 is written as UTF-16 with
/// WriteConsoleW, whatever the console's code page. Nothing is kept for an
/// abrupt end: the ends from outside that Windows knows take the console
/// with them. The console mode it found is put back when it goes.

#include <optional>

#include "platform/ConsoleHost.h"
#include "platform/VtDrawing.h"
#include "platform/windows/Win32.h"

namespace greltix {

class WindowsTerminal final : public TerminalDevice, private VtChannel {
 public:
  /// The console mode flags it needs on top of the console's own.
  static constexpr DWORD kVirtualTerminalMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                                                ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

  /// `console` is already in kVirtualTerminalMode; `foundMode` is put back
  /// at the end; `owned`: the handle is closed then too.
  WindowsTerminal(HANDLE console, DWORD foundMode, bool owned);
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  std::optional<ScreenSize> size() override;
  std::optional<ScreenPosition> cursor() override;
  TerminalDrawing& drawing(ScreenSize size) override;
  void waitForKey() override;

 private:
  void send(ByteView bytes) override;
  void keepForAbruptEnd(ByteView) override {}

  HANDLE console_;
  DWORD foundMode_;
  bool owned_;
  std::optional<VtDrawing> drawing_;
};

/// Whether a console in kVirtualTerminalMode carries the sequences out in its
/// own screen buffer. Some consoles accept the mode and still take the
/// sequences for text (Wine's, which passes them on to its terminal besides);
/// drawing through them would garble the screen. Asked with a sequence that
/// changes nothing (showing the cursor), written at the start of the
/// cursor's row; cells and cursor are as before afterwards.
bool carriesOutSequences(HANDLE console);

}  // namespace greltix
