// SPDX-License-Identifier: MIT
#include "platform/TerminalRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp437Glyphs.h"
#include "support/FakeTerminal.h"

namespace greltix {
namespace {

using test::FakeTerminal;
using Rows = std::vector<std::string>;

/// A model, a cell grid that showed something on every row before the run,
/// and a renderer drawing the model on the grid.
struct Screen {
  // The start goes through atStart, so a cursor on the last row, or none at all, leaves a scroll
  // pending that the test has to settle before its first output.
  Screen(ScreenSize size, std::optional<ScreenPosition> start, bool lettersPerRow = false)
      : model(ScreenModel::atStart(size, start)), terminal(size), renderer(size, terminal) {
    // The earlier content lets a test see which cells were left alone. By default the letter
    // depends on row and column: (1, 1) gives 'a' + 8, 'i', and (2, 1) gives 'a' + 15, 'p', so
    // moved rows and columns can be told apart. With lettersPerRow a whole row shares one letter,
    // which keeps expected rows easy to write.
    for (int row = 1; row <= size.rows; ++row) {
      std::string before;
      for (int column = 1; column <= size.columns; ++column) {
        before += static_cast<char>('a' + (lettersPerRow ? row - 1 : row * 7 + column) % 26);
      }
      terminal.showBefore(row, before);
    }
  }

  void update() { renderer.update(model); }

  // These are the rows of the grid and not of the model, so cells the run did not write appear
  // with their earlier letters.
  Rows rows() const {
    Rows shown;
    for (int row = 1; row <= terminal.rows(); ++row) shown.push_back(terminal.rowText(row));
    return shown;
  }

  /// Empty when the grid shows the model: every known cell drawn, every
  /// unknown cell never touched, the cursor visible where the model's is
  /// shown, and the abrupt end kept below the cursor's line.
  std::string difference() const {
    // The result is a description of the first mismatch, so comparing it with "" prints the place
    // and kind of the failure.
    for (int row = 1; row <= model.rows(); ++row) {
      for (int column = 1; column <= model.columns(); ++column) {
        const ScreenCell& cell = model.cell(row, column);
        const std::string at = " at " + std::to_string(row) + "," + std::to_string(column);
        if (!cell.known) {
          if (terminal.touched(row, column)) return "unknown cell drawn over" + at;
        } else if (!terminal.touched(row, column) || terminal.byte(row, column) != cell.byte) {
          return "wrong cell" + at;
        }
      }
    }
    if (!terminal.errors.empty()) return "terminal error: " + terminal.errors.front();
    if (!terminal.cursorVisible()) return "cursor left hidden";
    const ScreenPosition cursor = model.cursor();
    const int rows = model.rows();
    // A full row is stored as column W + 1, which the grid does not have. It is shown on column 1
    // of the next row, or on the last column when there is no next row: on 10 x 4, (2, 11) shows
    // at (3, 1) and (4, 11) at (4, 10).
    ScreenPosition shown = cursor;
    if (model.rowFull())
      shown = cursor.row < rows ? ScreenPosition{cursor.row + 1, 1} : ScreenPosition{rows, model.columns()};
    if (terminal.cursorAt() != shown) {
      return "cursor at " + std::to_string(terminal.cursorAt().row) + "," + std::to_string(terminal.cursorAt().column);
    }
    // At column 1 the cursor's own row is already free, so the position is kept as it is. Further
    // right the next row is used, and on the last row, where none follows, the flag is set with
    // column 1 of that row.
    HandOver below{false, cursor};
    if (cursor.column > 1) below = cursor.row < rows ? HandOver{false, {cursor.row + 1, 1}} : HandOver{true, {rows, 1}};
    // The kept value is optional, and an empty one compares unequal to any position, so a missing
    // abrupt end is reported as well.
    if (terminal.abruptEnd != below) return "abrupt end not below the cursor's line";
    return "";
  }

