// SPDX-License-Identifier: MIT
#include "platform/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Failure.h"
#include "platform/NumberField.h"
#include "support/FakeConsoleHost.h"
#include "support/FakeTerminal.h"

namespace greltix {
namespace {

using test::FakeConsoleHost;
using test::FakeTerminal;

// Checks what a Console sends out by running it against a fake host and a fake terminal in place
// of real streams. A test prepares the host first, because the Console settles its mode when it is
// built, then prints and compares the host's output bytes or the terminal's rows with the expected
// ones. Time is the host's `now`, moved by hand, so printed text stays waiting until the test
// moves the clock, prints a great deal or calls flush. The parameterised tests build their own
// host, since they do not use the shared fixture.
std::string prior(int row, int columns) {
  std::string text = "before " + std::to_string(row);
  text.resize(static_cast<std::size_t>(columns), '.');
  return text;
}

/// A fake terminal of 40 x 8 that showed numbered rows before the run, with
/// its cursor at `cursor` (nullopt: it does not answer).
struct ConsoleTest : testing::Test {
  // Fixture members outlive a Console that is local to a test body. That order matters, because
  // the Console's destructor still writes waiting output to the host.
  FakeConsoleHost host;
  FakeTerminal terminal{{40, 8}};

  // Called before the Console is built, so that the cursor answer and the old rows are in place
  // when it starts. The 8 rows and 40 columns must agree with the size given to `terminal`, or the
  // row comparisons in the tests no longer hold.
  void showPrior(std::optional<ScreenPosition> cursor) {
    terminal.toldCursor = cursor;
    for (int row = 1; row <= 8; ++row) terminal.showBefore(row, prior(row, 40));
  }
};

// The field is 8 wide and right-aligned, so 9 comes out as seven blanks and the digit after the 11
// characters of text. The CR LF comes from the field itself, not from flush.
TEST_F(ConsoleTest, RedirectedCounterLineIsTheTextTheFieldAndCrLf) {
  Console console(host);
  console.printText("Ricerca di ");
  console.printNumberField(9);
  console.flush();
  EXPECT_EQ(host.output, "Ricerca di        9\r\n");
}

// Redirected counters go straight into the output buffer: fields of every
// length, and lines enough for the buffer to grow several times under them.
TEST_F(ConsoleTest, RedirectedCountersOfEveryFieldLengthComeOutWhole) {
  // A value that fits in 8 characters is padded on the left; a longer one is printed whole behind
  // a "%". The pairs sit on both sides of that edge: 99999999 and -1234567 just fill the field,
  // while 100000000 needs nine digits and gets the "%". Equal values stand next to each other so
  // that a repeated counter is covered too.
  const std::pair<std::int32_t, const char*> fields[] = {
      {9, "       9"},        {-1234567, "-1234567"}, {123456789, "%123456789"}, {INT32_MIN, "%-2147483648"},
      {99999999, "99999999"}, {99999999, "99999999"}, {100000000, "%100000000"}, {0, "       0"},
      {0, "       0"},        {-1, "      -1"}};
  constexpr std::size_t kFields = sizeof fields / sizeof fields[0];
  Console console(host);
  std::string expected;
  // 3000 fields go through the ten pairs 300 times, so each field length is met at many different
  // fill levels of the buffer.
  for (std::size_t i = 0; i < 3000; ++i) {
    const auto& [value, field] = fields[i % kFields];
    console.printNumberField(value);
    expected += std::string(field) + "\r\n";
  }
  console.flush();
  EXPECT_EQ(host.output, expected);
}

struct RedirectedFitCase {
  const char* what;
  std::size_t before;  // bytes printed first
  std::size_t length;  // bytes of the next text
  // True when a CR LF must appear before the second text. That happens when the line already holds
  // something and both lengths together exceed 80 columns.
  bool lineEndBetween;
};

class RedirectedFit : public testing::TestWithParam<RedirectedFitCase> {};

// The two texts are printed separately because the decision is taken once per text, before it is
// written: a text is never split, only moved to a new line as a whole.
TEST_P(RedirectedFit, MeasuresTheRedirectedColumn) {
  const RedirectedFitCase& c = GetParam();
  FakeConsoleHost host;
  Console console(host);
  console.setCursor(3, 70);  // the screen cursor does not count
  const std::string first(c.before, 'a');
  const std::string second(c.length, 'b');
  console.printText(first);
  console.printText(second);
  console.flush();
  EXPECT_EQ(host.output, first + (c.lineEndBetween ? "\r\n" : "") + second);
}

// With 68 bytes before, 68 + 12 = 80 still fits; with 69 the sum is 81 and the text moves down. At
// column 1 even 200 or 256 bytes stay together, as a line end would gain nothing. 150 bytes run
// past column 80 unbroken, and only the next text, although empty, brings the line end; after
// exactly 80 an empty text brings none.
INSTANTIATE_TEST_SUITE_P(Console, RedirectedFit,
                         testing::Values(RedirectedFitCase{"exact_fit", 68, 12, false},
                                         RedirectedFitCase{"one_too_many", 69, 12, true},
                                         RedirectedFitCase{"long_text_at_column_1", 0, 200, false},
                                         RedirectedFitCase{"never_wraps_by_itself", 150, 0, true},
                                         RedirectedFitCase{"full_line_takes_empty_text", 80, 0, false},
                                         RedirectedFitCase{"text_of_256_at_column_1", 0, 256, false}),
                         [](const testing::TestParamInfo<RedirectedFitCase>& test) {
                           return std::string(test.param.what);
                         });

// The 80 b's fit only if printLine put the column back to 1, and the 80 c's only if the field's
// own CR LF did. The field follows a full line directly, ending at column 88, so number fields do
// not start a new line as texts do.
TEST_F(ConsoleTest, RedirectedLineEndsResetTheColumn) {
  Console console(host);
  console.printLine(std::string(70, 'a'));
  console.printText(std::string(80, 'b'));
  console.printNumberField(-5);
  console.printText(std::string(80, 'c'));
  console.flush();
  EXPECT_EQ(host.output, std::string(70, 'a') + "\r\n" + std::string(80, 'b') + "      -5\r\n" + std::string(80, 'c'));
}

// Two positions are kept apart here: the column of the redirected output, which decides line ends,
// and the screen cursor, which only setCursor and clearScreen move in this test. printLine and
// printText must leave the latter alone.
TEST_F(ConsoleTest, RedirectedPrintingLeavesTheScreenCursorWhereTheScreenOperationsPutIt) {
  Console console(host);
  EXPECT_EQ(console.cursorRow(), 24) << "no terminal: the cursor starts as on row H";
  EXPECT_EQ(console.cursorColumn(), 1);
  console.printLine("x");
  EXPECT_EQ(console.cursorRow(), 24);
  console.setCursor(3, 7);
  console.printText("Ricerca di ");
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 7);
  console.clearScreen();
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, RedirectedScreenOperationsWriteNothingToStandardOutput) {
  showPrior(ScreenPosition{4, 1});
  // Standard output is redirected, yet a terminal can still be reached, so the two destinations
  // can be told apart.
  host.useRedirected(terminal);
  {
    Console console(host);
    console.setCursor(2, 3);
    console.clearScreen();
    console.printLine("only to standard output");
    console.flush();
    // finish runs explicitly and the destructor follows at the closing brace. The single hand-over
    // expected below shows that the destructor does not hand the terminal over again.
    console.finish();
  }
  EXPECT_EQ(host.output, "only to standard output\r\n");
  // The controlling terminal shows the screen operations, not the texts.
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(terminal.rowText(row), std::string(40, ' ')) << row;
  EXPECT_EQ(terminal.cursorAt(), (ScreenPosition{1, 1}));
  EXPECT_EQ(terminal.handOvers.size(), 1u);
  EXPECT_TRUE(terminal.errors.empty());
}

// Output thrown away (a run on a copy) gets no number fields, and the cursor
// the patches ask for is where it is for output kept.
TEST_F(ConsoleTest, OutputThrownAwayHasNoNumberFieldsAndTheSameCursor) {
  FakeConsoleHost kept;
  host.discards = true;
  Console discarding(host), keeping(kept);
  const std::int32_t fields[] = {9, 265, 521};
  for (Console* console : {&discarding, &keeping}) {
    console->setCursor(3, 7);
    console->printText("Ricerca di ");
    // This call moves the cursor to 3, 18 before its fields. A console that discards output must
    // still make that move while dropping the digits and their line ends.
    console->printNumberFields(3, 18, fields);
    console->printNumberField(777);
    console->printLine("x");
    console->flush();
  }
  EXPECT_EQ(host.output, "Ricerca di x\r\n");
  EXPECT_EQ(kept.output, "Ricerca di        9\r\n     265\r\n     521\r\n     777\r\nx\r\n");
  EXPECT_EQ(discarding.cursorRow(), keeping.cursorRow());
  EXPECT_EQ(discarding.cursorColumn(), keeping.cursorColumn());
  // The fixed value is needed besides the comparison: if both consoles had skipped the move, they
  // would still agree, at column 7.
  EXPECT_EQ(discarding.cursorColumn(), 18);
}

TEST_F(ConsoleTest, ScreenModeDrawsOnTheTerminalAndNotOnStandardOutput) {
  showPrior(ScreenPosition{3, 1});
  host.useScreen(terminal);
  Console console(host);
  EXPECT_FALSE(console.redirected());
  EXPECT_TRUE(console.interactive());
  console.printText("Ricerca di ");
  console.printText("D1.org");
  console.printNumberField(265);
  console.flush();
  EXPECT_EQ(host.outputWrites, 0);
  // 11 + 6 characters of text and 8 of the field fill columns 1 to 25, so the old row shows again
  // from offset 25. The field's line end moves the cursor to row 4 without blanking the rest of
  // row 3.
  EXPECT_EQ(terminal.rowText(3), "Ricerca di D1.org     265" + prior(3, 40).substr(25));
  EXPECT_EQ(terminal.rowText(2), prior(2, 40));
  EXPECT_EQ(terminal.cursorAt(), (ScreenPosition{4, 1}));
  EXPECT_TRUE(terminal.errors.empty());
}

struct StartCase {
  const char* what;
  std::optional<ScreenPosition> answer;
};

class StartOnRowH : public testing::TestWithParam<StartCase> {};

// With 8 rows the text area is rows 1 to 7. A cursor on row 8, or an unknown one, is taken as the
// start of row 7 after one scroll, but the scroll is put off until something is printed. Old row 2
// then stands on row 1, old row 7 on row 6, and the new text on row 7.
TEST_P(StartOnRowH, ScrollsTheTextAreaOnceAtTheFirstOperation) {
  FakeConsoleHost host;
  FakeTerminal terminal({40, 8});
  terminal.toldCursor = GetParam().answer;
  for (int row = 1; row <= 8; ++row) terminal.showBefore(row, prior(row, 40));
  host.useScreen(terminal);
  Console console(host);
  console.flush();
  EXPECT_EQ(terminal.rowText(7), prior(7, 40)) << "nothing moves before an operation";
  // Puts the clock far past the update interval, so that a query which drew when an update was due
  // would be caught.
  host.now = 1000;
  EXPECT_EQ(console.cursorRow(), 7);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(terminal.rowText(7), prior(7, 40)) << "asking draws nothing, whatever the clock";
  console.printText("first");
  console.flush();
  EXPECT_EQ(terminal.rowText(1), prior(2, 40));
  EXPECT_EQ(terminal.rowText(6), prior(7, 40));
  EXPECT_EQ(terminal.rowText(7), "first" + std::string(35, ' '));
  EXPECT_EQ(terminal.rowText(8), prior(8, 40)) << "row H does not scroll";
}

INSTANTIATE_TEST_SUITE_P(Console, StartOnRowH,
                         testing::Values(StartCase{"answered", ScreenPosition{8, 1}},
                                         StartCase{"unanswered", std::nullopt}),
                         [](const testing::TestParamInfo<StartCase>& test) { return std::string(test.param.what); });

// The far corner, row 8 and column 40, is accepted, which shows that both limits are inclusive.
// One column further raises an end that carries the illegal-call code.
TEST_F(ConsoleTest, TheScreenSizeIsTheTerminals) {
  showPrior(ScreenPosition{1, 1});
  host.useScreen(terminal);
  Console console(host);
  console.setCursor(8, 40);
  const auto end = endRaisedBy([&] { console.setCursor(8, 41); });
  ASSERT_TRUE(end) << "column 41 of a 40-column screen was accepted";
  EXPECT_EQ(end->failureCode, failure::kIllegalCall);
}

// The terminal is there but does not tell its size. Reaching row 25, column 80 shows that the
// fallback is in use and not the 40 x 8 of the fixture.
TEST_F(ConsoleTest, WithoutASizeTheScreenIs80By25) {
  terminal.toldSize.reset();
  host.useRedirected(terminal);
  Console console(host);
  console.setCursor(25, 80);
  EXPECT_TRUE(endRaisedBy([&] { console.setCursor(26, 1); }));
}

TEST_F(ConsoleTest, ACursorOutsideTheScreenFailsWith5AtTheCallersPlace) {
  Console console(host);
  // Captured once and passed in, so that the same place can be compared with the location in the
  // raised end.
  const greltix::CallSite here = greltix::CallSite::current();
  const auto end = endRaisedBy([&] { console.setCursor(0, 1, here); });
  ASSERT_TRUE(end) << "row 0 was accepted";
  EXPECT_EQ(end->failureCode, failure::kIllegalCall);
  EXPECT_EQ(end->location, Location::of(here));
}

// The text is added before the clock is looked at, so the "z" printed at 100 goes out in the same
// write as the text that was waiting. That write restarts the interval: "w" is not due at 199 but
// is at 200.
TEST_F(ConsoleTest, OutputWaitsForTheClockAndGoesOutInOneWrite) {
  Console console(host);
  for (int i = 0; i < 50; ++i) console.printText("x");
  host.now = 99;
  console.printText("y");
  EXPECT_EQ(host.outputWrites, 0);
  host.now = 100;
  console.printText("z");
  EXPECT_EQ(host.outputWrites, 1);
  EXPECT_EQ(host.output, std::string(50, 'x') + "yz");
  console.printText("w");
  host.now = 199;
  console.setCursor(1, 1);
  EXPECT_EQ(host.outputWrites, 1) << "100 ms from the last update, not from the start";
  host.now = 200;
  console.cursorRow();
  console.cursorColumn();
  EXPECT_EQ(host.outputWrites, 1) << "the queries only ask";
  console.clearScreen();
  EXPECT_EQ(host.outputWrites, 2) << "every other operation looks at the clock";
  console.flush();
  EXPECT_EQ(host.outputWrites, 2) << "nothing waiting, nothing written";
}

// A clock that may be `lag` ms behind is read as early as it may be: after
// each update the output waits for 100 - lag ms on it, no less and no more.
class ConsoleLaggingClock : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ConsoleLaggingClock, OutputGoesOutOnceTheWholeIntervalMayHavePassed) {
  const std::uint64_t lag = GetParam();
  FakeConsoleHost host;
  host.lag = lag;
  Console console(host);
  for (int update = 1; update <= 3; ++update) {
    // With a lag of 16 the output is due 84 ms after the last update, so nothing may go out at 83.
    // The lag must stay below 100 for this unsigned sum to give a later time.
    const std::uint64_t due = host.now + 100 - lag;
    host.now = due - 1;
    console.printText("x");
    EXPECT_EQ(host.outputWrites, update - 1) << "1 ms early, update " << update;
    host.now = due;
    // An empty text adds no bytes but still looks at the clock, so the waiting "x" goes out
    // without changing the expected output.
    console.printText("");
    EXPECT_EQ(host.outputWrites, update) << "update " << update;
  }
  EXPECT_EQ(host.output, "xxx");
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleLaggingClock, testing::Values(0u, 4u, 16u));

