/*
 * Feeds terminal byte streams to ConsoleSequences and checks the cells, cursor and flags that come
 * out. GridCells takes the place of the console and keeps what it is asked to show; BothConsoles
 * gives the same bytes to a FakeTerminal as well, so that the two can be compared. In the random
 * test a ScreenModel is changed step by step, a TerminalRenderer turns it into bytes, and these go
 * out in pieces of random length. The table tests send fixed bytes and compare the small window
 * they leave. Rows and columns count from 1 throughout.
 */
#include "platform/windows/ConsoleSequences.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "platform/ScreenModel.h"
#include "platform/TerminalRenderer.h"
#include "support/FakeTerminal.h"

namespace greltix::test {
namespace {

// Console cells in memory, as the console API would leave them.
class GridCells : public ConsoleCells {
 public:
  explicit GridCells(ScreenSize size)
      : size_(size), cells_(static_cast<std::size_t>(size.rows * size.columns), u' ') {}

  // A failed assertion here leaves this method alone, not the test: the glyphs are not stored and
  // the call is not counted, while the calling code goes on.
  void put(int row, int column, std::u16string_view glyphs) override {
    ASSERT_GE(column, 1);
    // In a window of 4 columns, two glyphs at column 3 give 3 - 1 + 2 = 4 and fit; at column 4
    // they give 5 and fail. Wrapping is thus the caller's work, never the grid's.
    ASSERT_LE(column - 1 + static_cast<int>(glyphs.size()), size_.columns) << "a put runs past the row";
    for (std::size_t i = 0; i < glyphs.size(); ++i) at(row, column + static_cast<int>(i)) = glyphs[i];
    ++puts;
  }
  void scrollUp(int top, int bottom) override {
    // Goes from the top down, so that a row is copied before it is overwritten itself. With top
    // equal to bottom nothing is copied and the row is just blanked.
    for (int row = top; row < bottom; ++row) {
      for (int column = 1; column <= size_.columns; ++column) at(row, column) = at(row + 1, column);
    }
    blank(bottom, bottom);
  }
  void blank(int top, int bottom) override {
    for (int row = top; row <= bottom; ++row) {
      for (int column = 1; column <= size_.columns; ++column) at(row, column) = u' ';
    }
  }
  void placeCursor(ScreenPosition where) override { cursor = where; }
  void showCursor(bool shown) override { visible = shown; }

  char16_t& at(int row, int column) {
    // Row by row from position 1,1: in a window of 4 columns, row 2, column 3 is element (2 - 1) *
    // 4 + 3 - 1 = 6. There is no range check, so callers must stay in the window.
    return cells_[static_cast<std::size_t>((row - 1) * size_.columns + column - 1)];
  }
  std::string rowText(int row) {
    std::string text;
    for (int column = 1; column <= size_.columns; ++column) {
      const char16_t g = at(row, column);
      // Anything outside printable ASCII becomes '~', which keeps failure messages readable. A '~'
      // therefore does not tell which glyph is there; a test that cares must ask at().
      text += (g >= 0x20 && g < 0x7F) ? static_cast<char>(g) : '~';
    }
    return text;
  }

  // Position 0,0 lies outside any window, so a cursor that was never placed cannot pass for a
  // placed one.
  ScreenPosition cursor{0, 0};
  bool visible = true;
  // Counts calls, not glyphs, so a test can tell one long run from many single cells.
  int puts = 0;

 private:
  ScreenSize size_;
  std::vector<char16_t> cells_;
};

// The same bytes to a VT terminal and to the console: both must show the same.
class BothConsoles {
 public:
  explicit BothConsoles(ScreenSize size, ScreenPosition start = {1, 1})
      : terminal(size), cells(size), sequences(size, start, cells) {
    // The terminal starts blank, as the grid does, with its cursor at the start.
    terminal.write("\x1b[" + std::to_string(start.row) + ";" + std::to_string(start.column) + "H");
  }

  void write(ByteView bytes) {
    terminal.write(bytes);
    sequences.write(bytes);
  }

  /// Where the two differ, or empty.
  std::string difference() {
    // Gathers all differences instead of stopping at the first, so one failure message shows the
    // whole pattern. The cursor is checked twice: where the cells were told to put it, and where
    // the interpreter believes it is.
    std::string found;
    for (int row = 1; row <= terminal.rows(); ++row) {
      for (int column = 1; column <= terminal.columns(); ++column) {
        if (terminal.glyph(row, column) != cells.at(row, column)) {
          found += "cell " + std::to_string(row) + "," + std::to_string(column) + "; ";
        }
      }
    }
    const ScreenPosition shown = terminal.cursorAt();
    if (cells.cursor != shown || sequences.cursor() != shown) {
      found += "cursor " + std::to_string(shown.row) + "," + std::to_string(shown.column) + " shown at " +
               std::to_string(cells.cursor.row) + "," + std::to_string(cells.cursor.column) + "; ";
    }
    // A glyph in the last column leaves the cursor there with the wrap still to come. The cursor
    // position alone cannot show that state, yet the next glyph lands elsewhere because of it.
    if (sequences.wrapPending() != terminal.wrapPending()) found += "wrap pending differs; ";
    if (cells.visible != terminal.cursorVisible()) found += "cursor visibility differs; ";
    return found;
  }

