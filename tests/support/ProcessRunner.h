// SPDX-License-Identifier: MIT
#pragma once
/// Runs a program as a child process for end-to-end tests: given arguments
/// and working directory, standard input from a file (/dev/null by default),
/// standard output and standard error captured as bytes, in a session of its
/// own (so it has no controlling terminal and never draws on the developer's),
/// optionally under the unprivileged user nobody, and killed when it overruns
/// its time. A run that overruns, or that cannot be started, fails the test.
/// For greltix itself there is a shorthand that also fails the test when the
/// run does not end as every run of it must (status 0, standard error empty).

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::test {

/// The program under test, as built next to the tests.
std::filesystem::path greltixBinary();

struct ProcessRequest {
  std::vector<std::string> arguments;
  std::filesystem::path workingDirectory = ".";
  std::filesystem::path program = greltixBinary();
  std::optional<std::filesystem::path> standardInput;  // /dev/null when not given
  std::chrono::milliseconds timeout{30000};
  /// Run as nobody/nogroup (65534). Only possible when the tests run as root;
  /// otherwise the run keeps the test's own user, see canRunUnprivileged().
  /// The program is then started from a directory anyone may enter (linked
  /// or copied there), wherever the build directory stands.
  bool unprivileged = false;
};

struct ProcessResult {
  std::optional<int> exitStatus;  // empty when the process did not exit by itself
  int terminatingSignal = 0;
  bool timedOut = false;
  int startError = 0;  // errno of a failed start (directory, user, exec); 0 when started
  ByteString standardOutput;
  ByteString standardError;
};

ProcessResult runProcess(const ProcessRequest& request);

/// greltix run in `directory` with these arguments, without a terminal;
/// an exit status other than 0 or anything on standard error (a sanitizer
/// report among them) fails the test, which goes on.
ProcessResult runGreltix(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                         bool unprivileged = false);

/// Whether runs with `unprivileged` really lose the right to write a file
/// whose mode allows only reading: true as root (the run drops to nobody),
/// and for any other user that cannot open that file for writing itself;
/// and whether they may read the file and list its directory.
bool canRunUnprivileged(const std::filesystem::path& readOnlyFile);

/// The argument vector of an exec call, prepared before fork so that the
/// child needs no allocation.
class ArgumentVector {
 public:
  ArgumentVector(const std::filesystem::path& program, const std::vector<std::string>& arguments);
  char* const* data() { return pointers_.data(); }
  const char* program() const { return strings_.front().c_str(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

/// "program arg1 arg2" for failure messages.
std::string describeCommand(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace greltix::test
