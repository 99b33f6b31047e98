// SPDX-License-Identifier: MIT
#pragma once
/// Brings a terminal up to date with a ScreenModel through a TerminalDrawing.
/// It keeps a shadow of what the terminal shows and draws only the
/// difference: the text area scrolls done by the terminal itself (rows 1 to
/// H - 1), the cells that differ, then the cursor. Row H is never scrolled,
/// and an unknown cell is never drawn. However many times the model changed,
/// one update costs what the net change costs, and is flushed once.
///
/// Between two updates the terminal is in its ordinary state, the cursor
/// visible at the model's cursor (a full row shows it at column 1 of the
/// next row, a full row H at its last column). An end from outside between
/// two updates leaves the cursor below the last line printed (see
/// TerminalDrawing::keepForAbruptEnd).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Bytes.h"
#include "platform/ScreenModel.h"
#include "platform/TerminalDrawing.h"

namespace greltix {

class TerminalRenderer {
 public:
  /// Draws on `drawing`, a window of `size` whose cells are all unknown.
  TerminalRenderer(ScreenSize size, TerminalDrawing& drawing);

  /// Makes the terminal show the model.
  void update(const ScreenModel& model);

  /// An update, then the bytes of a direct write as a terminal prints them:
  /// from the model's cursor, over the whole window, CR to column 1, LF one
  /// row down, every other byte as its glyph; a glyph after the last column
  /// goes to column 1 of the next row first, and going down from the bottom
  /// row scrolls the whole window. The shadow then forgets every cell.
  /// Returns where the text ends (column W + 1: the row is full); the model
  /// is to forget its cells and take that cursor (ScreenModel::forgetCells).
  ScreenPosition writeDirect(const ScreenModel& model, ByteView bytes);

  /// An update, then the terminal handed over in its ordinary state with
  /// the cursor at the model's (a full row: column 1 of the next row, the
  /// whole window scrolled for a full row H).
  void finish(const ScreenModel& model);

 private:
  /// Draws cells, scrolls and clears; whether anything was drawn (the
  /// cursor is then hidden).
  bool drawChanges(const ScreenModel& model);
  void hideCursor(bool& hidden);
  ScreenCell& shadow(int row, int column);
  void scrollShadow(int count);
  void drawDifferences(const ScreenModel& model, bool& hidden);
  /// Where the terminal shows a model cursor.
  ScreenPosition shownPosition(ScreenPosition cursor) const;
  /// Where the cursor goes for the next user: column 1 of the next row for
  /// a full row, or, when `endTheLine`, for any cursor past column 1.
  HandOver handOverAt(ScreenPosition cursor, bool endTheLine) const;
  /// The cursor shown at `cursor`, an abrupt end kept below it, the drawing flushed.
  void settle(ScreenPosition cursor, bool hidden);

  ScreenSize size_;
  TerminalDrawing& drawing_;
  std::vector<ScreenCell> shadow_;
  std::uint64_t seenScrolls_ = 0;
  std::uint64_t seenClears_ = 0;
  // The model cursor that the terminal last showed.
  std::optional<ScreenPosition> shownCursor_;
  std::optional<HandOver> keptEnd_;
};

}  // namespace greltix
