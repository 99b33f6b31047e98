// SPDX-License-Identifier: MIT
// Runs a command and says what it cost, for bench/run.sh:
//
//   measure RESULT COMMAND [ARGUMENT]...
//
// writes to the file RESULT one line "WALL CPU MAXRSS STATUS": the
// wall-clock seconds, the processor seconds (user and system) and the peak
// resident memory in KiB of the command's process, and its exit status.
// Standard input, output and error are the command's; it runs in a session
// of its own, so that it finds no controlling terminal to draw on (as
// setsid does, but the process measured is the command's own). The
// processor time is counted
// to the microsecond, where GNU time's is to the hundredth of a second; and
// it leaves out what the process waits for, such as a file's synchronisation
// to the disk, which depends on the disk and on whatever else writes to it.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure RESULT COMMAND [ARGUMENT]...\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("measure: fork");
    return 2;
  }
  if (child == 0) {
    setsid();
    execvp(argv[2], argv + 2);
    std::perror("measure: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("measure: wait4");
    return 2;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* result = std::fopen(argv[1], "w");
  if (result == nullptr) {
    std::perror("measure: the result file");
    return 2;
  }
  std::fprintf(result, "%.6f %.6f %ld %d\n", wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
               usage.ru_maxrss, exit);
  return std::fclose(result) == 0 ? 0 : 2;
}