// Counters a row apart, as a scan prints them, across the places where a
// field gains a digit or its "%"; and steps that change on the way.
TEST_F(ConsoleTest, RedirectedCountersStepByStepAreTheirFields) {
  // The run from 9'999'113 gains its eighth digit at the fifth value, 10'000'137. The one from
  // 99'996'937 gains its "%" at the thirteenth, 100'000'009, and the one from -600 loses its sign
  // at the fourth, 168. The largest value, 29 x 50'000'000, still fits in 32 bits.
  const std::pair<std::int32_t, std::int32_t> runs[] = {
      {9, 256}, {9'999'113, 256}, {99'996'937, 256}, {7, 1}, {0, 50'000'000}, {123, 256}, {50, 3}, {-600, 256}};
  Console console(host);
  std::string expected;
  for (const auto& [first, step] : runs) {
    for (std::int32_t i = 0; i < 30; ++i) {
      const std::int32_t value = first + i * step;
      console.printNumberField(value);
      expected += numberField(value) + "\r\n";
    }
  }
  console.flush();
  EXPECT_EQ(host.output, expected);
}

// Many counters in one call are the counters one by one, each after its
// cursor move: on a screen and redirected.
TEST_F(ConsoleTest, ManyFieldsAtOnceAreTheFieldsOneByOne) {
  // Holds repeats, a sign, a "%" field and changes of length, so a shorter field also has to cover
  // a longer one printed at the same place.
  const std::vector<std::int32_t> values = {9, 9, 9, 265, 521, -7, 123456789, 99999999, 99999999, 0, 777};
  for (const bool screen : {true, false}) {
    FakeConsoleHost oneByOneHost;
    FakeTerminal oneByOneTerminal({40, 8});
    FakeConsoleHost atOnceHost;
    FakeTerminal atOnceTerminal({40, 8});
    if (screen) {
      oneByOneHost.useScreen(oneByOneTerminal);
      atOnceHost.useScreen(atOnceTerminal);
    }
    Console oneByOne(oneByOneHost);
    Console atOnce(atOnceHost);
    for (Console* console : {&oneByOne, &atOnce}) console->printText("Ricerca di D1.org");
    for (const std::int32_t value : values) {
      // The move is repeated for each value because a field ends its line: on a screen the next
      // one would otherwise land a row lower, at column 1.
      oneByOne.setCursor(3, 18);
      oneByOne.printNumberField(value);
    }
    atOnce.printNumberFields(3, 18, values);
    oneByOne.flush();
    atOnce.flush();
    EXPECT_EQ(atOnceHost.output, oneByOneHost.output) << (screen ? "screen" : "redirected");
    EXPECT_EQ(atOnce.cursorRow(), oneByOne.cursorRow());
    EXPECT_EQ(atOnce.cursorColumn(), oneByOne.cursorColumn());
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(atOnceTerminal.rowText(row), oneByOneTerminal.rowText(row));
  }
}

