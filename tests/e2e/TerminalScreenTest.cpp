// SPDX-License-Identifier: MIT
// What a person sees when greltix runs in a terminal window: the program is
// typed at a shell prompt in a tmux window and the window is read back. The
// screen lines of a run, the usage text below what the window showed, the
// key prompt after a failure, a window too narrow for the status place, the
// scrolling of a long run in a small window compared cell for cell with the
// screen model, the bytes the drawing costs, and the terminal as the shell
// finds it afterwards, also after a run ended by a termination signal (the
// shell goes on below the run's last line); keys typed during a run are not
// echoed onto the window, and those typed with the key that ends the key
// prompt do not reach the shell.

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ConsoleHost.h"
#include "platform/Cp437Glyphs.h"
#include "platform/ScreenModel.h"
#include "support/FailureReports.h"
#include "support/LibraryBytes.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"
#include "support/TmuxSession.h"

namespace greltix::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Names = std::vector<std::string>;

constexpr std::size_t kLevelHeader = 8;
constexpr std::size_t kRowLength = 256;
// Generous, for a loaded machine; a wait that is met returns at once.
constexpr std::chrono::milliseconds kRunLimit = 20s;
constexpr std::chrono::milliseconds kScreenLimit = 10s;
// However long the scan, drawing the screen must not cost more than this.
constexpr std::size_t kDrawingBytesGoal = 256 * 1024;

const std::string kPrompt = "sh$";
const std::string kKeyPrompt = "Premere un tasto per tornare al sistema";
const std::string kReplaced = "sostituzione eseguita";
const std::string kNotReplaced = "sostituzione NON eseguita";
const Names kTotale = {"D1", "D2", "D3", "D9", "D4", "D5", "D6", "D7", "D8", "R1", "R2",
                       "R3", "R4", "R5", "R6", "R7", "L0", "L1", "L2", "L3", "L4"};
const Names kParziale = {"D1", "D2", "D3", "D9", "D4", "D5", "L0", "L1", "L2"};
const std::vector<std::string> kUsage = {
    "Esempio: GRELTIX c:\\tomb\\data\\level1.phd /P",
    "Opzioni: /T; /P (predefinito); /S; /L; /G (per GYM.PHD)",
    "Modifiche ai file data di TOMB RAIDER (.PHD)",
    "(Totale, Parziale, Sotto, Lunghi, Gym)",
};

