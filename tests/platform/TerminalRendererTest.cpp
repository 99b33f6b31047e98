#include "platform/TerminalRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <string>

#include "platform/Cp437Glyphs.h"
#include "support/FakeTerminal.h"

namespace greltix {
namespace {

using test::FakeTerminal;

/// A model, a renderer and a fake terminal that shows what the renderer sent.
struct Screen {
  Screen(ScreenSize size, std::optional<ScreenPosition> start, bool utf8 = true)
      : model(ScreenModel::atStart(size, start)), renderer(size, utf8), terminal(size, utf8) {
    for (int row = 1; row <= size.rows; ++row) {
      std::string before;
      for (int column = 1; column <= size.columns; ++column) {
        before += static_cast<char>('A' + (row * 7 + column) % 26);
      }
      terminal.showBefore(row, before);
    }
  }

  /// Brings the terminal up to date; returns the bytes it took.
  ByteString update() {
    ByteString bytes;
    renderer.update(model, bytes);
    if (!bytes.empty()) terminal.write(bytes);
    return bytes;
  }

  /// Empty when the terminal shows the model: every known cell drawn with its
  /// glyph, every unknown cell never touched, the terminal in its ordinary
  /// state with the cursor where the model's is.
  std::string difference() const {
    const bool utf8 = terminal.utf8();
    for (int row = 1; row <= model.rows(); ++row) {
      for (int column = 1; column <= model.columns(); ++column) {
        const ScreenCell& cell = model.cell(row, column);
        const std::string at = " at " + std::to_string(row) + "," + std::to_string(column);
        if (!cell.known) {
          if (terminal.touched(row, column)) return "unknown cell drawn over" + at;
          continue;
        }
        const auto byte = static_cast<unsigned char>(cell.byte);
        const char32_t expected =
            utf8 ? cp437Glyph(byte) : (byte >= 0x20 && byte < 0x7F ? byte : U'?');
        if (!terminal.touched(row, column) || terminal.glyph(row, column) != expected) {
          return "wrong glyph" + at;
        }
      }
    }
    if (!terminal.errors.empty()) return "terminal error: " + terminal.errors.front();
    if (!terminal.regionIsWholeWindow()) return "scroll region left set";
    if (!terminal.cursorVisible()) return "cursor left hidden";
    ScreenPosition cursor = model.cursor();
    if (model.rowFull()) {
      cursor = cursor.row < model.rows() ? ScreenPosition{cursor.row + 1, 1}
                                         : ScreenPosition{cursor.row, model.columns()};
    }
    if (terminal.cursorAt() != cursor) {
      return "cursor at " + std::to_string(terminal.cursorAt().row) + "," +
             std::to_string(terminal.cursorAt().column);
    }
    return "";
  }

  ScreenModel model;
  TerminalRenderer renderer;
  FakeTerminal terminal;
};

struct RandomCase {
  ScreenSize size;
  bool utf8;
  unsigned seed;
  bool clears = true;  // without clears, unknown cells stay among the drawn ones
};

class RandomOperations : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomOperations, TerminalShowsTheModelAfterEveryUpdate) {
  const RandomCase& c = GetParam();
  std::mt19937 random(c.seed);
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int rows = c.size.rows;
  const int columns = c.size.columns;
  std::optional<ScreenPosition> start;
  if (below(3) != 0) start = ScreenPosition{1 + below(rows), 1 + below(columns)};
  Screen screen(c.size, start, c.utf8);
  ScreenModel& model = screen.model;