// A scan prints a number field for every pass, and passes are fast: the
// fields look at the clock on every 64th only, yet the output still goes
// out every 100 ms (a millisecond early at most), however fast they come,
// one at a time or many in one call.
struct FieldPace {
  // How many fields are printed before the fake clock advances by 1 ms.
  int perMillisecond;
  std::size_t perCall;  // 1: printNumberField; more: printNumberFields
};

class ConsoleFieldPace : public testing::TestWithParam<FieldPace> {};

TEST_P(ConsoleFieldPace, OutputGoesOutEvery100Ms) {
  const FieldPace pace = GetParam();
  FakeConsoleHost host;
  Console console(host);
  // Taken after construction, so that clock reads made while building the Console do not count
  // against the limit checked at the end.
  const int readsBefore = host.clockReads;
  std::uint64_t lastWrite = 0;
  std::uint64_t longestGap = 0;
  std::uint64_t shortestGap = 1000;
  int writes = 0;
  int fields = 0;
  std::vector<std::int32_t> values;
  while (host.now < 1000) {
    values.clear();
    // The values stay between 9 and 255753, so each redirected field is 8 characters plus CR LF,
    // 10 bytes. At 250 fields a millisecond, 100 ms make 250000 bytes, which stays under the
    // 262144 that would force a write.
    for (std::size_t i = 0; i < pace.perCall; ++i) values.push_back(9 + 256 * ((fields + static_cast<int>(i)) % 1000));
    if (pace.perCall == 1) {
      // The clock-read limit below covers these moves as well, so setCursor may not read the clock
      // for each field either.
      console.setCursor(1, 20);
      console.printNumberField(values.front());
    } else {
      console.printNumberFields(1, 20, values);
    }
    // Time advances only after the call returns, counted field by field, so a large batch can find
    // several milliseconds gone at the next call.
    for (std::size_t i = 0; i < pace.perCall; ++i) {
      if (++fields % pace.perMillisecond == 0) ++host.now;
    }
    if (host.outputWrites != writes) {
      writes = host.outputWrites;
      longestGap = std::max(longestGap, host.now - lastWrite);
      shortestGap = std::min(shortestGap, host.now - lastWrite);
      lastWrite = host.now;
    }
  }
  // Over 1000 ms a write every 100 ms gives ten, but the loop may end before the last of them is
  // made.
  EXPECT_GE(writes, 9);
  EXPECT_LE(longestGap, 100u);
  EXPECT_GE(shortestGap, 98u);
  EXPECT_LE(host.clockReads - readsBefore, fields / 64 + 1) << "the clock was looked at for more than every 64th field";
}