bool holds(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool showsAnywhere(const PaneRows& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

PaneRows maskLocationsInRows(PaneRows rows) {
  for (std::string& row : rows) row = maskLocations(row);
  return rows;
}

// ---------------------------------------------------------------------------
// The level and library of a run.
//
// The level is zero bytes with the texture blocks of the planted items
// spread through it, item i lower than item i - 1, so the counters of later
// items run longer; every block row begins with two bytes of the item, so it
// occurs nowhere else. The colours lie in the last level row.

struct Plan {
  Names textures = {};
  Names colours = {};
  int levelRows = 8;
  Names absentFromLevel = {};    // texture items and colours not planted
  Names missingOrgEntries = {};  // items whose .org entry the library lacks: the run stops there
};

struct Block {
  int row;     // level row, from 0
  int column;  // from 1
  int height;
};

Block blockOf(const Plan& plan, std::size_t index) {
  const int height = 1 + static_cast<int>(index % 2);
  const int lastStart = plan.levelRows - 3;
  const int row = lastStart * static_cast<int>(index + 1) / static_cast<int>(plan.textures.size() + 1);
  return {row, 1 + 10 * static_cast<int>(index % 24), height};
}

std::vector<ByteString> blockRows(const std::string& item, char kind, int height) {
  std::vector<ByteString> rows;
  for (int k = 0; k < height; ++k) {
    rows.push_back(item.substr(item.size() - 2) + kind + static_cast<char>('a' + k) + "\x01\x02");
  }
  return rows;
}

ByteString colourOrg(const std::string& name) { return name + ":original"; }
ByteString colourMod(const std::string& name) { return name + ":replaced"; }

ByteString plannedLevel(const Plan& plan) {
  ByteString level = "\x20\0\0\0\x01\0\0\0"s + ByteString(kRowLength * static_cast<std::size_t>(plan.levelRows), '\0');
  const auto put = [&level](int row, int column, ByteView bytes) {
    level.replace(kLevelHeader + kRowLength * static_cast<std::size_t>(row) + static_cast<std::size_t>(column - 1),
                  bytes.size(), bytes);
  };
  for (std::size_t i = 0; i < plan.textures.size(); ++i) {
    const std::string& item = plan.textures[i];
    if (holds(plan.absentFromLevel, item)) continue;
    const Block block = blockOf(plan, i);
    const auto rows = blockRows(item.substr(0, 2), 'o', block.height);
    for (int k = 0; k < block.height; ++k) put(block.row + k, block.column, rows[static_cast<std::size_t>(k)]);
  }
  for (std::size_t i = 0; i < plan.colours.size(); ++i) {
    const std::string& name = plan.colours[i];
    if (!holds(plan.absentFromLevel, name)) put(plan.levelRows - 1, 10 + 40 * static_cast<int>(i), colourOrg(name));
  }
  return level;
}

ByteString plannedLibrary(const Plan& plan) {
  ByteString library;
  for (std::size_t i = 0; i < plan.textures.size(); ++i) {
    const std::string& item = plan.textures[i];
    const int height = blockOf(plan, i).height;
    if (!holds(plan.missingOrgEntries, item)) {
      library += textureEntry(item.substr(0, 2) + ".org", blockRows(item.substr(0, 2), 'o', height));
    }
    library += textureEntry(item + ".mod", blockRows(item, 'm', height));
  }
  for (const std::string& name : plan.colours) {
    if (!holds(plan.missingOrgEntries, name)) library += colourEntry(name + ".org", colourOrg(name));
    library += colourEntry(name + ".mod", colourMod(name));
  }
  return library;
}

// ---------------------------------------------------------------------------
// The screen that the screen model holds after a run.
//
// A run with standard output redirected prints the same texts and counters
// as on the screen, with a line end after each; from them the console
// operations of the run follow (clear, then per texture item "Ricerca di ",
// the name, the status place, a counter there for each pass, the result
// there; per colour the three texts and the result), and replaying them on
// a ScreenModel of the window's size gives the screen that the window must
// show.

std::int32_t counterValue(const std::string& field) {
  std::string digits;
  for (const char c : field) {
    if (c != ' ' && c != '%') digits += c;
  }
  return static_cast<std::int32_t>(std::stoll(digits));
}

bool isCounter(const std::string& text) {
  static const std::regex counter(" *%?-?[0-9]+");
  return std::regex_match(text, counter);
}

struct Replay {
  ScreenModel model;
  std::string problem;  // empty when the output was understood
};

Replay replayOnModel(const ByteString& output, ScreenSize size) {
  Replay replay{ScreenModel(size, {1, 1}), ""};
  ScreenModel& model = replay.model;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find("\r\n", at);
    if (end == std::string::npos) {
      replay.problem = "output does not end with a line end";
      return replay;
    }
    lines.push_back(output.substr(at, end - at));
    at = end + 2;
  }
  const std::string texture = "Ricerca di ";
  const std::string colour = "Sostituzione del colore ";
  model.clearScreen();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind(texture, 0) == 0) {
      const std::size_t nameEnd = line.find(".org", texture.size());
      if (nameEnd == std::string::npos) {
        replay.problem = "no .org name in line " + std::to_string(i + 1);
        return replay;
      }
      model.printText(texture);
      model.printText(line.substr(texture.size(), nameEnd + 4 - texture.size()));
      const int row = model.cursorRow();
      const int column = model.cursorColumn() + 1;
      std::string piece = line.substr(nameEnd + 4);
      if (piece == "Intestazione File Sorgente diversi") {
        model.printLine(piece);
        continue;
      }
      while (isCounter(piece)) {
        model.setCursor(row, column);
        model.printNumberField(counterValue(piece));
        if (++i == lines.size()) {
          replay.problem = "the output ends inside an item";
          return replay;
        }
        piece = lines[i];
      }
      if (piece != kReplaced && piece != kNotReplaced) {
        replay.problem = "no result in line " + std::to_string(i + 1) + ": " + piece;
        return replay;
      }
      model.setCursor(row, column);
      model.printLine(piece);
    } else if (line.rfind(colour, 0) == 0) {
      const std::size_t nameEnd = line.find(' ', colour.size());
      if (nameEnd == std::string::npos) {
        replay.problem = "no colour name in line " + std::to_string(i + 1);
        return replay;
      }
      model.printText(colour);
      model.printText(line.substr(colour.size(), nameEnd - colour.size()));
      model.printText(" ");
      model.printLine(line.substr(nameEnd + 1));
    } else {
      replay.problem = "unexpected line " + std::to_string(i + 1) + ": " + line;
      return replay;
    }
  }
  return replay;
}