  for (int step = 0; step < 600; ++step) {
    model.settleStart();
    switch (below(10)) {
      case 0:
      case 1:
      case 2: {
        std::string text(static_cast<std::size_t>(below(2 * columns + 2)), ' ');
        for (char& byte : text) byte = static_cast<char>(below(4) == 0 ? below(256) : 'a' + below(26));
        if (below(2) == 0) {
          model.printText(text);
        } else {
          model.printLine(text);
        }
        break;
      }
      case 3:
        model.setCursor(1 + below(rows), 1 + below(columns));
        break;
      case 4: {
        // A short hop along the row leaves a gap of cells between two texts.
        const ScreenPosition at = model.cursor();
        model.setCursor(at.row, std::min(columns, std::max(1, at.column - 3 + below(9))));
        break;
      }
      case 5: {
        const std::int32_t values[] = {0, 9, -5, 265, 12345678, -1234567, 123456789, INT32_MIN};
        model.printNumberField(values[below(8)]);
        break;
      }
      case 6:
        model.endLine();
        break;
      case 7:
        if (c.clears && below(8) == 0) model.clearScreen();
        break;
      default:
        model.putCharacter(static_cast<char>(below(256)));
        break;
    }
    if (below(4) == 0) {
      screen.update();
      ASSERT_EQ(screen.difference(), "") << "after step " << step;
    }
  }
  screen.update();
  EXPECT_EQ(screen.difference(), "");
}

INSTANTIATE_TEST_SUITE_P(TerminalRenderer, RandomOperations,
                         testing::Values(RandomCase{{12, 6}, true, 1}, RandomCase{{12, 6}, false, 2},
                                         RandomCase{{80, 25}, true, 3}, RandomCase{{5, 3}, true, 4},
                                         RandomCase{{7, 2}, true, 5}, RandomCase{{1, 4}, false, 6},
                                         RandomCase{{20, 8}, true, 7}, RandomCase{{20, 8}, true, 8},
                                         RandomCase{{30, 10}, true, 9, false},
                                         RandomCase{{12, 6}, false, 10, false}));

TEST(TerminalRenderer, UnknownCellsKeepWhatTheTerminalShowed) {
  Screen screen({20, 6}, ScreenPosition{3, 5});
  const std::string row2 = screen.terminal.rowText(2);
  const std::string row3 = screen.terminal.rowText(3);
  screen.model.printText("AB");
  screen.model.setCursor(3, 9);
  screen.model.printText("CD");
  screen.update();
  EXPECT_EQ(screen.terminal.rowText(2), row2);
  EXPECT_EQ(screen.terminal.rowText(3),
            row3.substr(0, 4) + "AB" + row3.substr(6, 2) + "CD" + row3.substr(10));
  EXPECT_EQ(screen.difference(), "");
}

TEST(TerminalRenderer, TheTerminalScrollsTheTextAreaAndRowHStaysAsItWas) {
  Screen screen({20, 6}, ScreenPosition{5, 1});
  std::vector<std::string> before;
  for (int row = 1; row <= 6; ++row) before.push_back(screen.terminal.rowText(row));
  screen.model.printLine("one");
  screen.update();
  // Rows 2 to 5 moved up by the terminal: the run never drew them.
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(screen.terminal.rowText(row), before[row]);
  EXPECT_EQ(screen.terminal.rowText(4), "one" + before[4].substr(3));
  EXPECT_EQ(screen.terminal.rowText(5), std::string(20, ' '));
  EXPECT_EQ(screen.terminal.rowText(6), before[5]);

  screen.model.setCursor(6, 1);
  screen.model.printText("status");
  screen.model.setCursor(5, 1);
  for (int i = 0; i < 3; ++i) screen.model.printLine("more");
  screen.update();
  EXPECT_EQ(screen.terminal.rowText(6), "status" + before[5].substr(6));
  EXPECT_EQ(screen.difference(), "");
}

TEST(TerminalRenderer, ScrollsBeyondTheTextAreaCostNoMoreThanOneTextAreaOfIndexes) {
  Screen screen({20, 6}, ScreenPosition{5, 1});
  for (int i = 0; i < 500; ++i) screen.model.printLine("x");
  const ByteString bytes = screen.update();
  EXPECT_LT(bytes.size(), 120u);
  EXPECT_EQ(screen.difference(), "");
}

TEST(TerminalRenderer, ManyCountersBetweenTwoUpdatesAreDrawnOnce) {
  Screen coalesced({80, 25}, ScreenPosition{1, 1});
  Screen eager({80, 25}, ScreenPosition{1, 1});
  for (Screen* screen : {&coalesced, &eager}) {
    screen->model.clearScreen();
    screen->model.printText("Ricerca di D1.org");
    screen->update();
  }
  std::size_t eagerBytes = 0;
  for (std::int32_t i = 1; i <= 1000; ++i) {
    for (Screen* screen : {&coalesced, &eager}) {
      screen->model.setCursor(1, 19);
      screen->model.printNumberField(9 + 256 * i);
    }
    eagerBytes += eager.update().size();
  }
  const ByteString once = coalesced.update();
  EXPECT_LT(once.size(), 40u);
  EXPECT_GT(eagerBytes, 100 * once.size());
  EXPECT_EQ(coalesced.terminal.rowText(1).substr(0, 26), "Ricerca di D1.org   256009");
  EXPECT_EQ(coalesced.difference(), "");
  EXPECT_EQ(eager.difference(), "");
}

TEST(TerminalRenderer, NothingChangedSendsNothing) {
  Screen screen({20, 6}, ScreenPosition{2, 2});
  screen.model.printText("abc");
  screen.update();
  EXPECT_EQ(screen.update(), "");
  screen.model.setCursor(2, 2);
  screen.model.printText("abc");
  EXPECT_EQ(screen.update(), "") << "the same cells and cursor as shown";
}

TEST(TerminalRenderer, GlyphsAreUtf8OrAsciiWithQuestionMarks) {
  Screen unicode({20, 6}, ScreenPosition{1, 1}, true);
  unicode.model.printText("gi\x85 \x01\x7F");
  const ByteString bytes = unicode.update();
  EXPECT_NE(bytes.find("gi\xC3\xA0 \xE2\x98\xBA\xE2\x8C\x82"), ByteString::npos);
  EXPECT_EQ(unicode.terminal.glyph(1, 3), U'\u00E0');

  Screen ascii({20, 6}, ScreenPosition{1, 1}, false);
  ascii.model.printText("gi\x85 \x01\x7F~");
  ascii.update();
  EXPECT_EQ(ascii.terminal.rowText(1).substr(0, 7), "gi? ??~");
  EXPECT_EQ(ascii.terminal.received.find('\x85'), ByteString::npos);
  EXPECT_EQ(ascii.difference(), "");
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
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = cp437Glyph(static_cast<unsigned char>(byte));
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(glyph, static_cast<char32_t>(byte));
    } else {
      EXPECT_GE(glyph, 0xA0u) << byte;
    }
    EXPECT_TRUE(seen.insert(glyph).second) << "two bytes share a glyph: " << byte;
  }
}