  FakeTerminal terminal;
  GridCells cells;
  // Must stay below cells: members are built in the order of declaration, and this one is built on
  // cells.
  ConsoleSequences sequences;
};

// The seed is fixed per case, so a failing run can be repeated with the same steps.
struct RandomCase {
  ScreenSize size;
  unsigned seed;
};

class ConsoleSequencesRandom : public testing::TestWithParam<RandomCase> {};

// Whatever the renderer sends, in pieces cut anywhere, the console shows
// what a VT terminal shows.
TEST_P(ConsoleSequencesRandom, ShowWhatAVtTerminalShows) {
  const RandomCase& c = GetParam();
  std::mt19937 random(c.seed);
  // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero. A plain remainder is
  // used because the standard distributions may give different numbers from one library to
  // another.
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const ScreenPosition start{1 + below(c.size.rows), 1 + below(c.size.columns)};
  BothConsoles consoles(c.size, start);
  ScreenModel model(c.size, start);
  TerminalRenderer renderer(c.size, true);

  // Cuts the bytes into pieces of 1 to 40, the last one limited to what is left: 50 bytes with a
  // first piece of 40 leave 10. A cut may fall inside an escape sequence or a UTF-8 glyph, which
  // the interpreter has to carry over to the next write.
  const auto send = [&](const ByteString& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t piece = std::min(bytes.size() - at, static_cast<std::size_t>(1 + below(40)));
      consoles.write(ByteView(bytes).substr(at, piece));
      at += piece;
    }
  };
  for (int step = 0; step < 500; ++step) {
    switch (below(8)) {
      case 0:
      case 1: {
        // Up to 2 * columns + 1 characters, 25 in a window of 12, so a text can run over two full
        // rows. A third of its bytes are drawn from all 256 values, control characters among them.
        std::string text(static_cast<std::size_t>(below(2 * c.size.columns + 2)), ' ');
        for (char& byte : text) byte = static_cast<char>(below(3) == 0 ? below(256) : 'a' + below(26));
        if (below(2) == 0) {
          model.printText(text);
        } else {
          model.printLine(text);
        }
        break;
      }
      case 2: model.setCursor(1 + below(c.size.rows), 1 + below(c.size.columns)); break;
      case 3: {
        const std::int32_t values[] = {0, 9, -5, 265, 123456789, INT32_MIN};
        model.printNumberField(values[below(6)]);
        break;
      }
      case 4: model.endLine(); break;
      case 5:
        if (below(6) == 0) model.clearScreen();
        break;
      case 6:
        if (below(10) == 0) {
          // The failure report: straight through, wrapping and scrolling the whole window.
          ByteString out;
          std::string text = "\r\nErrore " + std::string(static_cast<std::size_t>(below(c.size.columns * 2)), 'x');
          // These bytes reach the screen without being drawn from the model's cells, so the model
          // is told to forget them. They are sent at once, before a later update can add bytes
          // that build on them.
          model.forgetCells(renderer.writeDirect(model, text + "\r\n", out));
          send(out);
        }
        break;
      default: model.putCharacter(static_cast<char>(below(256))); break;
    }
    // Rendering follows about a third of the steps, so several changes pile up and the renderer
    // has to bring them out together. The assertion stops at the first difference, which names the
    // step to look at.
    if (below(3) == 0) {
      ByteString out;
      renderer.update(model, out);
      send(out);
      ASSERT_EQ(consoles.difference(), "") << "after step " << step;
    }
  }
  ByteString out;
  // The last steps may still be waiting for an update, so the final comparison comes after finish.
  renderer.finish(model, out);
  send(out);
  EXPECT_EQ(consoles.difference(), "");
  EXPECT_TRUE(consoles.terminal.errors.empty());
}

// Sizes are columns first, then rows. The narrow windows force the edge cases: with 1 column every
// glyph stands in the last column, and with 2 rows a few line feeds already scroll.
INSTANTIATE_TEST_SUITE_P(Renderer, ConsoleSequencesRandom,
                         testing::Values(RandomCase{{80, 25}, 1}, RandomCase{{12, 6}, 2}, RandomCase{{5, 3}, 3},
                                         RandomCase{{7, 2}, 4}, RandomCase{{1, 4}, 5}, RandomCase{{20, 8}, 6}),
                         [](const testing::TestParamInfo<RandomCase>& test) {
                           // Test names may hold letters, digits and underscores, so the parts are
                           // joined with letters, as in "80x25Seed1".
                           return std::to_string(test.param.size.columns) + "x" +
                                  std::to_string(test.param.size.rows) + "Seed" + std::to_string(test.param.seed);
                         });

struct SequenceCase {
  const char* label;
  ByteString bytes;
  // Must hold three texts of four characters as rowText spells them; the test reads all three
  // without checking the count.
  std::vector<std::string> rows;  // of a 4 x 3 window
  ScreenPosition cursor;
};

class ConsoleSequencesCase : public testing::TestWithParam<SequenceCase> {};

TEST_P(ConsoleSequencesCase, CarryOutTheSequence) {
  const SequenceCase& c = GetParam();
  GridCells cells({4, 3});
  ConsoleSequences sequences({4, 3}, {1, 1}, cells);
  sequences.write(c.bytes);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(cells.rowText(row), c.rows[row - 1]) << "row " << row;
  EXPECT_EQ(cells.cursor, c.cursor);
}

// In TheNextGlyphWraps, Z fills row 1, column 4, and y wraps to row 2, column 1, leaving the
// cursor at 2,2. In the region case, ESC D on row 2 scrolls rows 1 and 2: 2222 moves up, row 2
// goes blank, 3333 stays; resetting the region then takes the cursor home. Literals are split
// after \x1b where a hex digit follows, since the compiler would read it as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ConsoleSequencesCase,
    testing::Values(
        SequenceCase{"TheBottomRightCellIsWrittenWithoutAScroll", "\x1b[3;4HZ", {"    ", "    ", "   Z"}, {3, 4}},
        SequenceCase{"TheNextGlyphWraps", "ab\x1b[1;4HZy", {"ab Z", "y   ", "    "}, {2, 2}},
        SequenceCase{"IndexAtTheRegionsBottomScrollsTheRegionOnly",
                     "1111\r\n2222\x1b[3;1H3333\x1b[1;2r\x1b[2;1H\x1b" "D\x1b[r",
                     {"2222", "    ", "3333"}, {1, 1}},
        SequenceCase{"LineFeedOnTheLastRowScrollsTheWholeWindow", "a\r\nb\r\nc\r\nd", {"b   ", "c   ", "d   "}, {3, 2}},
        SequenceCase{"LineFeedKeepsTheColumn", "ab\ncd", {"ab  ", "  cd", "    "}, {2, 4}},
        SequenceCase{"EraseLineAndClear", "abcd\r\nefgh\x1b[2K", {"abcd", "    ", "    "}, {2, 4}},
        SequenceCase{"ClearKeepsTheCursor", "ab\x1b[0m\x1b[2J", {"    ", "    ", "    "}, {1, 3}},
        SequenceCase{"MovesAreClampedToTheWindow", "\x1b[9;9Hx\x1b[0;0Hy", {"y   ", "    ", "   x"}, {1, 2}},
        SequenceCase{"Utf8GlyphsTakeOneCellEach", "\xe2\x98\xba\xc3\xa0.", {"~~. ", "    ", "    "}, {1, 4}},
        SequenceCase{"UnknownSequencesAreIgnored", "\x1b[5Xa\x1b" "7b", {"ab  ", "    ", "    "}, {1, 3}}),
    [](const testing::TestParamInfo<SequenceCase>& test) { return std::string(test.param.label); });