/// The model's rows as the window shows them: each byte as its glyph,
/// trailing blanks left out. Every cell is known after the run's clear.
PaneRows rowsOf(const ScreenModel& model) {
  PaneRows rows;
  for (int row = 1; row <= model.rows(); ++row) {
    ByteString text;
    for (int column = 1; column <= model.columns(); ++column) {
      appendGlyph(static_cast<unsigned char>(model.cell(row, column).byte), true, text);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

/// The rows of a text that the window wrapped at its right edge, joined
/// again: every row but the last is full.
std::string unwrapped(const PaneRows& rows, std::size_t first, std::size_t count, int columns) {
  std::string text;
  for (std::size_t i = first; i < first + count && i < rows.size(); ++i) {
    std::string row = rows[i];
    if (i + 1 < first + count) row.resize(static_cast<std::size_t>(columns), ' ');
    text += row;
  }
  return text;
}

// ---------------------------------------------------------------------------

class TerminalScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::program()) GTEST_SKIP() << "tmux is not installed";
  }

  /// A window with a shell in the run's directory, greltix on its PATH, a
  /// shell function `run` that notes the terminal settings before and after
  /// a command and its exit status, and a blank window with the prompt on
  /// row 1.
  TmuxSession& openWindow(int columns, int rows) {
    TmuxSession::Options options;
    options.columns = columns;
    options.rows = rows;
    options.workingDirectory = work.path();
    options.path = {greltixBinary().parent_path()};
    options.prompt = kPrompt + " ";
    window.emplace(options, own.path());
    window->enter("run() { stty -g </dev/tty >.before; \"$@\"; echo $? >.status; stty -g </dev/tty >.after; }");
    window->enter("printf '\\033[H\\033[2J'");
    expectScreen({kPrompt});
    return *window;
  }

  void putFixture(const Plan& plan) {
    work.writeFile("level.phd", plannedLevel(plan));
    work.writeFile("user.mod", plannedLibrary(plan));
  }

  /// Types `run COMMAND` at the prompt, after `before` on the same line.
  void start(const std::string& command, const std::string& before = "") {
    for (const char* file : {".before", ".status", ".after"}) std::filesystem::remove(work.pathOf(file));
    window->enter(before + "run " + command);
  }

  bool ended() {
    if (!work.contains(".after")) return false;
    const ByteString after = work.readFile(".after");
    return !after.empty() && after.back() == '\n';
  }

  /// The exit status, once the command typed by start() has ended.
  std::optional<int> waitForEnd(std::chrono::milliseconds limit = kRunLimit) {
    if (!pollUntil([&] { return ended(); }, limit)) return std::nullopt;
    return std::stoi(work.readFile(".status"));
  }

  /// Waits until the window shows exactly `expected`, with blank rows below
  /// it (report locations masked).
  void expectScreen(const PaneRows& expected, std::chrono::milliseconds limit = kScreenLimit) {
    PaneRows expectedRows = expected;
    expectedRows.resize(static_cast<std::size_t>(window->options().rows));
    PaneRows shown;
    const bool met = window->waitForScreen(
        [&](const PaneRows& rows) {
          shown = maskLocationsInRows(rows);
          return shown == expectedRows;
        },
        limit);
    EXPECT_TRUE(met) << "the window shows\n"
                     << TmuxSession::describe(shown) << "expected\n"
                     << TmuxSession::describe(expectedRows);
  }

  /// The terminal as the shell needs it after any end of a run: every
  /// setting as before (echo and line input among them), the cursor shown,
  /// the scroll region the whole window; typed keys show, and output
  /// scrolls the whole window, the bottom row included.
  void expectTerminalRestored() {
    const int rows = window->options().rows;
    const PaneState state = window->state();
    EXPECT_TRUE(state.cursorVisible);
    EXPECT_EQ(state.scrollTop, 1);
    EXPECT_EQ(state.scrollBottom, rows);
    EXPECT_EQ(work.readFile(".after"), work.readFile(".before")) << "terminal settings (stty -g)";

    window->type("echo ok");
    const bool echoed = window->waitForScreen(
        [&](const PaneRows& shown) {
          return std::any_of(shown.begin(), shown.end(), [](const std::string& row) {
            return row.find(kPrompt + " echo ok") != std::string::npos;
          });
        },
        kScreenLimit);
    EXPECT_TRUE(echoed) << "typed keys do not show:\n" << TmuxSession::describe(window->screen());
    window->press("Enter");

    const std::string last = std::to_string(rows + 3);
    window->enter("seq 1 " + last);
    const bool scrolled = window->waitForScreen(
        [&](const PaneRows& shown) {
          return shown[static_cast<std::size_t>(rows - 1)] == kPrompt &&
                 shown[static_cast<std::size_t>(rows - 2)] == last;
        },
        kScreenLimit);
    EXPECT_TRUE(scrolled) << "output does not scroll the whole window:\n" << TmuxSession::describe(window->screen());
  }

  TempDir work;                       // the run's directory
  TempDir own;                        // the tmux server's socket and configuration
  std::optional<TmuxSession> window;  // ended before the directories go
};

