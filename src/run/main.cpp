// SPDX-License-Identifier: MIT
#include "platform/Process.h"
#include "run/Program.h"

int main(int argc, char** argv) {
  greltix::prepareProcess();
  // Both hosts are held here for the whole run, because runProgram takes them by reference.
  const auto files = greltix::makeHostFiles();
  const auto console = greltix::makeConsoleHost();
  return greltix::runProgram(greltix::commandTail(argc, argv), *files, *console);
}