// Up to 250 fields a millisecond, the 256 KiB that go out at once are not
// reached between two updates: the clock alone sets the pace.
INSTANTIATE_TEST_SUITE_P(Console, ConsoleFieldPace,
                         testing::Values(FieldPace{64, 1}, FieldPace{65, 1}, FieldPace{100, 1}, FieldPace{250, 1},
                                         FieldPace{64, 37}, FieldPace{100, 100}, FieldPace{250, 64}));

TEST_F(ConsoleTest, TheTerminalIsDrawnAtTheSamePace) {
  showPrior(ScreenPosition{2, 1});
  host.useScreen(terminal);
  Console console(host);
  // Half an interval has passed, so the 1000 fields below must not draw, although they are
  // numerous enough for the clock to be looked at several times.
  host.now = 50;
  for (std::int32_t i = 0; i < 1000; ++i) {
    console.setCursor(2, 19);
    console.printNumberField(i);
  }
  EXPECT_EQ(terminal.flushes, 0);
  host.now = 150;
  console.cursorRow();
  EXPECT_EQ(terminal.flushes, 0) << "the queries draw nothing";
  console.setCursor(2, 19);
  EXPECT_EQ(terminal.flushes, 0) << "a cursor move draws nothing: the print after it does";
  console.printText("");
  EXPECT_EQ(terminal.flushes, 1);
  EXPECT_EQ(terminal.rowText(2).substr(18, 8), "     999");
  // Drawing works from the final state of the screen: the 999 earlier counters at the same place
  // never reach the terminal, and at most the 8 cells of the last one are put.
  EXPECT_LE(terminal.cellsPut, 8u) << "the last counter only";
  console.flush();
  EXPECT_EQ(terminal.flushes, 1) << "nothing changed since";
}