// A run of Parziale where some patches apply and some do not, on a window
// full of earlier output: the window is cleared, each item has its line with
// the result at the status place (column 19) covering the counter, then the
// colour line, and the shell's prompt comes back on the row below.
TEST_F(TerminalScreenTest, ParzialeDrawsOneLinePerItemOnAClearedWindow) {
  const Plan plan{.textures = kParziale, .colours = {"color1"}, .levelRows = 64, .absentFromLevel = {"D2", "D4", "L1"}};
  putFixture(plan);
  openWindow(80, 25);
  window->enter("seq 1 40");
  PaneRows full;
  for (int n = 17; n <= 40; ++n) full.push_back(std::to_string(n));
  full.push_back(kPrompt);
  expectScreen(full);
  start("greltix level.phd /P");
  ASSERT_EQ(waitForEnd(), 0);

  PaneRows expected;
  for (const std::string& item : kParziale) {
    expected.push_back("Ricerca di " + item + ".org " + (holds(plan.absentFromLevel, item) ? kNotReplaced : kReplaced));
  }
  expected.push_back("Sostituzione del colore color1 " + kReplaced);
  expected.push_back(kPrompt);
  expectScreen(expected);
  expectTerminalRestored();
}

// The usage text does not clear the window: it follows what the window shows.
TEST_F(TerminalScreenTest, UsageFollowsWhatTheWindowShows) {
  openWindow(80, 25);
  window->enter("echo earlier output");
  // Typed before the shell is back at its prompt, the next line would be
  // echoed among the earlier output.
  expectScreen({kPrompt + " echo earlier output", "earlier output", kPrompt});
  start("greltix /?");
  ASSERT_EQ(waitForEnd(), 0);

  PaneRows expected = {kPrompt + " echo earlier output", "earlier output", kPrompt + " run greltix /?"};
  expected.insert(expected.end(), kUsage.begin(), kUsage.end());
  expected.push_back(kPrompt);
  expectScreen(expected);
  expectTerminalRestored();
}

// Started on the bottom row, the run scrolls the text area once before its
// first line and once after each: the bottom row never scrolls, so the text
// on it before the run is still there, and the prompt comes back on the
// bottom row of the text area.
TEST_F(TerminalScreenTest, UsageStartedOnTheBottomRowLeavesThatRowAlone) {
  openWindow(80, 12);
  window->enter("seq 1 20");
  PaneRows before;
  for (int n = 10; n <= 20; ++n) before.push_back(std::to_string(n));
  before.push_back(kPrompt);
  expectScreen(before);

  // The line end of the typed line scrolls the window; then printf puts its
  // text on the bottom row and the cursor back to column 1 of it.
  const std::string typed = "printf 'kept on the bottom row\\r'; ";
  start("greltix /?", typed);
  ASSERT_EQ(waitForEnd(), 0);

  // The text area as the run finds it: 11 .. 20 and the typed line.
  PaneRows expected(before.begin() + 1, before.end() - 1);
  expected.push_back(kPrompt + " " + typed + "run greltix /?");
  const auto scroll = [&expected] {
    expected.erase(expected.begin());
    expected.push_back("");
  };
  scroll();  // the start on the bottom row
  for (const std::string& line : kUsage) {
    expected.back() = line;
    scroll();
  }
  expected.back() = kPrompt;
  ASSERT_EQ(expected.size(), 11u);
  expected.push_back("kept on the bottom row");
  expectScreen(expected);
  expectTerminalRestored();
}

