#pragma once
/// A Windows console that carries out VT sequences itself (virtual-terminal
/// processing, with the wrap at the right edge deferred as on a VT
/// terminal). Glyphs arrive as UTF-8 and are written as UTF-16 with
/// WriteConsoleW, whatever the console's code page. The console mode it
/// found is put back when it goes.

#include "platform/ConsoleHost.h"
#include "platform/windows/Win32.h"

namespace greltix {

class WindowsTerminal final : public TerminalDevice {
 public:
  /// The console mode flags it needs on top of the console's own.
  static constexpr DWORD kVirtualTerminalMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                                                ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                                DISABLE_NEWLINE_AUTO_RETURN;

  /// `console` is already in kVirtualTerminalMode; `foundMode` is put back
  /// at the end; `owned`: the handle is closed then too.
  WindowsTerminal(HANDLE console, DWORD foundMode, bool owned);
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  std::optional<ScreenSize> size() override;
  std::optional<ScreenPosition> cursor() override;
  bool utf8() const override { return true; }
  void write(ByteView bytes) override;
  void waitForKey() override;

 private:
  HANDLE console_;
  DWORD foundMode_;
  bool owned_;
  // The start of a UTF-8 sequence that the next write finishes.
  ByteString unfinished_;
};

/// Whether a console in kVirtualTerminalMode carries the sequences out in its
/// own screen buffer. Some consoles accept the mode and still take the
/// sequences for text (Wine's, which passes them on to its terminal besides);
/// drawing through them would garble the screen. Asked with a sequence that
/// changes nothing, written at the start of the cursor's row; cells and
/// cursor are as before afterwards.
bool carriesOutSequences(HANDLE console);

/// The bytes at the end of `bytes` that begin a UTF-8 sequence without
/// finishing it (0 to 3 of them).
std::size_t unfinishedUtf8Tail(ByteView bytes);

}  // namespace greltix
