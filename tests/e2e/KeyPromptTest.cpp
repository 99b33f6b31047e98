// SPDX-License-Identifier: MIT
// The end of a failed run at an interactive console: the report, then the
// key prompt, and the program waits for one key before it exits. On a
// terminal the bytes carry control sequences, so the texts are matched.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <string>

#include "support/TempDir.h"
#include "support/TerminalSession.h"

namespace greltix::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kPrompt = "Premere un tasto per tornare al sistema";

// What a reader of the terminal sees of the bytes: escape sequences dropped.
std::string visibleText(const ByteString& output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '\x1b') {
      text.push_back(output[i]);
      continue;
    }
    if (i + 1 >= output.size()) break;
    const char kind = output[i + 1];
    if (kind == '[') {
      std::size_t j = i + 2;
      while (j < output.size() && !(output[j] >= '@' && output[j] <= '~')) ++j;
      i = j;
    } else if (kind == ']') {
      std::size_t j = i + 2;
      while (j < output.size() && output[j] != '\a' &&
             !(output[j] == '\x1b' && j + 1 < output.size() && output[j + 1] == '\\'))
        ++j;
      i = (j < output.size() && output[j] == '\x1b') ? j + 1 : j;
    } else if (kind == '(' || kind == ')') {
      i += 2;
    } else {
      i += 1;
    }
  }
  return text;
}

bool readUntilVisible(TerminalSession& session, std::string_view text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (visibleText(session.output()).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end) return false;
    session.readFor(20ms);
    if (!session.isRunning()) {
      session.readFor(50ms);
      return visibleText(session.output()).find(text) != std::string::npos;
    }
  }
  return true;
}

const std::regex kMissingDirectoryReport(
    "Percorso di ricerca non trovato nel modulo LOSVANDE all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}");

struct TerminalCase {
  const char* name;
  bool answerCursorQuery;
};

void PrintTo(const TerminalCase& terminal, std::ostream* out) { *out << terminal.name; }

class KeyPromptTest : public testing::TestWithParam<TerminalCase> {
 protected:
  TerminalSession::Options missingDirectoryRun() const {
    TerminalSession::Options options;
    options.arguments = {"nodir/level1.phd"};
    options.workingDirectory = dir.path();
    options.answerCursorQuery = GetParam().answerCursorQuery;
    options.cursorRow = 3;
    return options;
  }

  TempDir dir;
};

TEST_P(KeyPromptTest, FailureReportIsFollowedByThePromptAndOneKeyEndsTheRun) {
  TerminalSession session(missingDirectoryRun());
  ASSERT_TRUE(readUntilVisible(session, kPrompt, 20s)) << testing::PrintToString(session.output());

  const std::string text = visibleText(session.output());
  std::smatch report;
  ASSERT_TRUE(std::regex_search(text, report, kMissingDirectoryReport)) << testing::PrintToString(text);
  EXPECT_LT(static_cast<std::size_t>(report.position(0)), text.find(kPrompt));

  // Still waiting: the prompt does not end the run by itself.
  session.readFor(500ms);
  EXPECT_TRUE(session.isRunning());

  session.send("x");
  EXPECT_EQ(session.waitForExit(10s), 0);
  // The key is read without echo.
  EXPECT_EQ(visibleText(session.output()).find('x', text.find(kPrompt)), std::string::npos)
      << testing::PrintToString(visibleText(session.output()));
}

TEST_P(KeyPromptTest, NoPromptWhenStandardInputIsNotTheTerminal) {
  TerminalSession::Options options = missingDirectoryRun();
  options.standardInput = "/dev/null";
  TerminalSession session(options);

  EXPECT_EQ(session.waitForExit(20s), 0);
  const std::string text = visibleText(session.output());
  EXPECT_TRUE(std::regex_search(text, kMissingDirectoryReport)) << testing::PrintToString(text);
  EXPECT_EQ(text.find(kPrompt), std::string::npos) << testing::PrintToString(text);
}

// Without an answer to its cursor query the program must fall back by itself.
INSTANTIATE_TEST_SUITE_P(E2e, KeyPromptTest,
                         testing::Values(TerminalCase{"CursorQueryAnswered", true},
                                         TerminalCase{"CursorQueryUnanswered", false}),
                         [](const testing::TestParamInfo<TerminalCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