// A level of zeros in which no block occurs, so that every texture item
// scans all of it; a sparse file, however long.
void putEmptyLevel(const TempDir& dir, std::uintmax_t bytesAfterHeader) {
  dir.writeFile("level.phd", "\x20\0\0\0\x01\0\0\0"s);
  std::filesystem::resize_file(dir.pathOf("level.phd"), kLevelHeader + bytesAfterHeader);
}

// The scans must last long enough to type or send a signal during them,
// whatever the build's speed. D1's own entries go first in the library: its
// first row stands at every column of the empty level and its second row
// nowhere, so its scan rejects a candidate at every column (and still ends
// with "sostituzione NON eseguita"). A run on a small level tells how large
// the level must be for D1's scan to last about 3 s.
void putSlowLevel(const TempDir& dir) {
  dir.writeFile("user.mod", textureEntry("D1.org", {ByteString(2, '\0'), "ZZ"}) + textureEntry("D1.mod", {"zz", "zz"}) +
                                dir.readFile("user.mod"));
  constexpr std::uintmax_t kTrialBytes = 512 << 10;
  putEmptyLevel(dir, kTrialBytes);
  const auto trialStart = std::chrono::steady_clock::now();
  ASSERT_EQ(runGreltix(dir.path(), {"level.phd", "/P"}).exitStatus, 0);
  const double trialSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - trialStart).count();
  const double scale = std::clamp(3.0 / std::max(trialSeconds, 0.001), 1.0, 256.0);
  putEmptyLevel(dir, static_cast<std::uintmax_t>(scale * kTrialBytes) / kRowLength * kRowLength);
}

/// The settings of the terminal that a running process draws on (its
/// standard output); nullopt when they cannot be read.
std::optional<termios> settingsOnOutputOf(pid_t pid) {
  std::error_code error;
  const auto terminal = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/1", error);
  if (error) return std::nullopt;
  const int fd = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios settings{};
  const bool read = tcgetattr(fd, &settings) == 0;
  ::close(fd);
  if (!read) return std::nullopt;
  return settings;
}

/// Whether that terminal echoes keys; nullopt when that cannot be read.
std::optional<bool> echoesOnOutputOf(pid_t pid) {
  const std::optional<termios> settings = settingsOnOutputOf(pid);
  if (!settings) return std::nullopt;
  return (settings->c_lflag & ECHO) != 0;
}