// The clock stands still, so only the amount of waiting output can cause a write. 10000 lines of
// 202 bytes make 2020000 bytes, about 7.7 times 256 KiB, hence a few writes and not one per line.
TEST_F(ConsoleTest, LargeOutputDoesNotWaitForTheClock) {
  Console console(host);
  const std::string line(200, 'x');
  for (int i = 0; i < 10000; ++i) console.printLine(line);
  EXPECT_GT(host.outputWrites, 0);
  EXPECT_LT(host.outputWrites, 10);
  console.flush();
  EXPECT_EQ(host.output.size(), 10000u * 202u);
}

// Direct output must not overtake printed text, so the waiting text is written first and the
// report after it, as two writes. The report's bytes pass unchanged, the one above 127 included.
TEST_F(ConsoleTest, RedirectedDirectOutputFollowsWhatWasPrintedExactly) {
  Console console(host);
  console.printText("Ricerca di D1.org");
  const ByteView report = "\r\n\r\nFile gi\x85 aperto nel modulo LOSVANDE\r\n";
  console.writeDirect(report);
  EXPECT_EQ(host.output, "Ricerca di D1.org" + std::string(report));
  EXPECT_EQ(host.events, (std::vector<std::string>{"output write", "output write"}));
}

TEST_F(ConsoleTest, ScreenDirectOutputBeginsAtTheCursorAndTheTerminalKeepsIt) {
  showPrior(ScreenPosition{2, 1});
  host.useScreen(terminal);
  Console console(host);
  console.printText("Ricerca di D1.org");
  // From row 2 the two line ends lead to row 4. The 48 characters of the message fill its 40
  // columns and put 8 on row 5, and the closing line end leads to row 6.
  console.writeDirect("\r\n\r\nSTOP nel modulo LOSVANDE all'indirizzo 1234:5678\r\n");
  console.writeDirect("\r\nPremere un tasto per tornare al sistema");
  console.waitForKey();
  // The prompt stands on row 7, so this line end takes the cursor to row 8, where finish must
  // leave it.
  console.writeDirect("\r\n");
  console.finish();
  EXPECT_TRUE(terminal.errors.empty());
  EXPECT_EQ(host.outputWrites, 0);
  EXPECT_EQ(terminal.rowText(2).substr(0, 18), "Ricerca di D1.org.");
  EXPECT_EQ(terminal.rowText(3), prior(3, 40)) << "CR LF moves past a row without blanking it";
  EXPECT_EQ(terminal.rowText(4), "STOP nel modulo LOSVANDE all'indirizzo 1");
  EXPECT_EQ(terminal.rowText(5), "234:5678" + prior(5, 40).substr(8));
  EXPECT_EQ(terminal.rowText(7), "Premere un tasto per tornare al sistema.");
  EXPECT_EQ(terminal.cursorAt(), (ScreenPosition{8, 1})) << "finish leaves it after the prompt";
  EXPECT_EQ(terminal.handOvers, (std::vector<HandOver>{{false, {8, 1}}}));
  EXPECT_TRUE(terminal.cursorVisible());
}

