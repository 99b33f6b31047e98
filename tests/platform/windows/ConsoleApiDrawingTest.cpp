// SPDX-License-Identifier: MIT
#include "platform/windows/ConsoleApiDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace greltix::test {
namespace {

// Runs ConsoleApiDrawing against a console screen buffer kept in memory and checks what its calls
// leave there. Each case of a table holds some drawing operations and the window they should
// produce; one test body applies them, flushes, and then inspects every cell of the buffer, inside
// and outside the window, and the cursor. Drawing positions count from 1 within the window, row
// first, while the buffer counts from 0, column first, so the checks convert between the two. A
// last test compares exact characters, which the table's plain-text rows cannot show.
constexpr WORD kBefore = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
// Differs from kBefore in foreground and background, so a cell blanked in the console's current
// colours can be told from one whose colours were left alone.
constexpr WORD kConsoleColours = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_BLUE;

/// A console of its own: a screen buffer of 16 x 8 cells, every one "." in
/// kBefore, with a window of 10 x 4 from column 3, row 2 (counted from 0),
/// carrying the calls out as the console API does.
class FakeConsole final : public ConsoleScreenBuffer {
 public:
  static constexpr SHORT kWidth = 16;
  static constexpr SHORT kHeight = 8;
  // The edges are inclusive: columns 3 to 12 and rows 2 to 5. Cells remain on all four sides of
  // it, so a stray write in any direction lands where the test can see it.
  static constexpr SMALL_RECT kWindow{3, 2, 12, 5};

  FakeConsole() : cells_(static_cast<std::size_t>(kWidth * kHeight)) {
    for (CHAR_INFO& cell : cells_) {
      cell.Char.UnicodeChar = L'.';
      cell.Attributes = kBefore;
    }
  }

  // Reports kConsoleColours as the current attributes although the cells start in kBefore; blanked
  // cells are expected to take the reported colours.
  bool info(CONSOLE_SCREEN_BUFFER_INFO& info) override {
    info = CONSOLE_SCREEN_BUFFER_INFO{};
    info.dwSize = COORD{kWidth, kHeight};
    info.dwCursorPosition = cursor;
    info.wAttributes = kConsoleColours;
    info.srWindow = kWindow;
    info.dwMaximumWindowSize = COORD{kWidth, kHeight};
    return true;
  }
  // Changes glyphs and leaves attributes as they are, which the test's colour check relies on. A
  // text too long for its row runs on into the next one, from index 15 (column 15, row 0) to index
  // 16 (column 0, row 1), and stops at the end of the buffer.
  void writeCharacters(std::wstring_view glyphs, COORD at) override {
    std::size_t index = indexOf(at);
    for (const wchar_t glyph : glyphs) {
      if (index >= cells_.size()) break;
      cells_[index++].Char.UnicodeChar = glyph;
    }
  }
  // Unlike writeCharacters, sets the colours along with the character; the count also runs across
  // row ends.
  void fill(wchar_t character, WORD attributes, DWORD count, COORD at) override {
    for (std::size_t index = indexOf(at); count > 0 && index < cells_.size(); --count, ++index) {
      cells_[index].Char.UnicodeChar = character;
      cells_[index].Attributes = attributes;
    }
  }
  // The source cells go to the destination, within the clip; the source
  // cells within the clip that nothing covered get the fill.
  void scroll(const SMALL_RECT& moved, const SMALL_RECT& clip, COORD to, const CHAR_INFO& fill) override {
    // Source and destination may overlap: without the copy, a move downwards would read rows it
    // had already overwritten.
    const std::vector<CHAR_INFO> before = cells_;
    std::vector<bool> covered(cells_.size(), false);
    // Also tests the buffer's own bounds, so a rectangle reaching past the buffer never yields an
    // index outside cells_.
    const auto inside = [](const SMALL_RECT& r, int x, int y) {
      return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom && x >= 0 && x < kWidth && y >= 0 &&
             y < kHeight;
    };
    for (int y = moved.Top; y <= moved.Bottom; ++y) {
      for (int x = moved.Left; x <= moved.Right; ++x) {
        const int toX = to.X + x - moved.Left;
        const int toY = to.Y + y - moved.Top;
        // A cell whose target is outside the clip is dropped. Moving rows 2 to 5 to row 1, clipped
        // to rows 2 to 5, loses row 2 and puts rows 3 to 5 on rows 2 to 4.
        if (!inside(moved, x, y) || !inside(clip, toX, toY)) continue;
        cells_[indexOf(toX, toY)] = before[indexOf(x, y)];
        covered[indexOf(toX, toY)] = true;
      }
    }
    // Needs the finished covered map, hence a second pass. In the same example row 5 received
    // nothing and gets the fill, while rows 2 to 4 keep what was moved there.
    for (int y = moved.Top; y <= moved.Bottom; ++y) {
      for (int x = moved.Left; x <= moved.Right; ++x) {
        if (inside(moved, x, y) && inside(clip, x, y) && !covered[indexOf(x, y)]) cells_[indexOf(x, y)] = fill;
      }
    }
  }
  void setCursorPosition(COORD at) override { cursor = at; }
  bool cursorInfo(CONSOLE_CURSOR_INFO& info) override {
    info = cursorShape;
    return true;
  }
  void setCursorInfo(const CONSOLE_CURSOR_INFO& info) override { cursorShape = info; }