// A failure at an interactive console: the report, an empty line, the key
// prompt, and the program waits for one key, taken without echo. Keys typed
// while it still scans do not end the wait and never show on the window.
// The counter moves on the screen while the scans run.
TEST_F(TerminalScreenTest, FailureWaitsForOneKeyAfterThePrompt) {
  // Every texture item scans the whole level, then the colour stops the run.
  const Plan plan{.textures = kParziale, .colours = {"color1"}, .missingOrgEntries = {"color1"}};
  work.writeFile("user.mod", plannedLibrary(plan));
  putSlowLevel(work);
  if (HasFatalFailure()) return;

  openWindow(80, 25);
  start("greltix level.phd /P");

  static const std::regex firstLine("Ricerca di D1\\.org +([0-9]+)");
  std::smatch counter;
  std::string firstCounter;
  ASSERT_TRUE(window->waitForScreen(
      [&](const PaneRows& rows) {
        if (!std::regex_match(rows[0], counter, firstLine)) return false;
        firstCounter = counter[1];
        return true;
      },
      kScreenLimit))
      << TmuxSession::describe(window->screen());
  const std::string typed = "keys typed during the scan";
  window->type(typed);
  window->press("Enter");
  const PaneRows afterKeys = window->screen();
  ASSERT_EQ(std::count(afterKeys.begin(), afterKeys.end(), kKeyPrompt), 0)
      << "the scan ended before keys could be typed during it";
  // An echo would show at once, before the run draws over it.
  PaneRows echoed;
  EXPECT_FALSE(window->waitForScreen(
      [&](const PaneRows& rows) {
        echoed = rows;
        return showsAnywhere(rows, typed) || showsAnywhere(rows, "keys typed");
      },
      1s))
      << "typed keys echoed:\n"
      << TmuxSession::describe(echoed);
  const bool counterMoved = window->waitForScreen(
      [&](const PaneRows& rows) {
        return !std::regex_match(rows[0], counter, firstLine) || counter[1] != firstCounter;
      },
      kScreenLimit);
  EXPECT_TRUE(counterMoved) << "the counter stays at " << firstCounter;

  PaneRows expected;
  for (const std::string& item : kParziale) expected.push_back("Ricerca di " + item + ".org " + kNotReplaced);
  expected.push_back("Sostituzione del colore color1");
  expected.push_back("");
  expected.push_back("STOP nel modulo LOSVANDE all'indirizzo XXXX:XXXX");
  expected.push_back("");
  expected.push_back(kKeyPrompt);
  expectScreen(expected, kRunLimit);
  EXPECT_FALSE(pollUntil([&] { return ended(); }, 1500ms)) << "the program ended without a key";

  window->type("x");
  ASSERT_EQ(waitForEnd(), 0);
  expected.push_back(kPrompt);
  expectScreen(expected);
  // The key prompt discarded the typed line: the shell did not get it either.
  const PaneRows afterEnd = window->screen();
  EXPECT_FALSE(showsAnywhere(afterEnd, "keys")) << TmuxSession::describe(afterEnd);
  expectTerminalRestored();
}

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class TerminatedRunTest : public TerminalScreenTest, public testing::WithParamInterface<SignalCase> {
 protected:
  /// Starts a run whose first scan lasts long enough to end it in, waits
  /// until the window shows its first line, and notes its process.
  void startLongRun(pid_t& pid) {
    const Plan plan{.textures = kParziale, .colours = {"color1"}};
    work.writeFile("user.mod", plannedLibrary(plan));
    putSlowLevel(work);
    if (HasFatalFailure()) return;

    openWindow(80, 25);
    // The shell's process becomes greltix, so the pid it notes is the run's.
    start("sh -c 'ulimit -c 0; echo $$ >.pid; exec greltix level.phd /P'");
    ASSERT_TRUE(window->waitForScreen([](const PaneRows& rows) { return rows[0].rfind("Ricerca di D1.org", 0) == 0; },
                                      kScreenLimit))
        << TmuxSession::describe(window->screen());
    pid = static_cast<pid_t>(std::stol(work.readFile(".pid")));
  }
};

// A run that a termination signal ends in the middle of a scan, echo off
// for it: the terminal comes back with echo on, as it was before the run.
TEST_P(TerminatedRunTest, LeavesTheTerminalAsItFoundIt) {
  pid_t pid = 0;
  startLongRun(pid);
  if (HasFatalFailure()) return;
  EXPECT_EQ(echoesOnOutputOf(pid), std::optional<bool>(false)) << "echo is not off during the run";

  ASSERT_EQ(::kill(pid, GetParam().signal), 0);
  ASSERT_EQ(waitForEnd(), 128 + GetParam().signal);
  const PaneRows shown = window->screen();
  EXPECT_FALSE(showsAnywhere(shown, kReplaced) || showsAnywhere(shown, kNotReplaced))
      << "the run was not ended inside its first scan:\n"
      << TmuxSession::describe(shown);
  expectTerminalRestored();
}

// The shell's message about the signal ("Terminated" from /bin/sh) and its
// prompt come below the item's line, which stays as the run drew it, as
// after a normal end.
TEST_P(TerminatedRunTest, LeavesTheCursorBelowTheLastLine) {
  pid_t pid = 0;
  startLongRun(pid);
  if (HasFatalFailure()) return;
  static const std::regex itemLine("Ricerca di D1\\.org +[0-9]+");
  ASSERT_TRUE(
      window->waitForScreen([](const PaneRows& rows) { return std::regex_match(rows[0], itemLine); }, kScreenLimit))
      << TmuxSession::describe(window->screen());

  ASSERT_EQ(::kill(pid, GetParam().signal), 0);
  ASSERT_EQ(waitForEnd(), 128 + GetParam().signal);
  PaneRows shown;
  const bool below = window->waitForScreen(
      [&](const PaneRows& rows) {
        shown = rows;
        // At most the shell's message between the item's line and the prompt.
        return std::regex_match(rows[0], itemLine) && (rows[1] == kPrompt || (!rows[1].empty() && rows[2] == kPrompt));
      },
      kScreenLimit);
  EXPECT_TRUE(below) << TmuxSession::describe(shown);
  expectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, TerminatedRunTest,
                         testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                         SignalCase{"SIGQUIT", SIGQUIT}),
                         [](const auto& test) { return std::string(test.param.name); });

