// SPDX-License-Identifier: MIT
// greltix-lib studio as a process: it prints its address with the token,
// serves the folder it is given there, and ends cleanly on Ctrl-C; what it
// refuses to serve it says, with status 1 or 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/AuthoringRuns.h"

// Runs the built program in the background and talks to it over HTTP. StudioProcess joins its
// standard output and error in one pipe and gathers what it reads in printed_; servedAt waits
// there for the address, and the tests send their requests with the port and token found in it.
// endWith comes last: it signals, reaps the process and reads the rest, so closing messages can be
// checked only after it. Command lines that must be refused go through runLib instead.
extern char** environ;

namespace greltix::test {
namespace {

// A studio started in the background, its standard output and error read
// as it prints them. Killed if a test leaves it running.
class StudioProcess {
 public:
  /// `path`, when given, is the PATH the studio sees.
  StudioProcess(const TempDir& dir, std::vector<std::string> arguments, const std::string& path = {}) {
    arguments.insert(arguments.begin(), "studio");
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      // Asking rfind for position 0 makes this a prefix test, so MANPATH= is kept. The old PATH
      // goes only when a new one replaces it.
      if (path.empty() || std::string_view(*variable).rfind("PATH=", 0) != 0) variables.emplace_back(*variable);
    }
    if (!path.empty()) variables.push_back("PATH=" + path);
    std::vector<char*> environment;
    // These pointers reach into the strings of variables, so they are taken once that vector has
    // stopped growing.
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    ArgumentVector argv(GRELTIX_LIB_BINARY, arguments);
    int pipeEnds[2];
    // The flag closes both original ends in the child when the program starts; the copies made at
    // 1 and 2 do not carry it and stay open.
    EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    // posix_spawn searches no PATH for the program, so a replaced PATH affects only what the
    // studio looks up itself.
    EXPECT_EQ(posix_spawn(&pid_, argv.program(), &actions, nullptr, argv.data(), environment.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // Reading meets the end only when no process holds a write end, so the parent's own copy is
    // closed first.
    output_ = pipeEnds[0];
  }
  ~StudioProcess() {
    // After endWith pid_ is -1, which kill would take as every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(output_);
  }

  /// Reads until the output matches, or 20 seconds pass, or the output ends.
  bool waitFor(const std::regex& pattern) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The search covers everything printed since the start, so text already read matches at once
    // and a match split over two reads is found.
    while (!std::regex_search(printed_, pattern)) {
      if (!readMore(until)) return false;
    }
    return true;
  }

