// SPDX-License-Identifier: MIT
#include "platform/ScreenModel.h"

#include <algorithm>
#include <cstddef>

#include "platform/Failure.h"
#include "platform/FitRule.h"
#include "platform/NumberField.h"

namespace greltix {

namespace {

// Two rows at least, so that there is a text area above row H; the upper
// bounds keep a nonsense answer from costing gigabytes.
constexpr int kMinRows = 2;
constexpr int kMaxRows = 1000;
constexpr int kMaxColumns = 1000;

bool usable(const ScreenSize& size) {
  return size.rows >= kMinRows && size.rows <= kMaxRows && size.columns >= 1 && size.columns <= kMaxColumns;
}

}  // namespace

// A size that is missing or out of bounds gives way to the default, and an unknown cursor is taken
// to be at the start of the last row. With 25 rows, a cursor on row 25 becomes row 24 with a
// scroll pending, because text stays above the last row.
ScreenModel ScreenModel::atStart(std::optional<ScreenSize> told, std::optional<ScreenPosition> cursor) {
  const ScreenSize size = (told && usable(*told)) ? *told : kDefaultSize;
  ScreenPosition start = cursor.value_or(ScreenPosition{size.rows, 1});
  start.row = std::clamp(start.row, 1, size.rows);
  start.column = std::clamp(start.column, 1, size.columns);
  const bool onLastRow = start.row == size.rows;
  if (onLastRow) start.row = size.rows - 1;
  ScreenModel model(size, start);
  // Only noted here; the cells do not move until scrollForStart.
  model.startScrollPending_ = onLastRow;
  return model;
}

ScreenModel::ScreenModel(ScreenSize size, ScreenPosition cursor)
    : size_{std::max(size.columns, 1), std::max(size.rows, kMinRows)},
      cursor_(cursor),
      cells_(static_cast<std::size_t>(size_.rows) * static_cast<std::size_t>(size_.columns)) {}

void ScreenModel::scrollForStart() {
  // The cursor stays: atStart has already moved it up by the row that scrolls.
  startScrollPending_ = false;
  scrollTextArea();
}

void ScreenModel::printText(ByteView text) {
  // At column 1 a new line would gain nothing, so a text wider than the screen starts there and
  // wraps character by character.
  if (!textFits(text.size(), cursor_.column, size_.columns) && cursor_.column != 1) endLine();
  for (const char byte : text) putCharacter(byte);
}

void ScreenModel::printLine(ByteView text) {
  printText(text);
  endLine();
}

void ScreenModel::printNumberField(std::int32_t value) {
  const NumberFieldText field(value);
  for (const char byte : field.view()) putCharacter(byte);
  endLine();
}

void ScreenModel::putCharacter(char byte) {
  // The wrap waits for the next character: one put in the last column leaves the cursor just past
  // it, and a line end that follows then moves down one row, not two.
  if (rowFull()) endLine();
  at(cursor_.row, cursor_.column) = ScreenCell{byte, true};
  ++cursor_.column;
}

void ScreenModel::endLine() {
  // With 25 rows, a line end on row 24 scrolls and stays on row 24, and one on row 25 also goes to
  // row 24; higher up the cursor just moves down.
  if (cursor_.row >= size_.rows - 1) {
    scrollTextArea();
    cursor_ = ScreenPosition{size_.rows - 1, 1};
  } else {
    cursor_ = ScreenPosition{cursor_.row + 1, 1};
  }
}

int ScreenModel::cursorRow() const {
  // On a full row, gives the place where the next character would land, by the same rule as
  // endLine but without scrolling.
  if (!rowFull()) return cursor_.row;
  return cursor_.row >= size_.rows - 1 ? size_.rows - 1 : cursor_.row + 1;
}

int ScreenModel::cursorColumn() const { return rowFull() ? 1 : cursor_.column; }

void ScreenModel::failOutside(greltix::CallSite where) { raiseFailure(failure::kIllegalCall, where); }

void ScreenModel::clearScreen() {
  std::fill(cells_.begin(), cells_.end(), ScreenCell{' ', true});
  cursor_ = ScreenPosition{1, 1};
  ++clearCount_;
}

void ScreenModel::forgetCells(ScreenPosition cursor) {
  std::fill(cells_.begin(), cells_.end(), ScreenCell{});
  // One column past the last is allowed, as that is how a full row is kept.
  cursor_ = ScreenPosition{std::clamp(cursor.row, 1, size_.rows), std::clamp(cursor.column, 1, size_.columns + 1)};
  startScrollPending_ = false;
}

const ScreenCell& ScreenModel::cell(int row, int column) const {
  // Rows and columns count from 1 and the cells lie row by row: at 80 columns, row 2, column 3 is
  // index 82.
  return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_.columns) +
                static_cast<std::size_t>(column - 1)];
}

ScreenCell& ScreenModel::at(int row, int column) {
  return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_.columns) +
                static_cast<std::size_t>(column - 1)];
}

void ScreenModel::scrollTextArea() {
  const auto width = static_cast<std::ptrdiff_t>(size_.columns);
  const auto bottom = cells_.begin() + (size_.rows - 1) * width;  // row H begins here
  // Rows 2 to H-1 move up by one and row H stays. The target begins before the source, so a
  // forward move is right for the overlap; with two rows nothing moves and row 1 is just blanked.
  std::move(cells_.begin() + width, bottom, cells_.begin());
  std::fill(bottom - width, bottom, ScreenCell{' ', true});
  ++scrollCount_;
}

}  // namespace greltix
