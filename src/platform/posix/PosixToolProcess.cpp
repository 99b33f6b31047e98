// SPDX-License-Identifier: MIT
#include "platform/ToolProcess.h"
#include "platform/posix/PosixWholeFiles.h"

namespace greltix {

std::vector<std::string> toolArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// POSIX streams write bytes as given.
void prepareToolProcess() {}

std::unique_ptr<WholeFiles> makeWholeFiles() { return std::make_unique<PosixWholeFiles>(); }

}  // namespace greltix