  /// A row of the window (from 1), "~" for a glyph outside ASCII.
  std::string windowRow(int row) const {
    std::string text;
    for (int x = kWindow.Left; x <= kWindow.Right; ++x) {
      const wchar_t glyph = cells_[indexOf(x, kWindow.Top + row - 1)].Char.UnicodeChar;
      text += glyph >= 0x20 && glyph < 0x7F ? static_cast<char>(glyph) : '~';
    }
    return text;
  }
  // Takes buffer coordinates from 0, not window positions.
  const CHAR_INFO& cell(int x, int y) const { return cells_[indexOf(x, y)]; }
  static bool inWindow(int x, int y) {
    return x >= kWindow.Left && x <= kWindow.Right && y >= kWindow.Top && y <= kWindow.Bottom;
  }

  // Starts at window row 4, column 3, away from the top left corner, so the test's first
  // placeCursor has a visible effect.
  COORD cursor{5, 5};
  CONSOLE_CURSOR_INFO cursorShape{25, TRUE};

 private:
  // Row by row: column 3, row 2 is 2 * 16 + 3 = 35. The range is not checked here; callers keep to
  // the buffer or test the index.
  static std::size_t indexOf(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }
  static std::size_t indexOf(COORD at) { return indexOf(at.X, at.Y); }

