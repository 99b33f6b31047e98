#pragma once
// What the console needs from the host: the standard streams, the terminal
// to draw on, and a clock to pace the drawing.

#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix {

struct ScreenSize {
  int columns = 80;
  int rows = 25;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct ScreenPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

/// A terminal that understands VT/ANSI control sequences.
class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;
  /// The window size; nullopt when the terminal does not tell.
  virtual std::optional<ScreenSize> size() = 0;
  /// Where the terminal's cursor stands; nullopt when it does not answer.
  virtual std::optional<ScreenPosition> cursor() = 0;
  /// Whether glyphs are sent as UTF-8 (otherwise ASCII only).
  virtual bool utf8() const = 0;
  /// Sends bytes as they are; the caller buffers.
  virtual void write(ByteView bytes) = 0;
  /// The key prompt's wait: a short pause, keys typed so far discarded, one
  /// key read without echo, the settings put back.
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
  /// How far behind the true time milliseconds() may be, for a clock that
  /// moves in ticks; the console draws that much sooner to keep its pace.
  virtual std::uint64_t clockLag() const { return 0; }
};

}  // namespace greltix
