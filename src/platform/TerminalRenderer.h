#pragma once
/// Brings a VT/ANSI terminal up to date with a ScreenModel. It keeps a
/// shadow of what the terminal shows and sends only the difference: the
/// text area scrolls done by the terminal itself (scroll region rows
/// 1..H - 1, then IND), the cells that differ, then the cursor. Row H is
/// never scrolled, and an unknown cell is never drawn. However many
/// times the model changed, one update costs what the net change costs.
///
/// Between two updates the terminal is in its ordinary state: scroll region
/// the whole window, cursor visible at the model's cursor.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Bytes.h"
#include "platform/ConsoleHost.h"
#include "platform/ScreenModel.h"

namespace greltix {

class TerminalRenderer {
 public:
  /// A terminal of `size` whose cells are all unknown; glyphs are sent as
  /// UTF-8 when `utf8`, else as ASCII with "?" for the rest.
  TerminalRenderer(ScreenSize size, bool utf8);

  /// Appends the bytes that make the terminal show the model.
  void update(const ScreenModel& model, ByteString& out);

  /// Appends an update, then the bytes of a direct write: from the model's
  /// cursor, over the whole window, CR and LF as they are, every other byte
  /// as its glyph. The terminal scrolls and wraps these by itself, so the
  /// shadow forgets every cell. Returns where the terminal's cursor ends
  /// (column W + 1: the row is full); the model is to forget its cells and
  /// take that cursor (ScreenModel::forgetCells).
  ScreenPosition writeDirect(const ScreenModel& model, ByteView bytes, ByteString& out);

  /// Appends an update, then leaves the terminal as found: scroll region
  /// reset, cursor visible at the model's cursor (a full row shows it at
  /// column 1 of the next row, as a DOS screen does).
  void finish(const ScreenModel& model, ByteString& out);

 private:
  ScreenCell& shadow(int row, int column);
  void scrollShadow(int count, ByteString& body);
  void drawDifferences(const ScreenModel& model, ByteString& body);
  ScreenPosition placeForHandOver(const ScreenModel& model, ByteString& out);
  ScreenPosition shownPosition(const ScreenModel& model) const;

  ScreenSize size_;
  bool utf8_;
  std::vector<ScreenCell> shadow_;
  std::uint64_t seenScrolls_ = 0;
  std::uint64_t seenClears_ = 0;
  // Where the terminal's cursor stands, when known exactly (not after a
  // write into the last column, which leaves a wrap pending).
  std::optional<ScreenPosition> terminalCursor_;
  // The model cursor that the terminal last showed.
  std::optional<ScreenPosition> shownCursor_;
};

}  // namespace greltix
