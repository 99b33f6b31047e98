// SPDX-License-Identifier: MIT
// Commands that change one library at once take turns on its lock: fifty
// edits run together each end in the library, whole, or say they were not
// made, and leave no lock file behind; a command waits for a lock another
// holds and gives up with nothing written; a lock let go lets the waiting
// command on; a command killed while it holds the lock leaves no lock
// behind, and the library as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "authoring/AuthoringRuns.h"
#include "support/LibraryBytes.h"

namespace greltix::test {
namespace {

using Clock = std::chrono::steady_clock;

// How long a command waits for another's lock, as the manual page says.
constexpr std::chrono::seconds kWait{10};
// The lock file of user.mod, as the manual page names it.
constexpr const char* kLockFile = ".USER.MOD.lock";

std::string numbered(char letter, int i, const char* extension = ".mod") {
  char name[16];
  std::snprintf(name, sizeof name, "%c%02d%s", letter, i, extension);
  return name;
}

// The entries of a library read one after the other (tag, 12-byte name,
// length field, data), or nullopt when the bytes are not such entries to
// their end or a name stands twice.
std::optional<std::map<std::string, ByteString>> entriesOf(const ByteString& library) {
  std::map<std::string, ByteString> entries;
  std::size_t at = 0;
  while (at < library.size()) {
    if (library.size() - at < 18 || library[at] != '>' || library[at + 13] != '<') return std::nullopt;
    std::string name = library.substr(at + 1, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= std::uint32_t{static_cast<unsigned char>(library[at + 14 + i])} << (8 * i);
    if (library.size() - at - 18 < length) return std::nullopt;
    if (!entries.emplace(name, library.substr(at + 18, length)).second) return std::nullopt;
    at += 18 + length;
  }
  return entries;
}

// A lock held the way another command holds it: flock on the lock file.
class LockHolder {
 public:
  explicit LockHolder(const TempDir& dir, const std::string& lockFile = kLockFile)
      : fd_(::open(dir.pathOf(lockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct TimedRun {
  ProcessResult result;
  Clock::duration took{};
};

TimedRun timedRun(const TempDir& dir, const std::vector<std::string>& arguments) {
  const auto started = Clock::now();
  TimedRun run{runLib(dir, arguments), {}};
  run.took = Clock::now() - started;
  return run;
}

std::string gaveUp(const std::string& command) {
  return "greltix-lib " + command + ": user.mod: another command is changing it and still holds its lock " + kLockFile +
         " after " + std::to_string(kWait.count()) + " seconds; nothing was written\n";
}

// 15 colour entries to be added, 5 texture entries to be added, 15 entries
// replaced and 15 renamed, each by a process of its own, all at once.
TEST(ConcurrentEdit, FiftyEditsAtOnceAreEachInTheLibraryOrSaidNotMade) {
  TempDir dir;
  const ByteString level = readSample("LEVEL1.PHD");
  dir.writeFile("LEVEL1.PHD", level);
  ByteString library;
  for (int i = 1; i <= 15; ++i) {
    library += colourEntry(numbered('r', i), ByteString(3, static_cast<char>(i)));
    library += colourEntry(numbered('n', i), ByteString(3, static_cast<char>(20 + i)));
  }
  dir.writeFile("user.mod", library);

  struct Edit {
    std::vector<std::string> arguments;
    std::string name;      ///< the entry it makes or replaces
    ByteString data;       ///< what that entry then holds
    std::string renamed;   ///< for a rename: the old name, gone once it is made
    ByteString untouched;  ///< what the entry holds when the edit is not made
  };
  std::vector<Edit> edits;
  for (int i = 1; i <= 15; ++i) {
    const std::string colours = numbered('a', i, ".txt");
    char line[32];
    std::snprintf(line, sizeof line, "%d %d 63\n", i, i + 1);
    dir.writeFile(colours, line);
    edits.push_back({{"add-colour", "user.mod", numbered('a', i), "--colours", colours, "--force"},
                     numbered('a', i),
                     {static_cast<char>(i), static_cast<char>(i + 1), 63},
                     "",
                     ""});
  }
  for (int i = 1; i <= 5; ++i) {
    const std::size_t x = 16 * static_cast<std::size_t>(i);
    ByteString data = int16Bytes(8 * 8) + int16Bytes(4) + rectangleOf(level, 0, x, 32, 8, 4);
    edits.push_back({{"add-texture", "user.mod", numbered('t', i), "--from", "LEVEL1.PHD", "--page", "0", "--x",
                      std::to_string(x), "--y", "32", "--width", "8", "--height", "4", "--force"},
                     numbered('t', i),
                     data,
                     "",
                     ""});
  }
  for (int i = 1; i <= 15; ++i) {
    const std::string colours = numbered('r', i, ".txt");
    char lines[32];
    std::snprintf(lines, sizeof lines, "40 41 %d\n#000000\n", i);
    dir.writeFile(colours, lines);
    edits.push_back({{"add-colour", "user.mod", numbered('r', i), "--replace", "--colours", colours, "--force"},
                     numbered('r', i),
                     {40, 41, static_cast<char>(i), 0, 0, 0},
                     "",
                     ByteString(3, static_cast<char>(i))});
  }
  for (int i = 1; i <= 15; ++i) {
    edits.push_back({{"rename", "user.mod", numbered('n', i), numbered('m', i)},
                     numbered('m', i),
                     ByteString(3, static_cast<char>(20 + i)),
                     numbered('n', i),
                     ""});
  }
  ASSERT_EQ(edits.size(), 50u);

  std::vector<ProcessResult> results(edits.size());
  std::vector<std::thread> running;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    running.emplace_back([&, i] { results[i] = runLib(dir, edits[i].arguments); });
  }
  for (std::thread& each : running) each.join();

  const auto entries = entriesOf(dir.readFile("user.mod"));
  ASSERT_TRUE(entries.has_value()) << "the library is not whole";
  std::map<std::string, ByteString> left = *entries;
  std::size_t made = 0;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const Edit& edit = edits[i];
    const std::string command = describeCommand("greltix-lib", edit.arguments);
    const int status = exitOf(results[i]);
    const auto holds = [&left](const std::string& name, const ByteString& data) {
      const auto found = left.find(name);
      return found != left.end() && found->second == data;
    };
    if (status == 0) {
      ++made;
      EXPECT_TRUE(holds(edit.name, edit.data)) << command << " said it was made";
      if (!edit.renamed.empty()) {
        EXPECT_EQ(left.count(edit.renamed), 0u) << command;
      }
      continue;
    }
    EXPECT_EQ(status, 1) << command << "\n" << results[i].standardError;
    EXPECT_EQ(results[i].standardError, gaveUp(edit.arguments.front())) << command;
    if (!edit.renamed.empty()) {
      EXPECT_EQ(left.count(edit.name), 0u) << command << " said it was not made";
      EXPECT_TRUE(holds(edit.renamed, edit.data)) << command << " said it was not made";
    } else if (!edit.untouched.empty()) {
      EXPECT_TRUE(holds(edit.name, edit.untouched)) << command << " said it was not made";
    } else {
      EXPECT_EQ(left.count(edit.name), 0u) << command << " said it was not made";
    }
  }
  EXPECT_FALSE(dir.contains(kLockFile)) << "the lock file was left behind";
  // Every entry is one an edit made or kept, and no other.
  for (const Edit& edit : edits) {
    left.erase(edit.name);
    if (!edit.renamed.empty()) left.erase(edit.renamed);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " entries no edit made or kept, the first " << left.begin()->first;
  RecordProperty("made", static_cast<int>(made));
}

// Commands that add to a library that is not there yet, in two spellings of
// its name, all started while the lock is held, so that each finds no
// library before it waits: the first makes it, each later one adds to what
// it finds once it has the lock.
TEST(ConcurrentEdit, EditsThatMakeAMissingLibraryAtOnceAllEndInIt) {
  TempDir dir;
  dir.writeFile("colour.txt", "7 8 9\n");
  LockHolder held(dir, ".NEW.MOD.lock");
  constexpr int kEdits = 10;
  std::vector<ProcessResult> results(kEdits);
  std::vector<std::thread> running;
  for (int i = 0; i < kEdits; ++i) {
    running.emplace_back([&, i] {
      results[static_cast<std::size_t>(i)] = runLib(dir, {"add-colour", i % 2 == 0 ? "new.mod" : "NEW.MOD",
                                                          numbered('a', i), "--colours", "colour.txt", "--force"});
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  held.release();
  for (std::thread& each : running) each.join();
  // The colours and one library, under the spelling that made it; the lock is gone.
  std::vector<std::string> listing = dir.listing();
  std::erase(listing, "colour.txt");
  ASSERT_EQ(listing.size(), 1u) << "not one library beside colour.txt";
  const std::string library = listing.front();
  EXPECT_TRUE(library == "new.mod" || library == "NEW.MOD") << library;
  const auto entries = entriesOf(dir.readFile(library));
  ASSERT_TRUE(entries.has_value()) << "the library is not whole";
  std::size_t made = 0;
  for (int i = 0; i < kEdits; ++i) {
    const ProcessResult& result = results[static_cast<std::size_t>(i)];
    if (exitOf(result) != 0) {
      EXPECT_EQ(exitOf(result), 1) << result.standardError;
      EXPECT_EQ(entries->count(numbered('a', i)), 0u) << "said not made: " << result.standardError;
      continue;
    }
    ++made;
    EXPECT_EQ(entries->count(numbered('a', i)), 1u) << numbered('a', i) << " said it was made";
  }
  EXPECT_EQ(entries->size(), made);
}

// Every command that changes a library, while another holds its lock.
TEST(ConcurrentEdit, AHeldLockMakesEveryEditingCommandWaitAndGiveUpWithNothingWritten) {
  TempDir dir;
  for (const char* name : {"LEVEL1.PHD", "user.mod"}) dir.writeFile(name, readSample(name));
  dir.writeFile("SAME.PHD", readSample("LEVEL1.PHD"));
  dir.writeFile("colour.txt", "1 2 3\n");
  const LockHolder held(dir);
  const auto before = dir.listing();
  const ByteString library = dir.readFile("user.mod");

  const std::vector<std::vector<std::string>> commands = {
      {"add-texture", "user.mod", "X1.org", "--from", "LEVEL1.PHD", "--page", "0", "--x", "0", "--y", "0", "--width",
       "8", "--height", "8", "--force"},
      {"add-colour", "user.mod", "color9.mod", "--colours", "colour.txt", "--force"},
      {"init", "user.mod", "/L", "--level", "LEVEL1.PHD"},
      {"remove", "user.mod", "D1.org"},
      {"rename", "user.mod", "D1.org", "X1.org"},
      {"derive", "LEVEL1.PHD", "SAME.PHD", "/T", "-o", "user.mod", "--replace"},
  };
  std::vector<TimedRun> runs(commands.size());
  std::vector<std::thread> waiting;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    waiting.emplace_back([&, i] { runs[i] = timedRun(dir, commands[i]); });
  }
  for (std::thread& each : waiting) each.join();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(commands[i].front());
    EXPECT_EQ(exitOf(runs[i].result), 1);
    EXPECT_EQ(runs[i].result.standardError, gaveUp(commands[i].front()));
    EXPECT_EQ(runs[i].result.standardOutput, "");
    EXPECT_GE(runs[i].took, kWait) << "it did not wait";
  }
  EXPECT_TRUE(dir.readFile("user.mod") == library);
  EXPECT_EQ(dir.listing(), before);
}

TEST(ConcurrentEdit, ACommandWaitingForTheLockGoesOnWhenItIsLetGo) {
  TempDir dir;
  dir.writeFile("user.mod", colourEntry("old.mod", "\x01\x02\x03"));
  dir.writeFile("colour.txt", "4 5 6\n");
  LockHolder held(dir);
  TimedRun run;
  std::thread waiting([&] {
    run = timedRun(dir, {"add-colour", "user.mod", "new.mod", "--colours", "colour.txt", "--force"});
  });
  constexpr std::chrono::seconds kHeldFor{2};
  std::this_thread::sleep_for(kHeldFor);
  held.release();
  waiting.join();
  EXPECT_EQ(exitOf(run.result), 0) << run.result.standardError;
  EXPECT_GE(run.took, kHeldFor);
  EXPECT_LT(run.took, kWait);
  EXPECT_FALSE(dir.contains(kLockFile)) << "the lock file was left behind";
  EXPECT_TRUE(dir.readFile("user.mod") ==
              colourEntry("old.mod", "\x01\x02\x03") + colourEntry("new.mod", "\x04\x05\x06"));
}

// greltix-lib is killed while it holds the lock (its library is large
// enough for the edit to take a while): the next command finds no lock,
// and the library is as it was before the killed edit.
TEST(ConcurrentEdit, ACommandKilledHoldingTheLockLeavesNoLock) {
  TempDir dir;
  const ByteString library = colourEntry("big.mod", ByteString(16 << 20, '\x01'));
  dir.writeFile("user.mod", library);
  dir.writeFile("colour.txt", "4 5 6\n");
  const int probe = ::open(dir.pathOf(kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(probe, 0);

  ArgumentVector argv(GRELTIX_LIB_BINARY,
                      {"add-colour", "user.mod", "first.mod", "--colours", "colour.txt", "--force"});
  const std::string directory = dir.path().string();
  const pid_t editor = ::fork();
  ASSERT_GE(editor, 0);
  if (editor == 0) {
    const int quiet = ::open("/dev/null", O_RDWR);
    if (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 || ::dup2(quiet, STDERR_FILENO) < 0 ||
        ::chdir(directory.c_str()) != 0) {
      ::_exit(127);
    }
    ::execv(argv.program(), argv.data());
    ::_exit(127);
  }
  // Until the editor holds the lock (a try of ours fails), or has ended.
  bool holding = false;
  int status = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!holding && Clock::now() < deadline) {
    if (::waitpid(editor, &status, WNOHANG) == editor) break;
    if (::flock(probe, LOCK_EX | LOCK_NB) == 0) {
      ::flock(probe, LOCK_UN);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      holding = true;
    }
  }
  ::close(probe);
  ASSERT_TRUE(holding) << "the editor never held the lock";
  ::kill(editor, SIGKILL);
  ASSERT_EQ(::waitpid(editor, &status, 0), editor);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the editor ended before it was killed";
  EXPECT_TRUE(dir.readFile("user.mod") == library) << "the killed edit changed the library";

  const TimedRun next = timedRun(dir, {"add-colour", "user.mod", "next.mod", "--colours", "colour.txt", "--force"});
  EXPECT_EQ(exitOf(next.result), 0) << next.result.standardError;
  EXPECT_LT(next.took, kWait);
  EXPECT_TRUE(dir.readFile("user.mod") == library + colourEntry("next.mod", "\x04\x05\x06"));
  EXPECT_FALSE(dir.contains(kLockFile)) << "the next command left the lock file behind";
}

}  // namespace
}  // namespace greltix::test