TEST(Cp437Glyphs, Utf8FormsHaveTheirLengths) {
  const struct {
    char32_t codePoint;
    ByteView utf8;
  } cases[] = {{U'A', "A"}, {U'\u00E0', "\xC3\xA0"}, {U'\u2302', "\xE2\x8C\x82"},
               {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& c : cases) {
    ByteString out;
    appendUtf8(c.codePoint, out);
    EXPECT_EQ(out, c.utf8);
  }
}

TEST(TerminalRenderer, DirectOutputStartsAtTheCursorAndWrapsAtTheRightEdge) {
  Screen screen({20, 6}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  screen.model.printText("Ricerca di D1.org");
  ByteString bytes;
  const ScreenPosition end = screen.renderer.writeDirect(
      screen.model, "\r\n\r\nSTOP nel modulo LOSVANDE\r\n", bytes);
  screen.terminal.write(bytes);
  EXPECT_TRUE(screen.terminal.errors.empty());
  EXPECT_EQ(screen.terminal.rowText(1), "Ricerca di D1.org   ");
  EXPECT_EQ(screen.terminal.rowText(2), std::string(20, ' '));
  EXPECT_EQ(screen.terminal.rowText(3), "STOP nel modulo LOSV");
  EXPECT_EQ(screen.terminal.rowText(4), "ANDE                ");
  EXPECT_EQ(end, (ScreenPosition{5, 1}));
  EXPECT_EQ(screen.terminal.cursorAt(), end);
  EXPECT_TRUE(screen.terminal.regionIsWholeWindow());
}

TEST(TerminalRenderer, DirectOutputScrollsTheWholeWindowAtTheBottom) {
  Screen screen({10, 4}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  screen.model.setCursor(4, 1);
  screen.model.printText("bottom");
  screen.model.setCursor(3, 1);
  screen.model.printText("third");
  ByteString bytes;
  const ScreenPosition end = screen.renderer.writeDirect(screen.model, "\r\nA\r\nB\x85", bytes);
  screen.terminal.write(bytes);
  // Direct text overwrites what stands in its way, row H included.
  EXPECT_EQ(screen.terminal.rowText(2), "third     ");
  EXPECT_EQ(screen.terminal.rowText(3), "Aottom    ");
  EXPECT_EQ(screen.terminal.rowText(4), "B~        ");
  EXPECT_EQ(screen.terminal.glyph(4, 2), U'\u00E0');
  EXPECT_EQ(end, (ScreenPosition{4, 3}));
  EXPECT_EQ(screen.terminal.cursorAt(), end);

  // Afterwards the terminal is left alone: the model forgets its cells.
  screen.model.forgetCells(end);
  ByteString finish;
  screen.renderer.finish(screen.model, finish);
  screen.terminal.write(finish);
  EXPECT_EQ(screen.terminal.rowText(4), "B~        ");
  EXPECT_EQ(screen.terminal.cursorAt(), end);
}

TEST(TerminalRenderer, DirectOutputFollowsADeferredWrap) {
  Screen screen({10, 4}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  ByteString bytes;
  ScreenPosition end = screen.renderer.writeDirect(screen.model, "0123456789", bytes);
  EXPECT_EQ(end, (ScreenPosition{1, 11}));
  screen.model.forgetCells(end);
  screen.model.printText("x");
  screen.renderer.update(screen.model, bytes);
  screen.terminal.write(bytes);
  EXPECT_EQ(screen.terminal.rowText(1), "0123456789");
  EXPECT_EQ(screen.terminal.rowText(2).substr(0, 2), "x ");
  EXPECT_EQ(screen.terminal.cursorAt(), (ScreenPosition{2, 2}));
  EXPECT_TRUE(screen.terminal.errors.empty());
}

struct FinishCase {
  const char* what;
  ScreenPosition printAt;
  std::size_t length;
  ScreenPosition cursor;
  const char* lastRow;  // row 4 afterwards
};

class Finish : public testing::TestWithParam<FinishCase> {};

TEST_P(Finish, LeavesTheTerminalAsFoundWithTheCursorWhereTheModelsIs) {
  const FinishCase& c = GetParam();
  Screen screen({10, 4}, ScreenPosition{1, 1});
  screen.model.clearScreen();
  screen.model.setCursor(4, 1);
  screen.model.printText("status");
  screen.model.setCursor(c.printAt.row, c.printAt.column);
  screen.model.printText(std::string(c.length, 'x'));
  ByteString bytes;
  screen.renderer.finish(screen.model, bytes);
  screen.terminal.write(bytes);
  EXPECT_TRUE(screen.terminal.errors.empty());
  EXPECT_TRUE(screen.terminal.regionIsWholeWindow());
  EXPECT_TRUE(screen.terminal.cursorVisible());
  EXPECT_FALSE(screen.terminal.wrapPending());
  EXPECT_EQ(screen.terminal.cursorAt(), c.cursor);
  EXPECT_EQ(screen.terminal.rowText(4), c.lastRow);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalRenderer, Finish,
    testing::Values(FinishCase{"mid_row", {2, 3}, 2, {2, 5}, "status    "},
                    FinishCase{"full_row", {2, 1}, 10, {3, 1}, "status    "},
                    FinishCase{"full_bottom_text_row", {3, 1}, 10, {4, 1}, "status    "},
                    FinishCase{"full_row_H", {4, 7}, 4, {4, 1}, "          "}),
    [](const testing::TestParamInfo<FinishCase>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace greltix
