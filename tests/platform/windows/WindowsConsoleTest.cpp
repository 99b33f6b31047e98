// SPDX-License-Identifier: MIT
// The console side of the Windows host. The tests that need a console
// skip without one; tools/test-windows.sh runs them in a terminal too.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/Cp437Glyphs.h"
#include "platform/ScreenModel.h"
#include "platform/TerminalRenderer.h"
#include "platform/windows/ConsoleApiTerminal.h"
#include "platform/windows/ConsoleKeyPrompt.h"
#include "platform/windows/ConsoleWindow.h"
#include "platform/windows/WindowsConsoleHost.h"
#include "platform/windows/WindowsTerminal.h"
#include "support/FakeTerminal.h"

namespace greltix::test {
namespace {

using namespace std::chrono_literals;

// NUL is a character device, as a console is, so the kind of file alone cannot tell them apart.
// Both the check and the opening of a terminal have to turn it down, the latter with a null
// pointer.
TEST(WindowsConsoleHost, AFileOrTheNulDeviceIsNoConsole) {
  const HANDLE nul =
      CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(isConsole(nul));
  EXPECT_EQ(openConsoleTerminal(nul, false), nullptr);
  CloseHandle(nul);
}

// A screen buffer of the process's console, not shown, for the console API to work on.
class ConsoleBufferTest : public testing::Test {
 protected:
  void SetUp() override {
    buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
    // A buffer may be created and still have no usable window, so the size is asked for as well.
    // Skipping here keeps the test body from running, which lets the tests dereference
    // consoleWindowSize without a check of their own.
    if (buffer_ == INVALID_HANDLE_VALUE || !consoleWindowSize(buffer_)) {
      GTEST_SKIP() << "the process has no console";
    }
  }
  void TearDown() override {
    // This runs after a skip too, when there may be no buffer to close.
    if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
  }

  std::u16string rowAt(int row, int columns) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer_, &info);
    // Cells that the read does not fill stay question marks and so show up as differences where
    // something else is expected.
    std::wstring glyphs(static_cast<std::size_t>(columns), L'?');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(buffer_, glyphs.data(), static_cast<DWORD>(columns),
                                COORD{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + row - 1)}, &got);
    return std::u16string(glyphs.begin(), glyphs.end());
  }
  // Positions count from 1, so the fallback of 0, 0 cannot pass for a real cursor position when
  // the query fails.
  ScreenPosition cursorAt() { return consoleWindowCursor(buffer_).value_or(ScreenPosition{0, 0}); }

  // Draws a run's worth of random console operations on `console` and on a
  // cell grid, then checks that the buffer's window shows what the grid shows.
  void drawAndCompare(TerminalDevice& console) {
    const ScreenSize size = *consoleWindowSize(buffer_);
    FakeTerminal grid(size);
    // The fixed seed repeats the same operations on every run with the same window size, so a
    // failure can be reproduced.
    std::mt19937 random(11);
    // Gives 0 to n - 1; n must be above zero.
    const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ScreenModel model(size, {size.rows, 1});
    TerminalDrawing& drawing = console.drawing(size);
    // Both start blank, the cursor at row H.
    drawing.blank(1, size.rows);
    drawing.placeCursor({size.rows, 1});
    drawing.flush();
    TerminalRenderer onConsole(size, drawing);
    TerminalRenderer onGrid(size, grid);

    for (int step = 0; step < 200; ++step) {
      // Of six equally likely values, two print a line and one each goes to the cursor, a number,
      // a possible clear and a direct write.
      switch (below(6)) {
        case 0:
        case 1: {
          // The length runs from 0 to nine more than the row holds, so empty lines and lines past
          // the right edge both occur.
          std::string text(static_cast<std::size_t>(below(size.columns + 10)), ' ');
          // About a third of the bytes are drawn from all 256 values, control codes included; the
          // others are lower-case letters.
          for (char& byte : text) byte = static_cast<char>(below(3) == 0 ? below(256) : 'a' + below(26));
          model.printLine(text);
          break;
        }
        case 2: model.setCursor(1 + below(size.rows), 1 + below(size.columns)); break;
        // INT32_MIN is the longest 32-bit number in decimal, eleven characters with its sign,
        // beside the short 265.
        case 3: model.printNumberField(below(2) == 0 ? 265 : INT32_MIN); break;
        case 4:
          // A clear comes about once in sixty steps; more of them would wipe out most of what the
          // other steps build up.
          if (below(10) == 0) model.clearScreen();
          break;
        default: {
          const ByteView report = "\r\nSTOP nel modulo LOSVANDE\r\n";
          // This text goes to the terminals past the model. Both renderers must write it from the
          // same model state and end at the same position, so the model is told to forget the
          // cells only after both have written.
          const ScreenPosition end = onConsole.writeDirect(model, report);
          ASSERT_EQ(onGrid.writeDirect(model, report), end);
          model.forgetCells(end);
          break;
        }
      }
      // Updating on about a third of the steps lets several changes pile up between two updates.
      // Both renderers are updated at the same steps, so they have the same changes to draw.
      if (below(3) == 0) {
        onConsole.update(model);
        onGrid.update(model);
      }
    }
    onConsole.finish(model);
    onGrid.finish(model);
    // The grid's own complaints come first, since a grid that was driven wrongly is no measure for
    // the console.
    ASSERT_TRUE(grid.errors.empty()) << grid.errors.front();

    for (int row = 1; row <= size.rows; ++row) {
      const std::u16string shown = rowAt(row, size.columns);
      // Differences are counted per row so that a bad row gives one message instead of one for
      // each cell.
      int differing = 0;
      for (int column = 1; column <= size.columns; ++column) {
        // The grid keeps code page 437 bytes while the console hands back UTF-16, so the byte is
        // turned into its glyph before comparing.
        const char16_t wanted = static_cast<char16_t>(cp437Glyph(static_cast<unsigned char>(grid.byte(row, column))));
        if (shown[static_cast<std::size_t>(column - 1)] != wanted) ++differing;
      }
      EXPECT_EQ(differing, 0) << "cells differ on row " << row << ": " << grid.rowText(row);
    }
    EXPECT_EQ(cursorAt(), grid.cursorAt());
  }

  // Starts invalid so that TearDown can tell whether there is a handle to close.
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
};

