// SPDX-License-Identifier: MIT
#pragma once
/// The text screen as the run sees it: W x H cells and a cursor. Rows 1 to
/// H - 1 form the text area, which scrolls when a line is ended on its
/// bottom row; row H never scrolls. The cursor column W + 1 means the row
/// is full: the next character goes to the next row first. A cell that the
/// run has not written, cleared or scrolled in is unknown: it holds whatever
/// the terminal showed before, and nothing may draw over it.
///
/// The model counts its scrolls and clears so that a terminal can be brought
/// up to date from it with the terminal's own scrolling.

#include <cstdint>
#include <optional>
#include <vector>
#include "platform/Location.h"

#include "platform/Bytes.h"
#include "platform/TerminalDrawing.h"

namespace greltix {

struct ScreenCell {
  char byte = ' ';
  bool known = false;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

class ScreenModel {
 public:
  /// The fallback when the terminal does not tell its size.
  static constexpr ScreenSize kDefaultSize{80, 25};

  /// The state at the start of a run: the size the terminal tells (80 x 25
  /// when it does not, or tells one too small or too large to use), the
  /// cursor where the terminal's stands (row H, column 1 when it does not
  /// answer). A cursor on row H is moved to row H - 1, and the text area is
  /// scrolled once by the first operation (see settleStart).
  static ScreenModel atStart(std::optional<ScreenSize> told, std::optional<ScreenPosition> cursor);

  /// A screen of at least one column and two rows; every cell unknown.
  ScreenModel(ScreenSize size, ScreenPosition cursor);

  int columns() const { return size_.columns; }
  int rows() const { return size_.rows; }

  /// Does the text area scroll that a start on row H left pending. Every
  /// console operation calls it first; it acts once at most.
  void settleStart() {
    if (startScrollPending_) scrollForStart();
  }
  bool startScrollPending() const { return startScrollPending_; }

  /// Prints by the fit rule; the line is not ended.
  void printText(ByteView text);
  /// printText, then endLine.
  void printLine(ByteView text);
  /// The number field at the cursor, without the fit rule, then endLine.
  void printNumberField(std::int32_t value);
  /// The character rule: a full row is ended first.
  void putCharacter(char byte);
  /// Column 1 of the next row, or a scroll of the text area and column 1 of
  /// row H - 1 when the cursor is on row H - 1 or H.
  void endLine();

  /// Where the next character goes (a full row reports the row and column
  /// that endLine would give, without moving or scrolling anything).
  int cursorRow() const;
  int cursorColumn() const;
  /// The cursor as it stands, column W + 1 included.
  ScreenPosition cursor() const { return cursor_; }
  bool rowFull() const { return cursor_.column == size_.columns + 1; }

  /// Fails with 5, at `where`, outside rows 1..H or columns 1..W.
  void setCursor(int row, int column, greltix::CallSite where = greltix::CallSite::current()) {
    if (row < 1 || row > size_.rows || column < 1 || column > size_.columns) failOutside(where);
    cursor_ = ScreenPosition{row, column};
  }
  /// Every cell blank and known, cursor at row 1, column 1.
  void clearScreen();

  /// Forgets every cell (the terminal was written around the model) and
  /// puts the cursor where that writing left the terminal's (column W + 1:
  /// the row is full). Drops a pending start scroll.
  void forgetCells(ScreenPosition cursor);

  const ScreenCell& cell(int row, int column) const;

  /// Text area scrolls since the start.
  std::uint64_t scrollCount() const { return scrollCount_; }
  /// Clears since the start.
  std::uint64_t clearCount() const { return clearCount_; }

 private:
  ScreenCell& at(int row, int column);
  void scrollTextArea();
  void scrollForStart();
  [[noreturn]] static void failOutside(greltix::CallSite where);

  ScreenSize size_;
  ScreenPosition cursor_;
  std::vector<ScreenCell> cells_;
  bool startScrollPending_ = false;
  std::uint64_t scrollCount_ = 0;
  std::uint64_t clearCount_ = 0;
};

}  // namespace greltix
