// SPDX-License-Identifier: MIT
#include "platform/ScreenModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "platform/Failure.h"
#include "platform/NumberField.h"

namespace greltix {
namespace {

/// A cleared 80 x 25 screen, as after the start-up of a run.
ScreenModel clearedScreen(ScreenSize size = {80, 25}) {
  // The model starts with unknown cells, so the clear is what lets later checks compare untouched
  // cells with blanks instead of '?'.
  ScreenModel model(size, {1, 1});
  model.clearScreen();
  return model;
}

/// The bytes of `length` cells from a position, following the rows.
std::string cellsFrom(const ScreenModel& model, ScreenPosition at, int length) {
  // Unknown cells come out as '?', so an expected blank does not match a cell that was never
  // written. The caller keeps the run inside the grid, since only the right edge is handled here
  // and not the bottom.
  std::string text;
  for (int i = 0; i < length; ++i) {
    const ScreenCell& cell = model.cell(at.row, at.column);
    text += cell.known ? cell.byte : '?';
    // Columns count from 1 to W. On an 80-column screen the step after (5, 80) gives column 81,
    // which is replaced by (6, 1).
    if (++at.column > model.columns()) at = {at.row + 1, 1};
  }
  return text;
}

// The result has the full width of the row, so an expected text must be padded to W or compared
// through substr.
std::string rowText(const ScreenModel& model, int row) { return cellsFrom(model, {row, 1}, model.columns()); }

// Neighbouring bytes differ, so text shifted by a cell or cut at the wrong place fails the
// comparison. The letters repeat after 26: pattern(80) ends in 'b', because 79 % 26 is 1.
std::string pattern(std::size_t length, char first = 'a') {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(first + i % 26);
  return text;
}

// One text printed on row 5 of a cleared 80 x 25 screen. The length selects the pattern, and the
// last two fields hold the position the model reports, which differs from the stored one when the
// row is full.
struct FitCase {
  const char* what;
  int column;
  std::size_t length;
  ScreenPosition firstAt;  // where the first byte lands
  ScreenPosition cursor;   // as it stands afterwards, W + 1 = row full
  // For a full row the model stores (5, 81) but reports (6, 1), so both forms are checked.
  int cursorRow;
  int cursorColumn;
};

class FitRule : public testing::TestWithParam<FitCase> {};

TEST_P(FitRule, PlacesTheTextAndTheCursor) {
  const FitCase& c = GetParam();
  ScreenModel model = clearedScreen();
  model.setCursor(5, c.column);
  const std::string text = pattern(c.length);
  model.printText(text);
  EXPECT_EQ(cellsFrom(model, c.firstAt, static_cast<int>(c.length)), text);
  EXPECT_EQ(model.cursor(), c.cursor);
  EXPECT_EQ(model.cursorRow(), c.cursorRow);
  EXPECT_EQ(model.cursorColumn(), c.cursorColumn);
  // A text moved to the next row leaves the rest of its row alone.
  if (c.firstAt.row != 5) {
    // Row 5 was cleared before the print, so all 80 cells must still be blank, including those
    // left of the starting column.
    EXPECT_EQ(rowText(model, 5), std::string(80, ' '));
  }
}

// From column 71 there are 80 - 71 + 1 = 10 cells left: 10 bytes stay on the row and leave the
// cursor at 81, while 11 bytes move to row 6 and end at column 12. A text longer than a whole row
// wraps: 100 bytes from column 1 put 80 on row 5 and 20 on row 6, so the cursor stands at column
// 21.
INSTANTIATE_TEST_SUITE_P(
    ScreenModel, FitRule,
    testing::Values(FitCase{"whole row from column 1", 1, 80, {5, 1}, {5, 81}, 6, 1},
                    FitCase{"exactly the rest of the row", 71, 10, {5, 71}, {5, 81}, 6, 1},
                    FitCase{"one byte too many goes to the next row", 71, 11, {6, 1}, {6, 12}, 6, 12},
                    FitCase{"too long at column 1 starts at once", 1, 100, {5, 1}, {6, 21}, 6, 21},
                    FitCase{"too long elsewhere starts on the next row", 2, 100, {6, 1}, {7, 21}, 7, 21},
                    FitCase{"empty text at the last column", 80, 0, {5, 80}, {5, 80}, 5, 80},
                    FitCase{"one byte at the last column", 80, 1, {5, 80}, {5, 81}, 6, 1}),
    [](const testing::TestParamInfo<FitCase>& test) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so the spaces
      // of the description are replaced. Descriptions must stay free of other punctuation and
      // differ from each other.
      std::string name = test.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(ScreenModel, AFullRowTakesOnlyAnEmptyTextAndSendsTheNextToTheNextRow) {
  ScreenModel model = clearedScreen();
  model.setCursor(5, 1);
  model.printText(pattern(80));
  // An empty text needs no cell, so it must not resolve the pending wrap: the cursor stays at (5,
  // 81) until a real byte arrives.
  model.printText("");
  EXPECT_EQ(model.cursor(), (ScreenPosition{5, 81}));
  EXPECT_EQ(rowText(model, 6), std::string(80, ' '));
  model.printText("x");
  EXPECT_EQ(model.cell(6, 1).byte, 'x');
  EXPECT_EQ(model.cursor(), (ScreenPosition{6, 2}));
}

// "File " and the name take 5 + 70 = 75 cells, which leaves 5. The 12-byte ending does not fit
// there, so it starts on row 2 with its leading blank kept, columns 76 to 80 stay blank, and the
// line end then gives row 3.
TEST(ScreenModel, FileNotFoundMessageWrapsItsEndingAsAWhole) {
  ScreenModel model = clearedScreen();
  const std::string name = pattern(70, 'A');
  model.printText("File ");
  model.printText(name);
  EXPECT_EQ(model.cursorColumn(), 76);
  model.printLine(" non trovato");
  EXPECT_EQ(rowText(model, 1), "File " + name + "     ");
  EXPECT_EQ(rowText(model, 2).substr(0, 13), " non trovato ");
  EXPECT_EQ(model.cursor(), (ScreenPosition{3, 1}));
}

// The length limit is separate from the width: from column 2 of 300 there are 299 cells left,
// enough for 256 bytes, yet that text moves to the next row while one of 255 bytes stays.
TEST(ScreenModel, ATextOf256BytesNeverFitsEvenOnAWideScreen) {
  ScreenModel model = clearedScreen({300, 10});
  model.setCursor(1, 2);
  model.printText(pattern(255));
  EXPECT_EQ(model.cell(1, 2).byte, 'a') << "255 bytes fit in the 299 cells left";

  model.setCursor(4, 2);
  model.printText(pattern(256));
  EXPECT_EQ(model.cell(4, 2).byte, ' ');
  EXPECT_EQ(cellsFrom(model, {5, 1}, 256), pattern(256));

  model.setCursor(7, 1);
  model.printText(pattern(256));
  EXPECT_EQ(cellsFrom(model, {7, 1}, 256), pattern(256)) << "at column 1 it starts at once";
  EXPECT_EQ(model.cursor(), (ScreenPosition{7, 257}));
}

struct FieldCase {
  std::int32_t value;
  const char* field;
};

class NumberFieldText : public testing::TestWithParam<FieldCase> {};

TEST_P(NumberFieldText, IsEightColumnsOrPercentAndAllDigits) {
  EXPECT_EQ(numberField(GetParam().value), GetParam().field);
}

// Eight characters, sign included, are the limit: 12345678 and -1234567 fill the field exactly,
// and one more character turns the result into '%' followed by the whole number without padding.
// INT32_MIN covers the value whose negation does not fit 32 bits.
INSTANTIATE_TEST_SUITE_P(ScreenModel, NumberFieldText,
                         testing::Values(FieldCase{9, "       9"}, FieldCase{265, "     265"}, FieldCase{0, "       0"},
                                         FieldCase{-5, "      -5"}, FieldCase{12345678, "12345678"},
                                         FieldCase{-1234567, "-1234567"}, FieldCase{123456789, "%123456789"},
                                         FieldCase{-12345678, "%-12345678"}, FieldCase{INT32_MAX, "%2147483647"},
                                         FieldCase{INT32_MIN, "%-2147483648"}));

// The field formed all at once in a word, for the redirected counters: the
// same characters as the field, digit by digit, at every number of digits.
TEST(NumberFieldText, PlainFieldIsTheField) {
  const auto plain = [](std::int32_t value) {
    // The blanks are worked out from the digits, so plainDigits has to come first. The cast to
    // unsigned relies on the callers below passing no negative value.
    const std::uint64_t digits = numberfield::plainDigits(static_cast<std::uint32_t>(value));
    const std::uint64_t word = numberfield::plainChars(digits, numberfield::plainBlanks(digits));
    ByteString chars(8, ' ');
    // The leftmost character of the field sits in the lowest byte of the word, so character i is
    // found by shifting right by 8 * i bits.
    for (std::size_t i = 0; i < 8; ++i) chars[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    return chars;
  };
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "the word is in little-endian order";
  for (std::int32_t value = 0; value < 200'000; ++value) ASSERT_EQ(plain(value), numberField(value)) << value;
  // A full sweep of the remaining range would be slow, so it is sampled. The step of 997 shares no
  // factor with 10, which keeps the low digits changing from one sample to the next.
  for (std::int32_t value = 200'000; value <= numberfield::kLargestPlain; value += 997) {
    ASSERT_EQ(plain(value), numberField(value)) << value;
  }
  // Both sides of each change in the number of digits: value 1000 checks 999 and 9999. The last
  // round, 10'000'000, checks 9'999'999 and 99'999'999, the largest number of eight digits.
  for (std::int32_t value = 1; value <= 10'000'000; value *= 10) {
    ASSERT_EQ(plain(value - 1), numberField(value - 1));
    ASSERT_EQ(plain(10 * value - 1), numberField(10 * value - 1));
  }
}

// A counter's digits are formed once and then stepped, a row at a time.
TEST(NumberFieldText, SteppedDigitsAreTheSumsDigits) {
  // The fixed seed makes every run test the same pairs, so a failure can be repeated.
  std::mt19937 random(5);
  for (int i = 0; i < 200'000; ++i) {
    const auto a = static_cast<std::uint32_t>(random() % (numberfield::kLargestPlain + 1));
    // The sum must stay within kLargestPlain, so b is drawn from what a leaves over. If a is
    // already the largest value, the modulus is 1 and b becomes 0, so there is no division by
    // zero.
    const auto b = static_cast<std::uint32_t>(random() % (numberfield::kLargestPlain + 1 - a));
    ASSERT_EQ(numberfield::addPlainDigits(numberfield::plainDigits(a), numberfield::plainDigits(b)),
              numberfield::plainDigits(a + b))
        << a << " + " << b;
  }
}

TEST(ScreenModel, NumberFieldFillsEightColumnsThenEndsTheLine) {
  // The screen is left uncleared on purpose: cells that stay unknown show that the field wrote
  // columns 19 to 26 and that ending the line wrote no cell.
  ScreenModel model({80, 25}, {5, 19});
  model.printNumberField(9);
  EXPECT_EQ(cellsFrom(model, {5, 19}, 8), "       9");
  EXPECT_FALSE(model.cell(5, 18).known);
  EXPECT_FALSE(model.cell(5, 27).known) << "nothing after the field";
  EXPECT_EQ(model.cursor(), (ScreenPosition{6, 1}));
}

// The 12 characters start at column 75 although only 6 cells are left there: 6 go on row 3 and 6
// on row 4, and the line end then leads to row 5.
TEST(ScreenModel, NumberFieldIgnoresTheFitRuleAndWrapsByCharacters) {
  ScreenModel model = clearedScreen();
  model.setCursor(3, 75);
  model.printNumberField(INT32_MIN);
  EXPECT_EQ(cellsFrom(model, {3, 75}, 12), "%-2147483648");
  EXPECT_EQ(model.cursor(), (ScreenPosition{5, 1}));
}

// The wrap pending after 80 bytes and the line end count as one move, so row 5 leads to row 6 and
// not to row 7. On row 24 the same move costs a single scroll, which carries the text to row 23.
TEST(ScreenModel, EndingAFullRowMovesDownOneRowOnly) {
  ScreenModel model = clearedScreen();
  model.setCursor(5, 1);
  model.printLine(pattern(80));
  EXPECT_EQ(model.cursor(), (ScreenPosition{6, 1}));

  model.setCursor(24, 1);
  model.printLine(pattern(80));
  EXPECT_EQ(model.scrollCount(), 1u);
  EXPECT_EQ(model.cursor(), (ScreenPosition{24, 1}));
  EXPECT_EQ(rowText(model, 23), pattern(80));
}

/// A cleared screen whose every row names itself, row H included.
ScreenModel numberedRows() {
  // Each row is addressed with setCursor and written without a line end, because ending a line on
  // row 24 or 25 would scroll the rows already labelled.
  ScreenModel model = clearedScreen();
  for (int row = 1; row <= 25; ++row) {
    model.setCursor(row, 1);
    model.printText("row " + std::to_string(row));
  }
  return model;
}

// "row 24" ends at column 6 and "last" starts at column 10, hence the three blanks between them
// once the scroll has moved both to row 23.
TEST(ScreenModel, PrintLineOnTheBottomTextRowScrollsTheTextAreaOnly) {
  ScreenModel model = numberedRows();
  model.setCursor(24, 10);
  model.printLine("last");
  EXPECT_EQ(model.scrollCount(), 1u);
  EXPECT_EQ(rowText(model, 1).substr(0, 6), "row 2 ");
  EXPECT_EQ(rowText(model, 23).substr(0, 13), "row 24   last");
  EXPECT_EQ(rowText(model, 24), std::string(80, ' '));
  EXPECT_EQ(rowText(model, 25).substr(0, 7), "row 25 ");
  EXPECT_EQ(model.cursor(), (ScreenPosition{24, 1}));
}

TEST(ScreenModel, EndingALineOnRowHScrollsTheTextAreaAndKeepsRowH) {
  ScreenModel model = numberedRows();
  model.setCursor(25, 8);
  model.printLine("end");
  EXPECT_EQ(model.scrollCount(), 1u);
  EXPECT_EQ(rowText(model, 25).substr(0, 11), "row 25 end ");
  EXPECT_EQ(rowText(model, 23).substr(0, 7), "row 24 ");
  EXPECT_EQ(model.cursor(), (ScreenPosition{24, 1}));
}

// The byte in the last cell leaves the cursor stored at (25, 81). The reported position already
// names (24, 1), but the scroll that frees that row waits for the next byte.
TEST(ScreenModel, AFullRowHReportsTheBottomTextRowAndScrollsOnlyWhenWritten) {
  ScreenModel model = numberedRows();
  model.setCursor(25, 80);
  model.printText("z");
  EXPECT_EQ(model.cursorRow(), 24);
  EXPECT_EQ(model.cursorColumn(), 1);
  EXPECT_EQ(model.scrollCount(), 0u) << "asking moves nothing";
  model.printText("y");
  EXPECT_EQ(model.scrollCount(), 1u);
  EXPECT_EQ(model.cell(24, 1).byte, 'y');
  EXPECT_EQ(model.cell(25, 80).byte, 'z');
}

struct CursorCase {
  int row;
  int column;
  bool accepted;
};

class SetCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(SetCursor, AcceptsTheScreenAndFailsWith5Outside) {
  const CursorCase& c = GetParam();
  ScreenModel model = clearedScreen();
  // The call site is captured once and handed to setCursor, so the location in the raised end can
  // be compared with a known value.
  const greltix::CallSite here = greltix::CallSite::current();
  const auto end = endRaisedBy([&] { model.setCursor(c.row, c.column, here); });
  if (!end) {
    EXPECT_TRUE(c.accepted);
    EXPECT_EQ(model.cursor(), (ScreenPosition{c.row, c.column}));
  } else {
    EXPECT_FALSE(c.accepted);
    EXPECT_EQ(end->failureCode, failure::kIllegalCall);
    EXPECT_EQ(end->location, Location::of(here));
    // A refused call must leave the cursor untouched, here at (1, 1) where the clear put it.
    EXPECT_EQ(model.cursor(), (ScreenPosition{1, 1}));
  }
}

// Each limit is tried just outside the grid. Column 81 is refused although the model itself uses
// it to store a full row.
INSTANTIATE_TEST_SUITE_P(ScreenModel, SetCursor,
                         testing::Values(CursorCase{25, 80, true}, CursorCase{1, 1, true}, CursorCase{26, 1, false},
                                         CursorCase{0, 1, false}, CursorCase{1, 0, false}, CursorCase{1, 81, false},
                                         CursorCase{-3, 5, false}));

TEST(ScreenModel, ClearScreenBlanksEveryCellAndHomesTheCursor) {
  // Starting in the last cell means that the print has moved the cursor and changed cells, while
  // the rest are still unknown, so the clear has all three to reset.
  ScreenModel model({80, 25}, {25, 80});
  model.printText("xy");
  model.clearScreen();
  EXPECT_EQ(model.cursorRow(), 1);
  EXPECT_EQ(model.cursorColumn(), 1);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(model.cell(row, column), (ScreenCell{' ', true})) << row << "," << column;
    }
  }
}

// The two optionals are what the terminal answered, empty when it gave no answer; the remaining
// fields are the model expected from them.
struct StartCase {
  const char* what;
  std::optional<ScreenSize> told;
  std::optional<ScreenPosition> cursor;
  ScreenSize size;
  ScreenPosition start;
  bool scrollPending;
};

class StartState : public testing::TestWithParam<StartCase> {};

TEST_P(StartState, TakesSizeAndCursorFromTheTerminal) {
  const StartCase& c = GetParam();
  const ScreenModel model = ScreenModel::atStart(c.told, c.cursor);
  EXPECT_EQ(model.columns(), c.size.columns);
  EXPECT_EQ(model.rows(), c.size.rows);
  EXPECT_EQ(model.cursor(), c.start);
  EXPECT_EQ(model.startScrollPending(), c.scrollPending);
}

// A cursor on or below the last row starts on the row above it with a scroll pending, and so does
// a missing cursor, at column 1. Values beyond the grid are clamped: (40, 200) on 80 x 25 becomes
// (24, 80). An absent or 0 x 0 size falls back to 80 x 25.
INSTANTIATE_TEST_SUITE_P(
    ScreenModel, StartState,
    testing::Values(
        StartCase{"inside", ScreenSize{80, 25}, ScreenPosition{10, 5}, {80, 25}, {10, 5}, false},
        StartCase{"on row H", ScreenSize{80, 25}, ScreenPosition{25, 3}, {80, 25}, {24, 3}, true},
        StartCase{"unanswered", ScreenSize{80, 25}, std::nullopt, {80, 25}, {24, 1}, true},
        StartCase{"size untold", std::nullopt, ScreenPosition{3, 7}, {80, 25}, {3, 7}, false},
        StartCase{"nothing told", std::nullopt, std::nullopt, {80, 25}, {24, 1}, true},
        StartCase{"other size", ScreenSize{132, 50}, ScreenPosition{50, 1}, {132, 50}, {49, 1}, true},
        StartCase{"unusable size", ScreenSize{0, 0}, ScreenPosition{2, 2}, {80, 25}, {2, 2}, false},
        StartCase{"cursor beyond the size", ScreenSize{80, 25}, ScreenPosition{40, 200}, {80, 25}, {24, 80}, true}),
    [](const testing::TestParamInfo<StartCase>& test) {
      std::string name = test.param.what;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(ScreenModel, AStartOnRowHScrollsTheTextAreaOnceBeforeTheFirstOutput) {
  ScreenModel model = ScreenModel::atStart(ScreenSize{80, 25}, ScreenPosition{25, 1});
  model.settleStart();
  // The second call must do nothing, since the first one has used up the pending scroll; callers
  // may therefore settle before each output.
  model.settleStart();
  EXPECT_EQ(model.scrollCount(), 1u);
  EXPECT_EQ(rowText(model, 24), std::string(80, ' ')) << "the first output lands on a blank row";
  EXPECT_FALSE(model.cell(23, 1).known) << "what the terminal showed moved up, still unknown";
  EXPECT_FALSE(model.cell(25, 1).known) << "row H does not scroll";
  model.printLine("first");
  EXPECT_EQ(rowText(model, 23).substr(0, 6), "first ");
}

// On a 10 x 4 grid the text area is rows 1 to 3, so ending the line on row 3 moves "ab" from row 2
// to row 1 while row 4 stays as it was.
TEST(ScreenModel, CellsAreUnknownUntilTheRunWritesThem) {
  ScreenModel model({10, 4}, {2, 3});
  model.printText("ab");
  EXPECT_EQ(model.cell(2, 3), (ScreenCell{'a', true}));
  EXPECT_EQ(model.cell(2, 4), (ScreenCell{'b', true}));
  EXPECT_FALSE(model.cell(2, 2).known);
  EXPECT_FALSE(model.cell(2, 5).known);
  model.setCursor(3, 1);
  model.printLine("c");
  EXPECT_EQ(model.cell(1, 3), (ScreenCell{'a', true})) << "known cells move up with the scroll";
  EXPECT_FALSE(model.cell(1, 1).known) << "so do unknown ones";
  EXPECT_EQ(model.cell(3, 1), (ScreenCell{' ', true})) << "the row scrolled in is blank";
  EXPECT_FALSE(model.cell(4, 1).known);
}

TEST(ScreenModel, ForgettingCellsTakesTheNewCursorAndDropsTheStartScroll) {
  ScreenModel model = ScreenModel::atStart(ScreenSize{20, 5}, std::nullopt);
  // Column 21 on a 20-column grid stands for a full row, so the position passes through unchanged,
  // and on the last row it is reported as row 4.
  model.forgetCells({5, 21});
  EXPECT_FALSE(model.startScrollPending());
  EXPECT_TRUE(model.rowFull());
  EXPECT_EQ(model.cursorRow(), 4);
  model.settleStart();
  EXPECT_EQ(model.scrollCount(), 0u);
}

}  // namespace
}  // namespace greltix