  std::vector<CHAR_INFO> cells_;
};

// Gives each row its own digit across the full width, so the digits show where each row went after
// a scroll.
void fillRows(ConsoleApiDrawing& drawing) {
  for (int row = 1; row <= 4; ++row) drawing.put({row, 1}, std::string(10, static_cast<char>('0' + row)));
}

struct DrawingCase {
  const char* name;
  std::function<void(ConsoleApiDrawing&)> operations;
  // Needs four entries, since the test reads one for each window row.
  std::vector<std::string> rows;  // the window afterwards; " " is a blanked cell
  ScreenPosition cursor;          // in the window
  bool cursorVisible = true;
};

class ConsoleApi : public testing::TestWithParam<DrawingCase> {};

TEST_P(ConsoleApi, DrawsInTheWindowAlone) {
  const DrawingCase& c = GetParam();
  FakeConsole console;
  ConsoleApiDrawing drawing(console, {10, 4});
  // The starting point for cases that never move the cursor: they expect {1, 1}.
  drawing.placeCursor({1, 1});
  c.operations(drawing);
  drawing.flush();
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(console.windowRow(row), c.rows[row - 1]) << "row " << row;
  for (int y = 0; y < FakeConsole::kHeight; ++y) {
    for (int x = 0; x < FakeConsole::kWidth; ++x) {
      const CHAR_INFO& cell = console.cell(x, y);
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      if (!FakeConsole::inWindow(x, y)) {
        EXPECT_EQ(cell.Char.UnicodeChar, L'.') << "drawn outside the window" << at;
      } else if (cell.Char.UnicodeChar == L' ') {
        EXPECT_EQ(cell.Attributes, kConsoleColours) << "blanked without the console's colours" << at;
      } else {
        EXPECT_EQ(cell.Attributes, kBefore) << "colours changed" << at;
      }
    }
  }
  // Row 3, column 4 becomes X = 3 + 4 - 1 = 6 and Y = 2 + 3 - 1 = 4.
  EXPECT_EQ(console.cursor.X, FakeConsole::kWindow.Left + c.cursor.column - 1);
  EXPECT_EQ(console.cursor.Y, FakeConsole::kWindow.Top + c.cursor.row - 1);
  EXPECT_EQ(console.cursorShape.bVisible != FALSE, c.cursorVisible);
  EXPECT_EQ(console.cursorShape.dwSize, 25u) << "the cursor's shape is the console's";
}

INSTANTIATE_TEST_SUITE_P(ConsoleApiDrawing, ConsoleApi,
                         testing::Values(DrawingCase{"glyphs",
                                                     [](ConsoleApiDrawing& d) {
                                                       d.put({2, 3}, "ab\x85");
                                                     },
                                                     {"..........", "..ab~.....", "..........", ".........."},
                                                     {1, 1}},
                                         DrawingCase{"glyphs_up_to_the_last_column",
                                                     [](ConsoleApiDrawing& d) {
                                                       // Three glyphs from column 8 end exactly at column
                                                       // 10; one more would leave the window.
                                                       d.put({4, 8}, "xyz");
                                                     },
                                                     {"..........", "..........", "..........", ".......xyz"},
                                                     {1, 1}},
                                         DrawingCase{"the_text_area_scrolls_one_row",
                                                     [](ConsoleApiDrawing& d) {
                                                       fillRows(d);
                                                       // First row, last row, distance: row 4 lies below
                                                       // the region and must stay.
                                                       d.scrollUp(1, 3, 1);
                                                     },
                                                     {"2222222222", "3333333333", "          ", "4444444444"},
                                                     {1, 1}},
                                         DrawingCase{"the_text_area_scrolls_two_rows",
                                                     [](ConsoleApiDrawing& d) {
                                                       fillRows(d);
                                                       d.scrollUp(1, 3, 2);
                                                     },
                                                     {"3333333333", "          ", "          ", "4444444444"},
                                                     {1, 1}},
                                         DrawingCase{"a_region_of_one_row_is_blanked",
                                                     [](ConsoleApiDrawing& d) {
                                                       fillRows(d);
                                                       // The distance equals the region's height, so no row
                                                       // survives to be moved and the result is a blank
                                                       // row.
                                                       d.scrollUp(1, 1, 1);
                                                     },
                                                     {"          ", "2222222222", "3333333333", "4444444444"},
                                                     {1, 1}},
                                         DrawingCase{"rows_blank",
                                                     [](ConsoleApiDrawing& d) {
                                                       fillRows(d);
                                                       // Both numbers are rows, first and last, so row 4
                                                       // keeps its digits.
                                                       d.blank(2, 3);
                                                     },
                                                     {"1111111111", "          ", "          ", "4444444444"},
                                                     {1, 1}},
                                         DrawingCase{"the_cursor_placed",
                                                     [](ConsoleApiDrawing& d) {
                                                       d.placeCursor({3, 4});
                                                     },
                                                     {"..........", "..........", "..........", ".........."},
                                                     {3, 4}},
                                         DrawingCase{"the_cursor_hidden",
                                                     [](ConsoleApiDrawing& d) { d.showCursor(false); },
                                                     {"..........", "..........", "..........", ".........."},
                                                     {1, 1},
                                                     false},
                                         DrawingCase{"a_hand_over_below_the_bottom_row",
                                                     [](ConsoleApiDrawing& d) {
                                                       fillRows(d);
                                                       d.showCursor(false);
                                                       // With true the whole window moves up, row 4
                                                       // included, and the cursor goes to the blank row
                                                       // this opens. It was hidden just before, and the
                                                       // case expects it visible again.
                                                       d.handOver({true, {4, 1}});
                                                     },
                                                     {"2222222222", "3333333333", "4444444444", "          "},
                                                     {4, 1}},
                                         DrawingCase{"a_hand_over",
                                                     [](ConsoleApiDrawing& d) {
                                                       d.showCursor(false);
                                                       // With false nothing moves; the cursor is placed and
                                                       // shown again.
                                                       d.handOver({false, {2, 7}});
                                                     },
                                                     {"..........", "..........", "..........", ".........."},
                                                     {2, 7}}),
                         [](const testing::TestParamInfo<DrawingCase>& test) { return std::string(test.param.name); });

TEST(ConsoleApiDrawing, GlyphsAreTheCodePage437Pictures) {
  FakeConsole console;
  ConsoleApiDrawing drawing(console, {10, 4});
  // In a table row all three would read "~". The byte 0x01 must give its code page 437 picture, a
  // face, rather than a control character. The cells are read without a flush, so put has to reach
  // the console by itself.
  drawing.put({1, 1}, "\x85\x01\xDB");
  const SHORT x = FakeConsole::kWindow.Left;
  const SHORT y = FakeConsole::kWindow.Top;
  EXPECT_EQ(console.cell(x, y).Char.UnicodeChar, L'\u00E0');
  EXPECT_EQ(console.cell(x + 1, y).Char.UnicodeChar, L'\u263A');
  EXPECT_EQ(console.cell(x + 2, y).Char.UnicodeChar, L'\u2588');
}

}  // namespace
}  // namespace greltix::test
