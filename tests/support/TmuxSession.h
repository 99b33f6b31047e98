// SPDX-License-Identifier: MIT
#pragma once
/// A terminal window for end-to-end tests, as a person sees it: a tmux
/// server of its own (its socket in a directory the test owns, no user
/// configuration, no status line) with one window of a chosen size running
/// /bin/sh in a clean environment. The test types keys, reads the window's
/// rows and the terminal's state (cursor, scroll region), and can count the
/// bytes the programs in the window write to it. The server is always ended
/// with the session. Waits poll with a deadline.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

/// The window's rows, top to bottom, each without its trailing blanks.
using PaneRows = std::vector<std::string>;

/// The terminal state that a program may change and must put back.
struct PaneState {
  bool cursorVisible = false;
  int cursorRow = 0;  // rows and columns counted from 1
  int cursorColumn = 0;
  int scrollTop = 0;  // the scroll region's first and last row
  int scrollBottom = 0;
};

/// Polls `done` every few milliseconds until it holds or `limit` has passed;
/// whether it held.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

class TmuxSession {
 public:
  struct Options {
    int columns = 80;
    int rows = 25;
    std::filesystem::path workingDirectory = ".";
    /// Put in front of /usr/bin:/bin on the shell's PATH.
    std::vector<std::filesystem::path> path;
    /// The shell's prompt (PS1).
    std::string prompt = "sh$ ";
  };

  /// The tmux program on PATH, if there is one.
  static std::optional<std::filesystem::path> program();

  /// Starts the server with its socket and configuration in `ownDirectory`
  /// and waits for the shell's first prompt; a start that fails fails the test.
  TmuxSession(const Options& options, const std::filesystem::path& ownDirectory);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// Types the text as it is.
  void type(std::string_view text);
  /// Presses one key by its tmux name ("Enter", "Space").
  void press(std::string_view key);
  /// Types the text, then Enter.
  void enter(std::string_view line) {
    type(line);
    press("Enter");
  }

  /// What the window shows now: exactly `rows` rows.
  PaneRows screen();
  PaneState state();
  /// Polls the screen until `done` holds for it; whether it did within `limit`.
  bool waitForScreen(const std::function<bool(const PaneRows&)>& done, std::chrono::milliseconds limit);

  /// From now on counts every byte written to the window. Stop the count to
  /// read it.
  void startCountingOutput();
  /// The bytes written to the window since the count started; nullopt when
  /// the count could not be read back in time.
  std::optional<std::size_t> stopCountingOutput();

  const Options& options() const { return options_; }

  /// The rows numbered, for a failure message.
  static std::string describe(const PaneRows& rows);

 private:
  ByteString run(const std::vector<std::string>& arguments);

  Options options_;
  std::filesystem::path tmux_;
  std::filesystem::path socket_;
  std::filesystem::path countFile_;
  bool started_ = false;
};

}  // namespace greltix::test