TEST_F(ConsoleBufferTest, TheConsoleApiShowsWhatTheRendererDraws) {
  ConsoleApiTerminal console(buffer_, false);
  drawAndCompare(console);
}

// Whichever way this console is driven, VT or the console API, it shows
// what the renderer draws (a console that takes the VT mode without
// carrying the sequences out would not).
TEST_F(ConsoleBufferTest, TheTerminalChosenForThisConsoleShowsWhatTheRendererDraws) {
  const std::unique_ptr<TerminalDevice> console = openConsoleTerminal(buffer_, false);
  ASSERT_NE(console, nullptr);
  drawAndCompare(*console);
}

TEST_F(ConsoleBufferTest, AskingWhetherTheConsoleCarriesOutSequencesChangesNothing) {
  const ScreenSize size = *consoleWindowSize(buffer_);
  ConsoleApiTerminal console(buffer_, false);
  TerminalDrawing& drawing = console.drawing(size);
  drawing.put({3, 1}, "abcdefghij");
  // The cursor is put in the middle of the text, where a probe that printed anything or moved the
  // cursor would show.
  drawing.placeCursor({3, 5});
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(buffer_, &mode));
  // The question is asked only if the console accepts the mode. Its answer is not looked at,
  // because only traces left on the screen matter here.
  if (SetConsoleMode(buffer_, mode | WindowsTerminal::kVirtualTerminalMode)) carriesOutSequences(buffer_);
  SetConsoleMode(buffer_, mode);
  // Eleven cells are compared, one more than was written, to catch a character left just after the
  // text.
  EXPECT_EQ(rowAt(3, size.columns).substr(0, 11), u"abcdefghij ");
  EXPECT_EQ(cursorAt(), (ScreenPosition{3, 5}));
}

// Builds one record for a press or a release; a character of 0 stands for a key that types
// nothing, such as Shift.
INPUT_RECORD keyEvent(WORD key, wchar_t character, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

// Keys go into the console input as a typing user's would.
void type(WORD key, wchar_t character, bool down) {
  const INPUT_RECORD record = keyEvent(key, character, down);
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &record, 1, &written);
}

TEST(WindowsKeyPrompt, KeysTypedBeforeAreDiscardedAndOnlyAKeyPressEndsTheWait) {
  if (!isConsole(GetStdHandle(STD_INPUT_HANDLE))) GTEST_SKIP() << "standard input is no console";
  type('A', L'a', true);  // typed during the run
  std::atomic<bool> pressed{false};
  // The events come from a second thread because waitForConsoleKey blocks this one. The release of
  // B and the press of Shift come first, and the press of C follows 300 ms later.
  std::thread user([&] {
    std::this_thread::sleep_for(400ms);  // after the pause
    type('B', L'b', false);
    type(VK_SHIFT, 0, true);
    std::this_thread::sleep_for(300ms);
    pressed = true;
    type('C', L'c', true);
  });
  waitForConsoleKey();
  user.join();
  EXPECT_TRUE(pressed) << "the wait ended before the key press";
  // Flushed after the join, when the thread can add nothing more, so that the next test starts
  // with an empty input queue.
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}

TEST(WindowsKeyPrompt, WhatIsTypedWithTheKeyThatEndsTheWaitIsDiscarded) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!isConsole(input)) GTEST_SKIP() << "standard input is no console";
  std::thread user([&] {
    std::this_thread::sleep_for(400ms);  // after the pause
    // The key, its release and the next key, typed together.
    const INPUT_RECORD keys[] = {keyEvent('C', L'c', true), keyEvent('C', L'c', false), keyEvent('D', L'd', true)};
    DWORD written = 0;
    // One call puts all three records in the queue together, so the release and the next key are
    // already waiting when the first press ends the wait.
    WriteConsoleInputW(input, keys, 3, &written);
  });
  waitForConsoleKey();
  user.join();
  // Starts at 1 so that the zero compared below has to come from the call.
  DWORD left = 1;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(input, &left));
  EXPECT_EQ(left, 0u) << "typed input left for whoever reads next";
  FlushConsoleInputBuffer(input);
}

}  // namespace
}  // namespace greltix::test