  // Members are built in the order of their declaration, and the renderer is given the terminal,
  // so the terminal must stay declared before it.
  ScreenModel model;
  FakeTerminal terminal;
  TerminalRenderer renderer;
};

struct RandomCase {
  ScreenSize size;
  unsigned seed;
  bool clears = true;  // without clears, unknown cells stay among the drawn ones
};

class RandomOperations : public testing::TestWithParam<RandomCase> {};

// The model is driven with random operations and the grid is compared with it after each update.
// The seed fixes the whole sequence, so a failure at a given step can be reached again with the
// same case.
TEST_P(RandomOperations, TerminalShowsTheModelAfterEveryUpdate) {
  const RandomCase& c = GetParam();
  std::mt19937 random(c.seed);
  // Gives 0 to n - 1, so n must be at least 1. Adding or removing a call changes the numbers drawn
  // afterwards, and with them the sequence of every seed.
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int rows = c.size.rows;
  const int columns = c.size.columns;
  std::optional<ScreenPosition> start;
  // About one run in three starts without a known cursor; the others start anywhere on the grid,
  // the last row included.
  if (below(3) != 0) start = ScreenPosition{1 + below(rows), 1 + below(columns)};
  Screen screen(c.size, start);
  ScreenModel& model = screen.model;

  for (int step = 0; step < 600; ++step) {
    // A pending start scroll has to come before the first output. Later calls change nothing, so
    // the loop needs no special first step.
    model.settleStart();
    switch (below(10)) {
      case 0:
      case 1:
      case 2: {
        // Lengths run from 0 to 2 * columns + 1, which covers empty texts, texts that fit, and
        // texts that need more than two full rows when they start at column 1.
        std::string text(static_cast<std::size_t>(below(2 * columns + 2)), ' ');
        // A quarter of the bytes are drawn from all 256 values, control codes included, since the
        // model stores them as cells like other bytes.
        for (char& byte : text) byte = static_cast<char>(below(4) == 0 ? below(256) : 'a' + below(26));
        if (below(2) == 0) {
          model.printText(text);
        } else {
          model.printLine(text);
        }
        break;
      }
      case 3: model.setCursor(1 + below(rows), 1 + below(columns)); break;
      case 4: {
        // A short hop along the row leaves a gap of cells between two texts.
        const ScreenPosition at = model.cursor();
        // The hop goes from 3 columns back to 5 forward. It is clamped because the stored column
        // may be W + 1, which setCursor refuses: at column 13 of 12 a hop of 0 becomes column 12.
        model.setCursor(at.row, std::min(columns, std::max(1, at.column - 3 + below(9))));
        break;
      }
      case 5: {
        // The values include fields of exactly eight characters and longer ones with '%', which
        // can wrap on the narrow grids.
        const std::int32_t values[] = {0, 9, -5, 265, 12345678, -1234567, 123456789, INT32_MIN};
        model.printNumberField(values[below(8)]);
        break;
      }
      case 6: model.endLine(); break;
      case 7:
        // A clear comes about once in 80 steps, because each one makes all cells known and ends
        // the mix of known and unknown cells.
        if (c.clears && below(8) == 0) model.clearScreen();
        break;
      default: model.putCharacter(static_cast<char>(below(256))); break;
    }
    // Only about one step in four is followed by an update, so the renderer has to draw several
    // scrolls, moves and texts at once.
    if (below(4) == 0) {
      screen.update();
      ASSERT_EQ(screen.difference(), "") << "after step " << step;
    }
  }
  // The last steps may not have been followed by an update, so one more is made before the final
  // comparison.
  screen.update();
  EXPECT_EQ(screen.difference(), "");
}

// The small grids reach the edges quickly: one column makes each byte fill a row, and two rows
// leave a text area of a single row. Seeds 9 and 10 run without clears, so unknown cells can
// remain to the end.
INSTANTIATE_TEST_SUITE_P(TerminalRenderer, RandomOperations,
                         testing::Values(RandomCase{{12, 6}, 1}, RandomCase{{12, 6}, 2}, RandomCase{{80, 25}, 3},
                                         RandomCase{{5, 3}, 4}, RandomCase{{7, 2}, 5}, RandomCase{{1, 4}, 6},
                                         RandomCase{{20, 8}, 7}, RandomCase{{20, 8}, 8}, RandomCase{{30, 10}, 9, false},
                                         RandomCase{{12, 6}, 10, false}));

// Each row of the 10 x 4 grid showed its own letter before the run ("a" on
// row 1 to "d" on row 4, row H).
struct DrawCase {
  // The operations run on the model alone and are followed by one update; rows and cursor describe
  // the grid after it.
  const char* name;
  ScreenPosition start;
  std::function<void(ScreenModel&)> operations;
  Rows rows;
  ScreenPosition cursor;
};

class Draws : public testing::TestWithParam<DrawCase> {};

TEST_P(Draws, WhatTheModelHolds) {
  const DrawCase& c = GetParam();
  Screen screen({10, 4}, c.start, true);
  // The case that starts on row 4 depends on this: the scroll moves the letters up and leaves row
  // 3 blank before "hi" is printed there.
  screen.model.settleStart();
  c.operations(screen.model);
  screen.update();
  EXPECT_EQ(screen.rows(), c.rows);
  EXPECT_EQ(screen.terminal.cursorAt(), c.cursor);
  EXPECT_EQ(screen.difference(), "");
}

INSTANTIATE_TEST_SUITE_P(TerminalRenderer, Draws,
                         testing::Values(DrawCase{"text_at_the_cursor",
                                                  {2, 3},
                                                  [](ScreenModel& m) { m.printText("xyz"); },
                                                  {"aaaaaaaaaa", "bbxyzbbbbb", "cccccccccc", "dddddddddd"},
                                                  {2, 6}},
                                         DrawCase{"text_wraps_at_the_last_column",
                                                  {1, 1},
                                                  [](ScreenModel& m) { m.printText("0123456789AB"); },
                                                  {"0123456789", "ABbbbbbbbb", "cccccccccc", "dddddddddd"},
                                                  {2, 3}},
                                         DrawCase{"a_full_row_shows_the_cursor_on_the_next",
                                                  {2, 1},
                                                  [](ScreenModel& m) { m.printText("0123456789"); },
                                                  {"aaaaaaaaaa", "0123456789", "cccccccccc", "dddddddddd"},
                                                  {3, 1}},
                                         DrawCase{"a_full_row_h_shows_it_on_its_last_column",
                                                  {1, 1},
                                                  [](ScreenModel& m) {
                                                    // Columns 5 to 10 are exactly six cells, so the last
                                                    // row becomes full without a scroll, and the cursor
                                                    // is shown on column 10 because no row follows.
                                                    m.setCursor(4, 5);
                                                    m.printText("xxxxxx");
                                                  },
                                                  {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "ddddxxxxxx"},
                                                  {4, 10}},
                                         // Rows the run never wrote move up as the terminal shows them.
                                         DrawCase{"a_line_end_on_the_bottom_text_row_scrolls_the_text_area",
                                                  {3, 1},
                                                  [](ScreenModel& m) { m.printLine("one"); },
                                                  {"bbbbbbbbbb", "oneccccccc", "          ", "dddddddddd"},
                                                  {3, 1}},
                                         DrawCase{"more_scrolls_than_rows_scroll_the_text_area_once",
                                                  {3, 1},
                                                  [](ScreenModel& m) {
                                                    // Starting on the bottom text row, each of the five
                                                    // line ends scrolls, more than the three rows of the
                                                    // text area. Two of the lines are left above a blank
                                                    // row 3, and row 4 keeps its letters.
                                                    for (int i = 0; i < 5; ++i) m.printLine("x");
                                                  },
                                                  {"x         ", "x         ", "          ", "dddddddddd"},
                                                  {3, 1}},
                                         DrawCase{"a_start_on_row_h_scrolls_once_first",
                                                  {4, 1},
                                                  [](ScreenModel& m) { m.printText("hi"); },
                                                  {"bbbbbbbbbb", "cccccccccc", "hi        ", "dddddddddd"},
                                                  {3, 3}},
                                         DrawCase{"a_clear_blanks_every_row",
                                                  {2, 2},
                                                  [](ScreenModel& m) {
                                                    // Text and clear fall between two updates, so "zz"
                                                    // is gone before anything is drawn and only "ok"
                                                    // reaches the grid.
                                                    m.printText("zz");
                                                    m.clearScreen();
                                                    m.printText("ok");
                                                  },
                                                  {"ok        ", "          ", "          ", "          "},
                                                  {1, 3}},
                                         DrawCase{"the_number_field_ends_its_line",
                                                  {1, 1},
                                                  [](ScreenModel& m) {
                                                    // The field covers columns 2 to 9, leading blanks
                                                    // included, so those blanks replace the old letters
                                                    // while columns 1 and 10 keep theirs.
                                                    m.setCursor(1, 2);
                                                    m.printNumberField(265);
                                                  },
                                                  {"a     265a", "bbbbbbbbbb", "cccccccccc", "dddddddddd"},
                                                  {2, 1}},
                                         DrawCase{"a_cursor_move_draws_no_cell",
                                                  {1, 1},
                                                  [](ScreenModel& m) { m.setCursor(3, 7); },
                                                  {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd"},
                                                  {3, 7}}),
                         [](const testing::TestParamInfo<DrawCase>& test) { return std::string(test.param.name); });

// The gap at columns 7 and 8 lies between two texts drawn in the same update. Drawing the row as
// one run from column 5 to 10 would overwrite it, so the renderer has to skip cells it knows
// nothing about.
TEST(TerminalRenderer, UnknownCellsKeepWhatTheTerminalShowed) {
  Screen screen({20, 6}, ScreenPosition{3, 5});
  const std::string row2 = screen.terminal.rowText(2);
  const std::string row3 = screen.terminal.rowText(3);
  screen.model.printText("AB");
  screen.model.setCursor(3, 9);
  screen.model.printText("CD");
  screen.update();
  EXPECT_EQ(screen.terminal.rowText(2), row2);
  EXPECT_EQ(screen.terminal.rowText(3), row3.substr(0, 4) + "AB" + row3.substr(6, 2) + "CD" + row3.substr(10));
  EXPECT_EQ(screen.difference(), "");
}

// Row 5 is the bottom text row of 6, so each of the 500 lines scrolls the model. The limit below
// does not grow with that number, because rows that have left the text area need no drawing.
TEST(TerminalRenderer, ScrollsBeyondTheTextAreaCostNoMoreThanOneTextAreaOfRows) {
  Screen screen({20, 6}, ScreenPosition{5, 1});
  for (int i = 0; i < 500; ++i) screen.model.printLine("x");
  screen.update();
  // Hide, one scroll, one cell on each of the five text rows, cursor, show.
  EXPECT_LE(screen.terminal.operations, 9);
  EXPECT_EQ(screen.difference(), "");
}

// Two screens get the same operations: one is updated after each counter, the other once at the
// end. Both must finish showing the same thing, and only the amount drawn may differ.
TEST(TerminalRenderer, ManyCountersBetweenTwoUpdatesAreDrawnOnce) {
  Screen coalesced({80, 25}, ScreenPosition{1, 1});
  Screen eager({80, 25}, ScreenPosition{1, 1});
  for (Screen* screen : {&coalesced, &eager}) {
    screen->model.clearScreen();
    screen->model.printText("Ricerca di D1.org");
    screen->update();
  }
  // Up to here both screens have had identical operations and updates, so this count serves as the
  // starting point for both.
  const std::size_t before = coalesced.terminal.cellsPut;
  for (std::int32_t i = 1; i <= 1000; ++i) {
    for (Screen* screen : {&coalesced, &eager}) {
      // Each field ends its line, which moves the cursor to row 2, so it has to be set back to the
      // counter's place every time.
      screen->model.setCursor(1, 19);
      screen->model.printNumberField(9 + 256 * i);
    }
    eager.update();
  }
  coalesced.update();
  const std::size_t once = coalesced.terminal.cellsPut - before;
  EXPECT_LE(once, 8u);
  // The counter differs from the one before in each round, so the eager screen puts at least one
  // cell per update, 1000 or more in all, against a bound of at most 100 * 8 = 800.
  EXPECT_GT(eager.terminal.cellsPut - before, 100 * once);
  // The last value is 9 + 256 * 1000 = 256009, right-aligned in columns 19 to 26. Column 18 and
  // the two blanks of the field make the three blanks after the name.
  EXPECT_EQ(coalesced.terminal.rowText(1).substr(0, 26), "Ricerca di D1.org   256009");
  EXPECT_EQ(coalesced.difference(), "");
  EXPECT_EQ(eager.difference(), "");
}

TEST(TerminalRenderer, NothingChangedDrawsNothing) {
  Screen screen({20, 6}, ScreenPosition{2, 2});
  screen.model.printText("abc");
  screen.update();
  const int operations = screen.terminal.operations;
  const int flushes = screen.terminal.flushes;
  // The first update has nothing new to show. The second follows a rewrite of the same bytes that
  // brings the cursor back to (2, 5), so it is the content that decides about drawing, not whether
  // the model was written to.
  screen.update();
  screen.model.setCursor(2, 2);
  screen.model.printText("abc");
  screen.update();
  EXPECT_EQ(screen.terminal.operations, operations) << "the same cells and cursor as shown";
  EXPECT_EQ(screen.terminal.flushes, flushes);
}

// Clearing and printing count as one update and share one flush. Moving the cursor changes no
// cell, yet it has to be flushed too, or the terminal could go on showing the old place.
TEST(TerminalRenderer, EveryUpdateThatChangesSomethingIsFlushedOnce) {
  Screen screen({20, 6}, ScreenPosition{2, 2});
  screen.model.clearScreen();
  screen.model.printText("abc");
  screen.update();
  EXPECT_EQ(screen.terminal.flushes, 1);
  EXPECT_TRUE(screen.terminal.cursorVisible());
  screen.model.setCursor(4, 4);
  screen.update();
  EXPECT_EQ(screen.terminal.flushes, 2) << "a cursor move is flushed too";
  EXPECT_EQ(screen.difference(), "");
}

TEST(Cp437Glyphs, MapEveryByteToItsScreenPicture) {
  EXPECT_EQ(cp437Glyph(0x85), U'\u00E0');
  EXPECT_EQ(cp437Glyph(0x01), U'\u263A');
  EXPECT_EQ(cp437Glyph(0x1F), U'\u25BC');
  EXPECT_EQ(cp437Glyph(0x7F), U'\u2302');
  EXPECT_EQ(cp437Glyph(0x80), U'\u00C7');
  EXPECT_EQ(cp437Glyph(0xB3), U'\u2502');
  EXPECT_EQ(cp437Glyph(0xDB), U'\u2588');
  EXPECT_EQ(cp437Glyph(0xE1), U'\u00DF');
  EXPECT_EQ(cp437Glyph(0xFF), U'\u00A0');
  EXPECT_EQ(cp437Glyph(0x00), U' ');
  // Byte 0 is left out of the uniqueness check because it maps to a blank, the same glyph as 0x20,
  // and the second insertion would fail.
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = cp437Glyph(static_cast<unsigned char>(byte));
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(glyph, static_cast<char32_t>(byte));
    } else {
      // The bytes outside printable ASCII must map to U+00A0 or above. That rules out control
      // codes, which a terminal would act on instead of showing; 0x7F counts among these bytes and
      // shows as U+2302.
      EXPECT_GE(glyph, 0xA0u) << byte;
    }
    EXPECT_TRUE(seen.insert(glyph).second) << "two bytes share a glyph: " << byte;
  }
}

// One code point for each UTF-8 length from 1 to 4 bytes. U+00E0 shows the split: its bits 00011
// 100000 go into 110xxxxx and 10xxxxxx, which gives C3 A0.
TEST(Cp437Glyphs, Utf8FormsHaveTheirLengths) {
  const struct {
    char32_t codePoint;
    ByteView utf8;
  } cases[] = {{U'A', "A"}, {U'\u00E0', "\xC3\xA0"}, {U'\u2302', "\xE2\x8C\x82"}, {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& c : cases) {
    // The function appends to its argument, so each case needs a fresh string.
    ByteString out;
    appendUtf8(c.codePoint, out);
    EXPECT_EQ(out, c.utf8);
  }
}

// Direct text on a cleared 10 x 4 grid after `before` was printed at row 1.
struct DirectCase {
  const char* name;
  std::function<void(ScreenModel&)> before;
  ByteString bytes;
  Rows rows;
  ScreenPosition end;     // column 11: the last row is full
  ScreenPosition cursor;  // where the grid shows it
};

class DirectText : public testing::TestWithParam<DirectCase> {};

// Direct text goes to the grid without passing through the model. The model is drawn first, so the
// text starts from a grid and a cursor that match it, and the position where it ended is returned.
TEST_P(DirectText, FollowsTheCursorWrapsAtTheRightEdgeAndScrollsTheWholeWindow) {
  const DirectCase& c = GetParam();
  Screen screen({10, 4}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  c.before(screen.model);
  screen.update();
  const ScreenPosition end = screen.renderer.writeDirect(screen.model, c.bytes);
  EXPECT_EQ(screen.rows(), c.rows);
  EXPECT_EQ(end, c.end);
  EXPECT_EQ(screen.terminal.cursorAt(), c.cursor);
  EXPECT_TRUE(screen.terminal.cursorVisible());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(screen.terminal.errors.empty()) << screen.terminal.errors.front();

  // Afterwards the grid is left as the text left it: the model forgets its cells.
  screen.model.forgetCells(end);
  const int operations = screen.terminal.operations;
  screen.update();
  EXPECT_EQ(screen.terminal.operations, operations);
}

// Unlike the model's own scroll, a line end on row 4 moves all four rows. Filling row 4 scrolls
// nothing yet: the end stays at column 11, and the scroll waits for the next byte, as the case
// with the full last row shows.
INSTANTIATE_TEST_SUITE_P(TerminalRenderer, DirectText,
                         testing::Values(DirectCase{"line_ends_from_mid_row",
                                                    [](ScreenModel& m) { m.printText("Ricerca"); },
                                                    "\r\n\r\nSTOP nel mo",
                                                    {"Ricerca   ", "          ", "STOP nel m", "o         "},
                                                    {4, 2},
                                                    {4, 2}},
                                         DirectCase{"the_last_column_holds_the_wrap",
                                                    [](ScreenModel& m) { m.printText("x"); },
                                                    "\r\n0123456789",
                                                    {"x         ", "0123456789", "          ", "          "},
                                                    {2, 11},
                                                    {3, 1}},
                                         DirectCase{"the_bottom_right_cell_is_written_without_a_scroll",
                                                    [](ScreenModel& m) {
                                                      // The ten bytes of "bottom row" fill row 4 exactly.
                                                      // "top" is printed to make a scroll visible, since
                                                      // it would then disappear from row 1.
                                                      m.printText("top");
                                                      m.setCursor(4, 1);
                                                    },
                                                    "bottom row",
                                                    {"top       ", "          ", "          ", "bottom row"},
                                                    {4, 11},
                                                    {4, 10}},
                                         DirectCase{"the_whole_window_scrolls_at_the_bottom_row_h_included",
                                                    [](ScreenModel& m) {
                                                      // The first line end leads from row 3 to row 4,
                                                      // where 'A' replaces the 'b' of "bottom". The second
                                                      // scrolls the window: "top" drops out, "third" moves
                                                      // to row 2 and "Aottom" to row 3. The grid's text
                                                      // shows byte 0x85 as '~'.
                                                      m.printText("top");
                                                      m.setCursor(4, 1);
                                                      m.printText("bottom");
                                                      m.setCursor(3, 1);
                                                      m.printText("third");
                                                    },
                                                    "\r\nA\r\nB\x85",
                                                    {"          ", "third     ", "Aottom    ", "B~        "},
                                                    {4, 3},
                                                    {4, 3}},
                                         DirectCase{"a_full_row_starts_the_text_on_the_next_row",
                                                    [](ScreenModel& m) { m.printText("0123456789"); },
                                                    "X",
                                                    {"0123456789", "X         ", "          ", "          "},
                                                    {2, 2},
                                                    {2, 2}},
                                         DirectCase{"a_full_row_h_scrolls_the_window_first",
                                                    [](ScreenModel& m) {
                                                      // The text leaves the cursor at (4, 11). 'X' first
                                                      // needs a new row, so the window scrolls, the digits
                                                      // move to row 3 and 'X' goes to column 1 of row 4.
                                                      m.setCursor(4, 1);
                                                      m.printText("0123456789");
                                                    },
                                                    "X",
                                                    {"          ", "          ", "0123456789", "X         "},
                                                    {4, 2},
                                                    {4, 2}}),
                         [](const testing::TestParamInfo<DirectCase>& test) { return std::string(test.param.name); });

// Should the process be ended from outside, the cursor is to stand below
// the last line printed, never on it or above it.
struct AbruptEndCase {
  const char* name;
  std::function<void(ScreenModel&)> operations;
  // An empty string means that no direct text is written at all, and the position kept by the
  // update is checked.
  ByteString direct;  // written straight after the operations
  HandOver kept;
};

class AbruptEnd : public testing::TestWithParam<AbruptEndCase> {};

TEST_P(AbruptEnd, IsKeptBelowTheLastLinePrinted) {
  const AbruptEndCase& c = GetParam();
  Screen screen({10, 4}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  c.operations(screen.model);
  screen.update();
  // The inner call runs first and yields the end position, which the model then takes over; the
  // abrupt end checked below is the one left by the direct text.
  if (!c.direct.empty()) screen.model.forgetCells(screen.renderer.writeDirect(screen.model, c.direct));
  EXPECT_EQ(screen.terminal.abruptEnd, c.kept);
}

// After a line end the cursor already stands on a free row, so (2, 1) is kept as it is, the same
// place as for text ending in the middle of row 1. The direct text goes from row 2 down to row 3
// and ends at column 8, so row 4 is kept.
INSTANTIATE_TEST_SUITE_P(
    TerminalRenderer, AbruptEnd,
    testing::Values(
        AbruptEndCase{"mid_row", [](ScreenModel& m) { m.printText("Ricerca"); }, "", {false, {2, 1}}},
        AbruptEndCase{"after_a_line_end", [](ScreenModel& m) { m.printLine("Ricerca"); }, "", {false, {2, 1}}},
        AbruptEndCase{"a_full_row", [](ScreenModel& m) { m.printText("0123456789"); }, "", {false, {2, 1}}},
        AbruptEndCase{"mid_row_h",
                      [](ScreenModel& m) {
                        // Text on the last row has no row below it, so the flag is set and the
                        // position names column 1 of the same row.
                        m.setCursor(4, 1);
                        m.printText("status");
                      },
                      "",
                      {true, {4, 1}}},
        AbruptEndCase{
            "after_direct_text", [](ScreenModel& m) { m.printLine("Ricerca"); }, "\r\nPremere", {false, {4, 1}}}),
    [](const testing::TestParamInfo<AbruptEndCase>& test) { return std::string(test.param.name); });

struct FinishCase {
  const char* what;
  ScreenPosition printAt;
  std::size_t length;
  // Here the cursor stays where the text ended, even in the middle of a row, while the abrupt end
  // would be the row below.
  HandOver handOver;
  const char* lastRow;  // row 4 afterwards
};

class Finish : public testing::TestWithParam<FinishCase> {};

TEST_P(Finish, HandsTheTerminalOverWithTheCursorWhereTheModelsIs) {
  const FinishCase& c = GetParam();
  Screen screen({10, 4}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  // Row 4 is filled first, so the last row shows whether the hand-over scrolled the window.
  screen.model.setCursor(4, 1);
  screen.model.printText("status");
  screen.model.setCursor(c.printAt.row, c.printAt.column);
  screen.model.printText(std::string(c.length, 'x'));
  // No update comes before this call, so finish has to draw the waiting changes itself; the single
  // flush expected below covers the drawing and the hand-over.
  screen.renderer.finish(screen.model);
  EXPECT_TRUE(screen.terminal.errors.empty());
  // Comparing the whole list also checks that the terminal was handed over exactly once.
  EXPECT_EQ(screen.terminal.handOvers, std::vector<HandOver>{c.handOver});
  EXPECT_EQ(screen.terminal.abruptEnd, std::nullopt) << "nothing is kept after the hand-over";
  EXPECT_TRUE(screen.terminal.cursorVisible());
  EXPECT_EQ(screen.terminal.cursorAt(), c.handOver.cursor);
  EXPECT_EQ(screen.terminal.rowText(4), c.lastRow);
  EXPECT_EQ(screen.terminal.flushes, 1) << "drawn and handed over in one go";
}

// A full row hands over at column 1 of the next one, which for row 3 is row 4 with "status" still
// on it. With row 4 full, 4 bytes from column 7 reaching column 10, the flag is set and the window
// scrolls, so the last row ends up blank.
INSTANTIATE_TEST_SUITE_P(TerminalRenderer, Finish,
                         testing::Values(FinishCase{"mid_row", {2, 3}, 2, {false, {2, 5}}, "status    "},
                                         FinishCase{"full_row", {2, 1}, 10, {false, {3, 1}}, "status    "},
                                         FinishCase{"full_bottom_text_row", {3, 1}, 10, {false, {4, 1}}, "status    "},
                                         FinishCase{"full_row_H", {4, 7}, 4, {true, {4, 1}}, "          "}),
                         [](const testing::TestParamInfo<FinishCase>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace greltix