struct TypedWithTheKeyCase {
  const char* name;
  const char* typed;    // typed as it is, or
  const char* pressed;  // a key pressed by its name
};

void PrintTo(const TypedWithTheKeyCase& c, std::ostream* out) { *out << c.name; }

class TypedWithTheKeyTest : public TerminalScreenTest, public testing::WithParamInterface<TypedWithTheKeyCase> {};

// The first byte that reaches the key prompt's wait ends it; the rest of
// what was typed with it goes nowhere, so the shell's next line is the
// user's own.
TEST_P(TypedWithTheKeyTest, DoesNotReachTheShell) {
  putFixture(Plan{.textures = kParziale, .colours = {"color1"}, .missingOrgEntries = {"D3"}});
  openWindow(80, 25);
  start("sh -c 'echo $$ >.pid; exec greltix level.phd /P'");
  PaneRows expected = {"Ricerca di D1.org " + kReplaced,
                       "Ricerca di D2.org " + kReplaced,
                       "Ricerca di D3.org",
                       "",
                       "STOP nel modulo LOSVANDE all'indirizzo XXXX:XXXX",
                       "",
                       kKeyPrompt};
  expectScreen(expected, kRunLimit);
  // The wait has begun once line input is off.
  const pid_t pid = static_cast<pid_t>(std::stol(work.readFile(".pid")));
  ASSERT_TRUE(pollUntil(
      [&] {
        const std::optional<termios> settings = settingsOnOutputOf(pid);
        return settings && (settings->c_lflag & ICANON) == 0;
      },
      kScreenLimit))
      << "the key prompt never waited";

  if (GetParam().typed != nullptr) {
    window->type(GetParam().typed);
  } else {
    window->press(GetParam().pressed);
  }
  ASSERT_EQ(waitForEnd(), 0);
  expected.push_back(kPrompt);
  expectScreen(expected);
  window->enter("echo own line");
  expected.back() = kPrompt + " echo own line";
  expected.push_back("own line");
  expected.push_back(kPrompt);
  expectScreen(expected);
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, TypedWithTheKeyTest,
                         testing::Values(TypedWithTheKeyCase{"SeveralKeys", "xyz", nullptr},
                                         TypedWithTheKeyCase{"AKeyOfSeveralBytes", nullptr, "Up"}),
                         [](const auto& test) { return std::string(test.param.name); });

struct RedirectedCase {
  const char* name;
  const char* redirection;
  bool reportOnScreen;
};

void PrintTo(const RedirectedCase& c, std::ostream* out) { *out << c.name; }

class RedirectedFailureTest : public TerminalScreenTest, public testing::WithParamInterface<RedirectedCase> {};

