// SPDX-License-Identifier: MIT
#pragma once
/// Runs a program on a pseudo-terminal of its own, as a person at a console
/// would see it: the child leads a new session with the terminal as its
/// controlling terminal and as standard output and error (and standard input,
/// unless a file is given for it), on a window of a chosen size. The test reads what the program wrote, sends bytes as
/// typed keys and asks whether the child still runs. The terminal's answer
/// to a cursor-position query ("ESC[6n") is given on request; without it the
/// program has to fall back on its own. The child is killed if the test ends
/// while it still runs.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "support/ProcessRunner.h"

namespace greltix::test {

class TerminalSession {
 public:
  struct Options {
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory = ".";
    std::filesystem::path program = greltixBinary();
    /// Standard input from this file instead of the terminal.
    std::optional<std::filesystem::path> standardInput;
    unsigned short rows = 25;
    unsigned short columns = 80;
    bool answerCursorQuery = true;
    /// The position reported in the answer, "ESC[row;columnR".
    unsigned short cursorRow = 1;
    unsigned short cursorColumn = 1;
  };

  explicit TerminalSession(const Options& options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  /// Collects output for this long (less if the terminal closes).
  void readFor(std::chrono::milliseconds duration);
  /// Collects output until it holds `text` somewhere; false when the time
  /// runs out or the terminal closes first.
  bool readUntil(std::string_view text, std::chrono::milliseconds limit);
  /// Types these bytes on the terminal.
  void send(ByteView bytes);
  bool isRunning();
  /// Collects output until the child ends; its exit status, or nothing when
  /// it did not exit by itself within the time (it is then killed).
  std::optional<int> waitForExit(std::chrono::milliseconds limit);

  /// Everything the program wrote so far, control sequences included.
  const ByteString& output() const { return output_; }
  int cursorQueriesAnswered() const { return answered_; }

 private:
  bool readSome(std::chrono::milliseconds limit);
  void answerQueries();
  void reap(bool block);

  Options options_;
  int master_ = -1;
  pid_t child_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  bool closed_ = false;
  ByteString output_;
  std::size_t scanned_ = 0;
  int answered_ = 0;
};

}  // namespace greltix::test