// The clock has not moved, so the flush comes from waitForKey itself. It must precede the wait, or
// the user would be asked for a key without seeing the text.
TEST_F(ConsoleTest, WaitingForAKeyShowsEverythingFirst) {
  showPrior(ScreenPosition{2, 1});
  host.useScreen(terminal);
  Console console(host);
  console.printText("x");
  console.waitForKey();
  EXPECT_EQ(host.events, (std::vector<std::string>{"terminal flush", "key"}));
  EXPECT_EQ(terminal.keyWaits, 1);
}

// A terminal is reachable and input comes from one, but redirected output alone is enough to make
// waitForKey return without waiting.
TEST_F(ConsoleTest, NoKeyIsAwaitedUnlessBothStandardStreamsAreTerminals) {
  showPrior(ScreenPosition{2, 1});
  host.useRedirected(terminal);
  host.inputIsTerminal = true;
  Console console(host);
  EXPECT_FALSE(console.interactive());
  console.waitForKey();
  EXPECT_EQ(terminal.keyWaits, 0);
}

// The host's answers change after construction, and the Console must go on writing to standard
// output as it began.
TEST_F(ConsoleTest, TheModeIsSettledAtConstruction) {
  Console console(host);
  host.outputIsTerminal = true;
  host.inputIsTerminal = true;
  EXPECT_TRUE(console.redirected());
  EXPECT_FALSE(console.interactive());
  console.printLine("still redirected");
  console.flush();
  EXPECT_EQ(host.output, "still redirected\r\n");
}

