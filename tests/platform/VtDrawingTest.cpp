// SPDX-License-Identifier: MIT
#include "platform/VtDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace greltix {
namespace {

/// What a VT drawing hands its channel.
class RecordedChannel final : public VtChannel {
 public:
  // One element for each send call, so a test sees how many pieces went out as well as their
  // bytes.
  std::vector<ByteString> sent;
  // Empty until the drawing first calls keepForAbruptEnd; after that it holds the latest bytes. An
  // empty string therefore differs from no value: the drawing did call, with nothing to keep.
  std::optional<ByteString> kept;

  void send(ByteView bytes) override { sent.emplace_back(bytes); }
  void keepForAbruptEnd(ByteView bytes) override { kept = ByteString(bytes); }
};

// The operations run on a fresh drawing, and bytes is the whole output expected from them. A row
// that leaves out utf8 gets UTF-8 glyphs.
struct SequenceCase {
  const char* name;
  std::function<void(VtDrawing&)> operations;
  ByteString bytes;
  bool utf8 = true;
};

class Sequences : public testing::TestWithParam<SequenceCase> {};

// On a window of 10 x 4 whose cursor position is not known at first.
TEST_P(Sequences, AreSentInOnePieceAtTheFlush) {
  const SequenceCase& c = GetParam();
  RecordedChannel channel;
  VtDrawing drawing(channel, {10, 4}, c.utf8);
  c.operations(drawing);
  EXPECT_TRUE(channel.sent.empty()) << "sent before the flush";
  drawing.flush();
  // Comparing with a vector of one element demands a single send; the right bytes in two pieces
  // would fail.
  EXPECT_EQ(channel.sent, std::vector<ByteString>{c.bytes});
}

// Positions are row, then column, counted from 1. Where ESC is followed by D, the literal is
// split, since D is a hex digit and would be drawn into the \x1b escape. Blanking resets the
// attributes first, because many terminals erase with the current background colour. Rows 1 to 4
// are the whole window here and take one erase without a move; rows 2 to 3 take a move and an
// erase each.
INSTANTIATE_TEST_SUITE_P(VtDrawing, Sequences,
                         testing::Values(SequenceCase{"glyphs_after_a_move",
                                                      [](VtDrawing& d) {
                                                        d.put({2, 3}, "ab");
                                                      },
                                                      "\x1b[2;3Hab"},
                                         SequenceCase{"glyphs_where_the_cursor_stands_need_no_move",
                                                      [](VtDrawing& d) {
                                                        // Two glyphs from column 1 leave the cursor at
                                                        // column 3, and two more at column 5. Both later
                                                        // positions are thus already reached and add no
                                                        // bytes.
                                                        d.put({1, 1}, "ab");
                                                        d.put({1, 3}, "cd");
                                                        d.placeCursor({1, 5});
                                                      },
                                                      "\x1b[1;1Habcd"},
                                         // The terminal holds the wrap back after the last column: the cursor
                                         // shows there, but only a move makes it so.
                                         SequenceCase{"a_move_follows_glyphs_up_to_the_last_column",
                                                      [](VtDrawing& d) {
                                                        d.put({1, 9}, "ab");
                                                        d.placeCursor({1, 10});
                                                      },
                                                      "\x1b[1;9Hab\x1b[1;10H"},
                                         SequenceCase{"glyphs_as_utf8",
                                                      [](VtDrawing& d) {
                                                        // The bytes are code page 437 glyphs: 0x85 is à,
                                                        // 0x01 is ☺ and 0x7F is ⌂. The last two must reach
                                                        // the terminal as characters, because as raw bytes
                                                        // they would be control codes.
                                                        d.put({1, 1}, "gi\x85 \x01\x7F");
                                                      },
                                                      "\x1b[1;1Hgi\xC3\xA0 \xE2\x98\xBA\xE2\x8C\x82"},
                                         SequenceCase{"glyphs_as_ascii",
                                                      [](VtDrawing& d) {
                                                        // Each byte outside printable ASCII becomes one
                                                        // question mark, so the glyphs after it keep their
                                                        // columns; '~', the last printable one, passes
                                                        // unchanged.
                                                        d.put({1, 1}, "gi\x85 \x01\x7F~");
                                                      },
                                                      "\x1b[1;1Hgi? ??~", false},
                                         SequenceCase{"a_scroll_sets_its_region_and_resets_it",
                                                      [](VtDrawing& d) {
                                                        // ESC D moves the region up only when the cursor is
                                                        // on its bottom row, hence the move to row 3 and
                                                        // then one ESC D for each of the two rows. The final
                                                        // move is written out in full, so the drawing does
                                                        // not rely on where resetting the region left the
                                                        // cursor. A region needs at least two rows, which is
                                                        // why the next case erases its single row instead.
                                                        d.scrollUp(1, 3, 2);
                                                        d.placeCursor({1, 1});
                                                      },
                                                      "\x1b[1;3r\x1b[3;1H\x1b"
                                                      "D\x1b"
                                                      "D\x1b[r\x1b[1;1H"},
                                         SequenceCase{"a_region_of_one_row_is_erased",
                                                      [](VtDrawing& d) { d.scrollUp(1, 1, 1); }, "\x1b[1;1H\x1b[2K"},
                                         SequenceCase{"the_whole_window_blank", [](VtDrawing& d) { d.blank(1, 4); },
                                                      "\x1b[0m\x1b[2J"},
                                         SequenceCase{"rows_blank", [](VtDrawing& d) { d.blank(2, 3); },
                                                      "\x1b[0m\x1b[2;1H\x1b[2K\x1b[3;1H\x1b[2K"},
                                         SequenceCase{"the_cursor_placed_twice_moves_once",
                                                      [](VtDrawing& d) {
                                                        // The first call makes the position known, so the
                                                        // second adds nothing.
                                                        d.placeCursor({2, 2});
                                                        d.placeCursor({2, 2});
                                                      },
                                                      "\x1b[2;2H"},
                                         SequenceCase{"the_cursor_hidden_and_shown",
                                                      [](VtDrawing& d) {
                                                        // Unlike repeated moves, both changes are sent, even
                                                        // though the second undoes the first.
                                                        d.showCursor(false);
                                                        d.showCursor(true);
                                                      },
                                                      "\x1b[?25l\x1b[?25h"},
                                         SequenceCase{"a_hand_over",
                                                      [](VtDrawing& d) {
                                                        // The region reset has to come before the move,
                                                        // because resetting it sends the cursor to the home
                                                        // position.
                                                        d.handOver({false, {3, 1}});
                                                      },
                                                      "\x1b[r\x1b[?25h\x1b[3;1H"},
                                         SequenceCase{"a_hand_over_below_the_bottom_row",
                                                      [](VtDrawing& d) {
                                                        // With true, an ESC D follows the move. On row 4 of
                                                        // a window of 4 rows it scrolls the window by one,
                                                        // which leaves the cursor on a fresh row.
                                                        d.handOver({true, {4, 1}});
                                                      },
                                                      "\x1b[r\x1b[?25h\x1b[4;1H\x1b"
                                                      "D"}),
                         [](const testing::TestParamInfo<SequenceCase>& test) { return std::string(test.param.name); });

// Flushes one and three have nothing pending and must not even send an empty piece, which would
// show up as an extra element.
TEST(VtDrawing, AFlushWithNothingDrawnSendsNothing) {
  RecordedChannel channel;
  VtDrawing drawing(channel, {10, 4}, true);
  drawing.flush();
  drawing.put({1, 1}, "x");
  drawing.flush();
  drawing.flush();
  EXPECT_EQ(channel.sent, std::vector<ByteString>{"\x1b[1;1Hx"});
}

TEST(VtDrawing, TheAbruptEndIsKeptWithTheChannelUntilTheHandOver) {
  RecordedChannel channel;
  VtDrawing drawing(channel, {10, 4}, true);
  // These are the same bytes a hand-over with these arguments sends, but they go to the channel's
  // keeping and not into the pending output.
  drawing.keepForAbruptEnd({true, {4, 1}});
  EXPECT_EQ(channel.kept, ByteString("\x1b[r\x1b[?25h\x1b[4;1H\x1b"
                                     "D"))
      << "kept at once, not at the flush";
  // A second call replaces what was kept and does not add to it.
  drawing.keepForAbruptEnd({false, {2, 1}});
  EXPECT_EQ(channel.kept, ByteString("\x1b[r\x1b[?25h\x1b[2;1H"));
  EXPECT_TRUE(channel.sent.empty());
  // The hand-over must clear the kept bytes by keeping an empty string; otherwise an abrupt end
  // after it would move the cursor a second time.
  drawing.handOver({false, {2, 1}});
  EXPECT_EQ(channel.kept, ByteString()) << "nothing is left to do at an end after the hand-over";
}

// No position means that the parser must refuse the reply.
struct ReplyCase {
  const char* reply;
  std::optional<ScreenPosition> position;
};

class CursorReport : public testing::TestWithParam<ReplyCase> {};

TEST_P(CursorReport, IsReadOrRefused) { EXPECT_EQ(parseCursorReport(GetParam().reply), GetParam().position); }

// Bytes before the escape sequence are skipped. The refused replies are, in order: nothing at all,
// no closing R, no digits for the row, one number only, a row of 0 where counting starts at 1, and
// O in place of the bracket.
INSTANTIATE_TEST_SUITE_P(VtDrawing, CursorReport,
                         testing::Values(ReplyCase{"\x1b[24;1R", ScreenPosition{24, 1}},
                                         ReplyCase{"\x1b[7;132R", ScreenPosition{7, 132}},
                                         ReplyCase{"ab\x1b[3;4R", ScreenPosition{3, 4}},  // keys typed ahead
                                         ReplyCase{"", std::nullopt}, ReplyCase{"\x1b[24;1", std::nullopt},
                                         ReplyCase{"\x1b[;1R", std::nullopt}, ReplyCase{"\x1b[24R", std::nullopt},
                                         ReplyCase{"\x1b[0;5R", std::nullopt}, ReplyCase{"\x1bO24;1R", std::nullopt}));

}  // namespace
}  // namespace greltix
