// SPDX-License-Identifier: MIT
#pragma once
/// A Windows console that does not carry out VT sequences: drawn with the
/// console API (ConsoleApiDrawing) on its screen buffer.

#include <optional>

#include "platform/ConsoleHost.h"
#include "platform/windows/ConsoleApiDrawing.h"
#include "platform/windows/Win32.h"

namespace greltix {

class ConsoleApiTerminal final : public TerminalDevice {
 public:
  /// `owned`: the handle is closed when the terminal goes.
  ConsoleApiTerminal(HANDLE console, bool owned);
  ~ConsoleApiTerminal() override;
  ConsoleApiTerminal(const ConsoleApiTerminal&) = delete;
  ConsoleApiTerminal& operator=(const ConsoleApiTerminal&) = delete;

  std::optional<ScreenSize> size() override;
  std::optional<ScreenPosition> cursor() override;
  TerminalDrawing& drawing(ScreenSize size) override;
  void waitForKey() override;

 private:
  HANDLE console_;
  bool owned_;
  Win32ScreenBuffer buffer_;
  std::optional<ConsoleApiDrawing> drawing_;
};

}  // namespace greltix