  /// Sends the signal and waits for the end: the exit status, or -1 for an end by a signal.
  int endWith(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // The process is gone by now, so this only empties the pipe. The limit matters if another
    // process still holds the write end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (readMore(until)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& printed() const { return printed_; }

 private:
  // One read of what it printed; false at its end or when the time is up.
  bool readMore(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit. The cast cuts towards zero, so less
    // than a millisecond left also counts as over.
    if (left.count() <= 0) return false;
    pollfd readable{output_, POLLIN, 0};
    // poll gives 0 when the time runs out and -1 on failure. The end of the output wakes it too,
    // and then read returns 0.
    if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    printed_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::string printed_;
};

// Group 1 is the port, group 2 the token. The slash after the port and the fixed 32 digits keep a
// half-read address from matching.
const std::regex kAddress(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}))");

struct Served {
  int port = 0;
  std::string token;
};

// A missing address is recorded as a failure but still returns, with port 0, since a gtest ASSERT
// cannot be used in a function that returns a value.
Served servedAt(StudioProcess& studio) {
  Served served;
  EXPECT_TRUE(studio.waitFor(kAddress)) << studio.printed();
  std::smatch found;
  if (std::regex_search(studio.printed(), found, kAddress)) {
    served.port = std::stoi(found[1]);
    served.token = found[2];
  }
  return served;
}

// A port no one listens on now.
int freePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 here, which lets the system choose a free one at bind; getsockname then reads
  // back which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

TEST(StudioCommandTest, ServesTheFolderAtThePrintedAddressUntilCtrlC) {
  TempDir dir;
  dir.writeFile("levels/LEVEL1.PHD", readSample("LEVEL1.PHD"));
  for (const int signal : {SIGINT, SIGTERM}) {
    StudioProcess studio(dir, {"levels", "--no-open"});
    const Served served = servedAt(studio);
    ASSERT_GT(served.port, 0);
    EXPECT_NE(studio.printed().find("greltix-lib studio: serving levels at\n"), std::string::npos) << studio.printed();
    EXPECT_NE(studio.printed().find("Ctrl-C ends it"), std::string::npos) << studio.printed();

    httplib::Client client("127.0.0.1", served.port);
    const std::string host = "127.0.0.1:" + std::to_string(served.port);
    // The client follows no redirect unless told to, so the 303 itself is seen.
    const auto traded = client.Get(("/?token=" + served.token).c_str(), {{"Host", host}});
    ASSERT_TRUE(traded);
    EXPECT_EQ(traded->status, 303);
    const auto folder = client.Get("/api/folder", {{"Host", host}, {"X-Greltix-Token", served.token}});
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->status, 200);
    EXPECT_NE(folder->body.find("\"name\":\"LEVEL1.PHD\""), std::string::npos) << folder->body;
    // The client keeps no cookies, so this request carries no token at all, whatever the first
    // answer set.
    const auto refused = client.Get("/api/folder", {{"Host", host}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);

    EXPECT_EQ(studio.endWith(signal), 0) << studio.printed();
    EXPECT_NE(studio.printed().find("greltix-lib studio: stopped\n"), std::string::npos) << studio.printed();
    // Standard error is in the same pipe, so a report from a build with sanitizers would show up
    // here.
    EXPECT_EQ(studio.printed().find("Sanitizer"), std::string::npos) << studio.printed();
    // Nothing listens there any more.
    httplib::Client after("127.0.0.1", served.port);
    EXPECT_FALSE(after.Get("/", {{"Host", host}}));
  }
}

TEST(StudioCommandTest, ServesTheCurrentDirectoryOnThePortItIsGivenAndOnlyOnce) {
  TempDir dir;
  dir.writeFile("user.mod", readSample("user.mod"));
  const int port = freePort();
  StudioProcess first(dir, {"--port", std::to_string(port), "--no-open"});
  const Served served = servedAt(first);
  EXPECT_EQ(served.port, port);
  EXPECT_NE(first.printed().find("serving . at"), std::string::npos) << first.printed();
  httplib::Client client("127.0.0.1", port);
  const auto library = client.Get("/api/library?name=user.mod",
                                  {{"Host", "127.0.0.1:" + std::to_string(port)}, {"X-Greltix-Token", served.token}});
  ASSERT_TRUE(library);
  EXPECT_EQ(library->status, 200);

  // A second studio cannot take the port the first one listens on.
  const ProcessResult second = runLib(dir, {"studio", "--port", std::to_string(port), "--no-open"});
  EXPECT_EQ(exitOf(second), 1);
  EXPECT_NE(second.standardError.find("port " + std::to_string(port) + " of 127.0.0.1 cannot be had"),
            std::string::npos)
      << second.standardError;
  // The first studio is ended only now, so that it holds the port while the second one tries.
  EXPECT_EQ(first.endWith(SIGINT), 0) << first.printed();
}

TEST(StudioCommandTest, OpensThePrintedAddressInTheBrowserUnlessToldNot) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // An xdg-open of the test's own, first on the PATH, that writes down what it is asked to open.
  dir.writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" >\"$(dirname \"$0\")/../opened\"\n");
  dir.setMode("bin/xdg-open", std::filesystem::perms::owner_all);
  // The system folders stay on the PATH because the script needs dirname.
  const std::string path = dir.pathOf("bin").string() + ":/usr/bin:/bin";
  {
    StudioProcess studio(dir, {}, path);
    const Served served = servedAt(studio);
    // The opener runs in its own time after the address is printed: 200 waits of 50 ms give it 10
    // seconds.
    for (int waited = 0; waited < 200 && !dir.contains("opened"); ++waited) ::usleep(50000);
    ASSERT_TRUE(dir.contains("opened")) << studio.printed();
    EXPECT_EQ(dir.readFile("opened"), "http://127.0.0.1:" + std::to_string(served.port) + "/?token=" + served.token);
    EXPECT_EQ(studio.printed().find("no browser could be opened"), std::string::npos) << studio.printed();
    EXPECT_EQ(studio.endWith(SIGINT), 0);
  }
  std::filesystem::remove(dir.pathOf("opened"));
  {
    StudioProcess studio(dir, {"--no-open"}, path);
    servedAt(studio);
    EXPECT_EQ(studio.endWith(SIGINT), 0);
    // Looked for after the end, when the studio can start no opener any more.
    EXPECT_FALSE(dir.contains("opened"));
  }
  // Without an xdg-open, it asks for the address to be opened by hand.
  std::filesystem::remove(dir.pathOf("bin/xdg-open"));
  // Only the emptied folder is on this PATH, so an xdg-open of the system cannot be found either.
  StudioProcess studio(dir, {}, dir.pathOf("bin").string());
  servedAt(studio);
  EXPECT_TRUE(studio.waitFor(std::regex("no browser could be opened: open the address above in one\n")))
      << studio.printed();
  EXPECT_EQ(studio.endWith(SIGINT), 0);
}

TEST(StudioCommandTest, SaysWhatItCannotServe) {
  TempDir dir;
  dir.writeFile("LEVEL1.PHD", readSample("LEVEL1.PHD"));
  // Status 1 is for a folder that cannot be served, 2 for a wrong command line. Port 65536 is one
  // past the highest, 65535. Each row needs two arguments or more, since the second labels its
  // failures.
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;
  } cases[] = {
      {{"studio", "missing", "--no-open"}, 1, "greltix-lib studio: missing: cannot be served: "},
      {{"studio", "LEVEL1.PHD", "--no-open"}, 1, "greltix-lib studio: LEVEL1.PHD: cannot be served: not a folder"},
      {{"studio", ".", "--port", "65536"}, 2, "usage: greltix-lib studio [DIR] [--port N] [--no-open]"},
      {{"studio", ".", "--port", "http"}, 2, "usage: greltix-lib studio"},
      {{"studio", "a", "b"}, 2, "usage: greltix-lib studio"},
      {{"studio", "--open"}, 2, "usage: greltix-lib studio"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = runLib(dir, c.arguments);
    EXPECT_EQ(exitOf(result), c.status) << c.arguments[1];
    EXPECT_NE(result.standardError.find(c.says), std::string::npos) << c.arguments[1] << ": " << result.standardError;
    EXPECT_EQ(result.standardOutput, "") << c.arguments[1];
  }
}

}  // namespace
}  // namespace greltix::test