TEST_F(ConsoleTest, FinishOnceLeavesTheTerminalAsFound) {
  showPrior(ScreenPosition{7, 1});
  host.useScreen(terminal);
  Console console(host);
  console.printLine("a line that scrolls the text area");
  // Exactly 40 characters fill row 7 to its last column. The cursor handed over is then the start
  // of row 8, and the old text of that row must survive.
  console.printText(std::string(40, 'f'));
  console.finish();
  // The count of terminal operations is kept so that a second finish is shown to do nothing at
  // all, not merely to repeat something harmless.
  const int operations = terminal.operations;
  console.finish();
  EXPECT_EQ(terminal.operations, operations);
  EXPECT_EQ(terminal.handOvers, (std::vector<HandOver>{{false, {8, 1}}})) << "a full row hands over the next row";
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_EQ(terminal.cursorAt(), (ScreenPosition{8, 1}));
  EXPECT_EQ(terminal.rowText(8), prior(8, 40));
}

// There is no flush and no clock change, so only the destructor can have written the text. It adds
// no line end of its own.
TEST_F(ConsoleTest, DestroyingTheConsoleWritesWhatIsWaiting) {
  {
    Console console(host);
    console.printText("pending");
  }
  EXPECT_EQ(host.output, "pending");
}

}  // namespace
}  // namespace greltix