// With standard output or standard input redirected there is no key prompt:
// the run ends at once after the report.
TEST_P(RedirectedFailureTest, EndsAtOnceWithoutThePrompt) {
  const RedirectedCase& c = GetParam();
  const Plan plan{.textures = kParziale, .colours = {"color1"}, .missingOrgEntries = {"D3"}};
  putFixture(plan);
  openWindow(80, 25);
  start("greltix level.phd /P "s + c.redirection);
  ASSERT_EQ(waitForEnd(), 0);

  const std::string stop = "STOP nel modulo LOSVANDE all'indirizzo XXXX:XXXX";
  if (c.reportOnScreen) {
    expectScreen(
        {"Ricerca di D1.org " + kReplaced, "Ricerca di D2.org " + kReplaced, "Ricerca di D3.org", "", stop, kPrompt});
  } else {
    const std::string output = maskLocations(work.readFile("out.txt"));
    const std::size_t last = output.rfind("Ricerca di D3.org");
    ASSERT_NE(last, std::string::npos) << output;
    EXPECT_EQ(output.substr(last), "Ricerca di D3.org\r\n\r\n" + stop + "\r\n");
    // The window is cleared and nothing is printed on it; the cursor is
    // where the items' status places left it, one column further right for
    // each item that reached its own: the prompt comes there.
    expectScreen({"  " + kPrompt});
  }
  expectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, RedirectedFailureTest,
                         testing::Values(RedirectedCase{"StandardOutputToAFile", ">out.txt", false},
                                         RedirectedCase{"StandardInputFromNull", "</dev/null", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// In a window 18 columns wide the status place of the first item lies
// outside the screen; the report wraps at the right edge.
TEST_F(TerminalScreenTest, NarrowWindowFailsWhenTheStatusPlaceIsOutside) {
  putFixture(Plan{.textures = kParziale, .colours = {"color1"}});
  openWindow(18, 12);
  start("greltix level.phd /P");

  const std::string report = "Chiamata di funzione non lecita nel modulo LOSVANDE all'indirizzo XXXX:XXXX";
  PaneRows shown;
  const bool prompted = window->waitForScreen(
      [&](const PaneRows& rows) {
        shown = rows;
        return unwrapped(rows, 7, 3, 18) == kKeyPrompt;
      },
      kRunLimit);
  ASSERT_TRUE(prompted) << TmuxSession::describe(shown);
  EXPECT_EQ(shown[0], "Ricerca di D1.org");
  EXPECT_EQ(maskLocations(unwrapped(shown, 1, 5, 18)), report);
  EXPECT_EQ(shown[6], "");
  EXPECT_FALSE(pollUntil([&] { return ended(); }, 500ms)) << "the program ended without a key";

  window->press("Space");
  ASSERT_EQ(waitForEnd(), 0);
  EXPECT_TRUE(window->waitForScreen([](const PaneRows& rows) { return rows[10] == kPrompt; }, kScreenLimit))
      << TmuxSession::describe(window->screen());
  expectTerminalRestored();
}

struct WindowCase {
  const char* name;
  int columns;
  int rows;
  /// Item lines reach the bottom row of the text area, where every
  /// counter's line end scrolls the text area.
  bool countersScroll;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class TotaleWindowTest : public TerminalScreenTest, public testing::WithParamInterface<WindowCase> {};

// A Totale run on a level of 1 MiB, thousands of counters: the window ends
// up showing exactly what the screen model holds after the same operations,
// and drawing it costs a bounded number of bytes.
TEST_P(TotaleWindowTest, ShowsWhatTheModelHoldsAtABoundedCost) {
  const WindowCase& c = GetParam();
  const Plan plan{.textures = kTotale,
                  .colours = {"color1", "color2"},
                  .levelRows = 4 * 1024,
                  .absentFromLevel = {"D2", "D8", "R6", "L3", "color2"}};
  putFixture(plan);

  // The same run with standard output redirected tells the operations.
  TempDir redirected;
  redirected.writeFile("level.phd", plannedLevel(plan));
  redirected.writeFile("user.mod", plannedLibrary(plan));
  const ProcessResult printed = runGreltix(redirected.path(), {"level.phd", "/T"});
  ASSERT_EQ(printed.exitStatus, 0);
  Replay replay = replayOnModel(printed.standardOutput, ScreenSize{c.columns, c.rows});
  ASSERT_EQ(replay.problem, "");
  PaneRows expected = rowsOf(replay.model);
  // Thousands of counters: in a small window, thousands of scrolls.
  EXPECT_EQ(replay.model.scrollCount() > 1000, c.countersScroll) << replay.model.scrollCount();
  // The shell's prompt comes where the run left the cursor, on a blank row.
  const ScreenPosition cursor = replay.model.cursor();
  ASSERT_EQ(cursor.column, 1);
  ASSERT_EQ(expected[static_cast<std::size_t>(cursor.row - 1)], "");
  expected[static_cast<std::size_t>(cursor.row - 1)] = kPrompt;

  openWindow(c.columns, c.rows);
  window->startCountingOutput();
  start("greltix level.phd /T");
  ASSERT_EQ(waitForEnd(), 0);
  expectScreen(expected);
  const std::optional<std::size_t> bytes = window->stopCountingOutput();
  ASSERT_TRUE(bytes.has_value());
  RecordProperty("bytesWrittenToTheWindow", std::to_string(*bytes));
  EXPECT_LE(*bytes, kDrawingBytesGoal);
  // At least every character that the window shows, once.
  std::size_t shown = 0;
  for (const std::string& row : expected) {
    shown += static_cast<std::size_t>(std::count_if(row.begin(), row.end(), [](char cell) { return cell != ' '; }));
  }
  EXPECT_GE(*bytes, shown);
  EXPECT_EQ(work.readFile("level.phd"), redirected.readFile("level.phd"));
  expectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, TotaleWindowTest,
                         testing::Values(WindowCase{"Window80x25", 80, 25, false},
                                         WindowCase{"Window80x12", 80, 12, true},
                                         WindowCase{"Window30x8", 30, 8, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace greltix::test
