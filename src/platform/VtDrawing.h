// SPDX-License-Identifier: MIT
#pragma once
/// The drawing on a terminal that carries out VT/ANSI control sequences (a
/// POSIX terminal, a Windows console with virtual-terminal processing): the
/// one place that writes them. Cursor moves are sent only when the
/// terminal's cursor is not already there; glyphs go as UTF-8, or as ASCII
/// with "?" for every byte outside 0x20-0x7E. A scroll sets the scroll
/// region for itself alone and resets it (which homes the cursor); a region
/// of one row, which terminals refuse, is blanked instead. The bytes wait
/// until flush and then go to the channel in one piece.
///
/// Also here: the question that makes a terminal tell where its cursor
/// stands, and the reading of its answer.

#include <optional>

#include "platform/Bytes.h"
#include "platform/TerminalDrawing.h"

namespace greltix {

/// Where the bytes of a VT drawing go.
class VtChannel {
 public:
  virtual ~VtChannel() = default;
  virtual void send(ByteView bytes) = 0;
  /// The bytes to send should the process be ended from outside (empty:
  /// none); each call replaces the last.
  virtual void keepForAbruptEnd(ByteView bytes) = 0;
};

class VtDrawing final : public TerminalDrawing {
 public:
  /// A window of `size` whose cursor position is not known yet.
  VtDrawing(VtChannel& channel, ScreenSize size, bool utf8);

  void put(ScreenPosition at, ByteView cells) override;
  void scrollUp(int top, int bottom, int count) override;
  void blank(int top, int bottom) override;
  void placeCursor(ScreenPosition at) override;
  void showCursor(bool shown) override;
  void handOver(const HandOver& end) override;
  void keepForAbruptEnd(const HandOver& end) override;
  void flush() override;

 private:
  void moveTo(ScreenPosition at);
  /// The sequences of a hand-over; `out` gets them.
  void appendHandOver(const HandOver& end, ByteString& out) const;

  VtChannel& channel_;
  ScreenSize size_;
  bool utf8_;
  ByteString pending_;
  // Where the terminal's cursor stands, when known. After glyphs up to the
  // last column it stands one column further, where no move ever goes: the
  // terminal holds the wrap back there, so the next move is always sent.
  std::optional<ScreenPosition> cursor_;
};

/// What asks a VT terminal for its cursor position.
ByteView cursorPositionQuery();

/// Reads the answer "ESC [ row ; column R"; bytes before the ESC (keys typed
/// ahead) are skipped. nullopt for anything else.
std::optional<ScreenPosition> parseCursorReport(ByteView reply);

}  // namespace greltix
