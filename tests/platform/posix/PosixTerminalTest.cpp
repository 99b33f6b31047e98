// SPDX-License-Identifier: MIT
#include "platform/posix/PosixTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace greltix {
namespace {

/// A pseudo-terminal pair; the test plays the terminal on the master side.
struct PseudoTerminal : testing::Test {
  // -1 marks an end not opened yet, which lets TearDown close just what SetUp got hold of.
  int master = -1;
  int slave = -1;

  void SetUp() override {
    // O_NOCTTY keeps the pair from becoming the test process's controlling terminal. The slave can
    // be opened only after grantpt and unlockpt, hence the order.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
  }
  // GoogleTest calls this even when an assertion stopped SetUp halfway, so either end may still be
  // -1.
  void TearDown() override {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }

  /// Reads from the master until `wanted` arrives or the time is up.
  std::string awaitFromProgram(const std::string& wanted, std::chrono::milliseconds limit = std::chrono::seconds(1)) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The search runs over all that has arrived so far, so the wanted text may come split over
    // several reads.
    while (seen.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      // Waits at most 50 ms at a time, so the deadline is looked at even when the program writes
      // nothing.
      pollfd ready{master, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char buffer[64];
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) seen.append(buffer, static_cast<std::size_t>(got));
    }
    // When time runs out, this is whatever did arrive; the caller has to check it, and some tests
    // expect the wanted text to be absent.
    return seen;
  }
};

TEST_F(PseudoTerminal, TellsTheWindowSize) {
  winsize window{};
  window.ws_row = 30;
  window.ws_col = 100;
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &window), 0);
  PosixTerminal terminal(slave, false);
  // ScreenSize takes the columns first, whereas winsize is filled with the rows first.
  EXPECT_EQ(terminal.size(), (ScreenSize{100, 30}));
}

TEST_F(PseudoTerminal, AnUnsetWindowSizeIsNotTold) {
  // A terminal whose size was never set reports 0 by 0, which must come out as no size and not as
  // an empty screen.
  winsize window{};
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &window), 0);
  PosixTerminal terminal(slave, false);
  EXPECT_EQ(terminal.size(), std::nullopt);
}

struct AnswerCase {
  const char* what;
  const char* answer;  // nullptr: the terminal stays silent
  std::optional<ScreenPosition> position;
};

class CursorQuestion : public PseudoTerminal, public testing::WithParamInterface<AnswerCase> {};

TEST_P(CursorQuestion, IsAskedWithoutEchoAndTheSettingsPutBack) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  PosixTerminal terminal(slave, false);
  std::string asked;
  // cursor() blocks while it waits for the reply, so a second thread has to play the terminal: it
  // waits for the question and then answers, or stays silent.
  std::thread answering([&] {
    asked = awaitFromProgram("\x1b[6n");
    if (GetParam().answer) {
      const std::string answer = GetParam().answer;
      EXPECT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    }
  });
  const auto started = std::chrono::steady_clock::now();
  const std::optional<ScreenPosition> position = terminal.cursor();
  const auto took = std::chrono::steady_clock::now() - started;
  // The thread writes asked, so it must be joined before that string is read.
  answering.join();

  EXPECT_EQ(asked, "\x1b[6n");
  EXPECT_EQ(position, GetParam().position);
  // Holds for the silent terminal too: cursor() must give up by itself within this time.
  EXPECT_LT(took, std::chrono::milliseconds(600));
  termios after{};
  // Reading the reply unechoed and with a time limit needs changed terminal modes, so the flags
  // and both read limits are compared with those from before.
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  // Nothing of the answer was echoed back to the screen.
  EXPECT_EQ(awaitFromProgram("R", std::chrono::milliseconds(100)).find('R'), std::string::npos);
}

// The reply gives the row before the column, so "12;34" is row 12, column 34. A garbled reply
// counts as none at all.
INSTANTIATE_TEST_SUITE_P(PosixTerminal, CursorQuestion,
                         testing::Values(AnswerCase{"answered", "\x1b[12;34R", ScreenPosition{12, 34}},
                                         AnswerCase{"silent", nullptr, std::nullopt},
                                         AnswerCase{"garbled", "\x1b[x;yR", std::nullopt}),
                         [](const testing::TestParamInfo<AnswerCase>& test) { return std::string(test.param.what); });