TEST(ConsoleSequences, ASequenceCutShortIsFinishedByTheNextWrite) {
  GridCells cells({4, 3});
  ConsoleSequences sequences({4, 3}, {1, 1}, cells);
  // The first four pieces make one move to row 2, column 3; the next three are the bytes of one
  // glyph. The x after them shows that the interpreter is back to plain text.
  for (const char* piece : {"\x1b", "[2", ";3", "H", "\xe2", "\x98", "\xba", "x"}) sequences.write(piece);
  EXPECT_EQ(cells.rowText(2), "  ~x");
  EXPECT_EQ(cells.at(2, 3), u'\u263A');
}

TEST(ConsoleSequences, GlyphsSideBySideArePutInOneGo) {
  GridCells cells({80, 3});
  ConsoleSequences sequences({80, 3}, {1, 1}, cells);
  sequences.write("Ricerca di D1.org\x1b[2;5HFile");
  // The move between the texts ends the first run, so 17 and 4 glyphs make two puts rather than
  // 21.
  EXPECT_EQ(cells.puts, 2);
}

TEST(ConsoleSequences, TheCursorIsShownAndHiddenAsAsked) {
  GridCells cells({4, 3});
  ConsoleSequences sequences({4, 3}, {1, 1}, cells);
  // Hiding comes first because the cells start with the cursor visible; asking for it to be shown
  // would otherwise prove nothing.
  sequences.write("\x1b[?25l");
  EXPECT_FALSE(cells.visible);
  sequences.write("\x1b[?25h");
  EXPECT_TRUE(cells.visible);
}

}  // namespace
}  // namespace greltix::test
