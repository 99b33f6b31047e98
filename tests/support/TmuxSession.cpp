// SPDX-License-Identifier: MIT
#include "support/TmuxSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/ProcessRunner.h"

namespace greltix::test {

namespace {

using namespace std::chrono_literals;

// Drives a private tmux server through short client commands, each run as its own process against
// one socket, so the server holds the state between calls. The constructor writes the
// configuration, starts the session and waits for its prompt. Typing, reading the screen and
// reading the state then go through run(), which records a test failure on a non-zero exit but
// still returns the output. Counting takes two calls in order, start then stop, which share the
// count file.
constexpr std::string_view kTarget = "e2e";
constexpr std::chrono::milliseconds kPollInterval{20};
// A tmux command is quick; this only keeps a stuck server from hanging the test.
constexpr std::chrono::milliseconds kCommandLimit{10000};
constexpr std::chrono::milliseconds kStartLimit{10000};

// Only what these tests need, and nothing of the user's own configuration:
// no status line (every row belongs to the window), no delay after ESC.
constexpr std::string_view kConfiguration =
    "set -g status off\n"
    "set -g escape-time 0\n"
    "set -g remain-on-exit off\n";

// Applied both to captured rows and to the expected prompt, so that the two compare equal: "sh$ "
// becomes "sh$".
std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The condition is tested before the deadline, so it runs at least once even with a limit of zero,
// and once more after the last sleep. A slow `done` is not interrupted, so the wait can outlast
// `limit`.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<std::filesystem::path> TmuxSession::program() {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (directory.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(directory) / "tmux";
    // With an error code, a directory that cannot be looked into counts as a miss instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

TmuxSession::TmuxSession(const Options& options, const std::filesystem::path& ownDirectory)
    : options_(options),
      tmux_(program().value_or("tmux")),
      socket_(ownDirectory / "tmux.socket"),
      countFile_(ownDirectory / "tmux.count") {
  { std::ofstream(ownDirectory / "tmux.conf", std::ios::binary) << kConfiguration; }
  std::string path;
  // Each directory brings its own colon, so /a and /b give "/a:/b:/usr/bin:/bin", and an empty
  // list leaves just the system part.
  for (const auto& directory : options.path) path += directory.string() + ":";
  path += "/usr/bin:/bin";
  // The configuration file is complete here, because the temporary stream above is closed at the
  // end of its statement. `env -i` drops the inherited environment, so the shell sees just the
  // variables listed.
  run({"-f",
       (ownDirectory / "tmux.conf").string(),
       "new-session",
       "-d",
       "-s",
       std::string(kTarget),
       "-x",
       std::to_string(options.columns),
       "-y",
       std::to_string(options.rows),
       "-c",
       options.workingDirectory.string(),
       "--",
       "env",
       "-i",
       "PATH=" + path,
       "TERM=xterm-256color",
       "LANG=C.UTF-8",
       "PS1=" + options.prompt,
       "/bin/sh"});
  // A failed expectation in run() does not leave the constructor, so this is set even after a
  // failed start and the destructor still sends kill-server.
  started_ = true;
  const std::string prompt = trimmed(options.prompt);
  const bool ready =
      waitForScreen([&](const PaneRows& rows) { return !rows.empty() && rows.front() == prompt; }, kStartLimit);
  EXPECT_TRUE(ready) << "the shell's first prompt did not come:\n" << describe(screen());
}

// Calls runProcess directly and ignores the result, so a server that has already ended does not
// fail the test.
TmuxSession::~TmuxSession() {
  if (!started_) return;
  ProcessRequest request;
  request.program = tmux_;
  request.arguments = {"-S", socket_.string(), "kill-server"};
  request.timeout = kCommandLimit;
  runProcess(request);
}

ByteString TmuxSession::run(const std::vector<std::string>& arguments) {
  ProcessRequest request;
  request.program = tmux_;
  request.arguments = {"-u", "-S", socket_.string()};
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  request.timeout = kCommandLimit;
  const ProcessResult result = runProcess(request);
  EXPECT_EQ(result.exitStatus, 0) << describeCommand(request.program, request.arguments) << ": "
                                  << result.standardError;
  return result.standardOutput;
}

// `-l` sends the characters literally, so "Enter" is typed as five letters; `--` lets the text
// begin with a dash.
void TmuxSession::type(std::string_view text) {
  run({"send-keys", "-t", std::string(kTarget), "-l", "--", std::string(text)});
}

void TmuxSession::press(std::string_view key) { run({"send-keys", "-t", std::string(kTarget), std::string(key)}); }

PaneRows TmuxSession::screen() {
  const ByteString captured = run({"capture-pane", "-p", "-t", std::string(kTarget)});
  PaneRows rows;
  std::istringstream lines(captured);
  std::string line;
  while (std::getline(lines, line)) rows.push_back(trimmed(line));
  // Pads with empty rows or cuts, so callers may index any row of the window whatever tmux
  // printed.
  rows.resize(static_cast<std::size_t>(options_.rows));
  return rows;
}

PaneState TmuxSession::state() {
  std::istringstream values(run({"display-message", "-p", "-t", std::string(kTarget),
                                 "#{cursor_flag} #{cursor_y} #{cursor_x} #{scroll_region_upper} "
                                 "#{scroll_region_lower}"}));
  PaneState state;
  int visible = 0;
  // Reads in the order of the format above: "1 0 4 0 24" ends as a visible cursor at row 1, column
  // 5, with scroll region 1 to 25.
  values >> visible >> state.cursorRow >> state.cursorColumn >> state.scrollTop >> state.scrollBottom;
  state.cursorVisible = visible == 1;
  // tmux counts from 0.
  ++state.cursorRow;
  ++state.cursorColumn;
  ++state.scrollTop;
  ++state.scrollBottom;
  return state;
}

bool TmuxSession::waitForScreen(const std::function<bool(const PaneRows&)>& done, std::chrono::milliseconds limit) {
  return pollUntil([&] { return done(screen()); }, limit);
}

void TmuxSession::startCountingOutput() {
  // A count left from an earlier run would otherwise be taken for the new one.
  std::filesystem::remove(countFile_);
  // The pipe's reader ends, and writes its count, when the pipe is closed.
  run({"pipe-pane", "-O", "-t", std::string(kTarget), "exec wc -c >'" + countFile_.string() + "'"});
}

std::optional<std::size_t> TmuxSession::stopCountingOutput() {
  // pipe-pane without a command closes the pipe. wc writes its number only after that, in its own
  // time, hence the polling.
  run({"pipe-pane", "-t", std::string(kTarget)});
  std::string count;
  const bool written = pollUntil(
      [&] {
        count = readWhole(countFile_);
        // The newline comes last, so it shows that the number is whole and not half written.
        return !count.empty() && count.back() == '\n';
      },
      std::chrono::milliseconds(kCommandLimit));
  if (!written) return std::nullopt;
  return static_cast<std::size_t>(std::stoull(count));
}

std::string TmuxSession::describe(const PaneRows& rows) {
  std::ostringstream out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Pads numbers below 10 so that the bars line up.
    out << (i + 1 < 10 ? " " : "") << (i + 1) << " |" << rows[i] << "\n";
  }
  return out.str();
}

}  // namespace greltix::test