TEST_F(PseudoTerminal, ItsDrawingWritesEverythingAtTheFlush) {
  PosixTerminal terminal(slave, false);
  TerminalDrawing& drawing = terminal.drawing({1000, 4});
  const std::string text(1000, 'x');
  for (int row = 1; row <= 3; ++row) drawing.put({row, 1}, text);
  std::string seen;
  // Three rows of 1000 characters can exceed what the pseudo-terminal buffers, and flush would
  // then block, so the master is drained while it writes.
  std::thread reading([&] { seen = awaitFromProgram(text + "\x1b[3;1H" + text); });
  drawing.flush();
  reading.join();
  // Comparing the whole stream shows that nothing was lost, reordered or added, and that each row
  // is preceded by its own cursor move.
  EXPECT_EQ(seen, "\x1b[1;1H" + text + "\x1b[2;1H" + text + "\x1b[3;1H" + text);
}

// Echo goes off for the run and comes back when the terminal is let go;
// nothing else changes, and a terminal that did not echo is not made to.
TEST_F(PseudoTerminal, EchoStopsForTheRunAndComesBackAtItsEnd) {
  // The second round starts with echo already off, to show that the end restores the earlier state
  // and does not simply switch echo on.
  for (const bool echoed : {true, false}) {
    termios start{};
    ASSERT_EQ(tcgetattr(slave, &start), 0);
    start.c_lflag = echoed ? (start.c_lflag | ECHO) : (start.c_lflag & ~static_cast<tcflag_t>(ECHO));
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &start), 0);
    {
      PosixTerminal terminal(slave, false);
      terminal.stopEcho();
      termios during{};
      ASSERT_EQ(tcgetattr(slave, &during), 0);
      EXPECT_EQ(during.c_lflag, start.c_lflag & ~static_cast<tcflag_t>(ECHO)) << "echoed at start: " << echoed;
      EXPECT_EQ(during.c_iflag, start.c_iflag);
      EXPECT_EQ(during.c_oflag, start.c_oflag);
      // Keys typed now do not come back to the screen.
      ASSERT_EQ(write(master, "typed\n", 6), 6);
      EXPECT_EQ(awaitFromProgram("typed", std::chrono::milliseconds(100)).find("typed"), std::string::npos);
      // Drops the typed line, which nobody read, so it does not wait in the slave's input for the
      // next round.
      tcflush(slave, TCIFLUSH);
    }
    // The terminal object went out of scope just above, so this sees what its destructor left.
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, start.c_lflag) << "echoed at start: " << echoed;
  }
}

/// Sets the locale variables for one test and puts them back afterwards.
class LocaleVariables : public testing::Test {
 protected:
  void set(const char* name, const char* value) {
    // Only the first change of a variable saves its value. Later ones, as in the loop below, would
    // otherwise save a test value over the original.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name, value, 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LocaleVariables, TellUtf8FromOtherCharacterSets) {
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  } cases[] = {{"", "", "C", false},
               {"", "", "en_US.UTF-8", true},
               {"", "it_IT.utf8", "C", true},
               {"C", "", "en_US.UTF-8", false},
               {"", "", "", false}};
  // LC_ALL outranks LC_CTYPE, which outranks LANG, and an empty value passes the choice on. So "C"
  // in LC_ALL hides the UTF-8 in LANG, while it_IT.utf8 in LC_CTYPE wins over "C" in LANG and
  // shows that the spelling without the hyphen counts.
  for (const auto& c : cases) {
    set("LC_ALL", c.all);
    set("LC_CTYPE", c.ctype);
    set("LANG", c.lang);
    EXPECT_EQ(localeIsUtf8(), c.utf8) << c.all << "|" << c.ctype << "|" << c.lang;
  }
}

}  // namespace
}  // namespace greltix
