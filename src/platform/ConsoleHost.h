// SPDX-License-Identifier: MIT
#pragma once
// What the console needs from the host: the standard streams, the terminal
// to draw on, and a clock to pace the drawing.

#include <cstdint>
#include <optional>

#include "platform/Bytes.h"
#include "platform/TerminalDrawing.h"

namespace greltix {

/// A terminal window: what it tells about itself, how it is drawn on, and
/// the key prompt's wait.
class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;
  /// The window size; nullopt when the terminal does not tell.
  virtual std::optional<ScreenSize> size() = 0;
  /// Where the terminal's cursor stands; nullopt when it does not answer.
  virtual std::optional<ScreenPosition> cursor() = 0;
  /// The drawing on this terminal for a screen of `size`, the size the run
  /// settled on. Asked for once; it lives as long as the terminal.
  virtual TerminalDrawing& drawing(ScreenSize size) = 0;
  /// The key prompt's wait: a short pause, keys typed so far discarded, one
  /// key read without echo, whatever else was typed by then discarded too,
  /// the settings put back.
  virtual void waitForKey() = 0;
};

class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  virtual bool standardOutputIsTerminal() const = 0;
  virtual bool standardInputIsTerminal() const = 0;
  /// Writes to standard output as they are; a refused write (a closed pipe) is ignored.
  virtual void writeStandardOutput(ByteView bytes) = 0;
  /// Standard output's terminal in screen mode; the controlling terminal, if
  /// any, when standard output is redirected; null otherwise.
  virtual TerminalDevice* terminal() = 0;
  /// A monotonic clock.
  virtual std::uint64_t milliseconds() = 0;
  /// Whether standard output is thrown away whole, as a run on a copy, whose
  /// outcomes alone are wanted, throws it away: the console then spares
  /// itself the number fields' bytes, thousands of them a scan, where it is
  /// redirected. Everything else it does is as for any redirected output.
  virtual bool discardsOutput() const { return false; }
  /// How far behind the true time milliseconds() may be, for a clock that
  /// moves in ticks; the console draws that much sooner to keep its pace.
  virtual std::uint64_t clockLag() const { return 0; }
};

}  // namespace greltix
