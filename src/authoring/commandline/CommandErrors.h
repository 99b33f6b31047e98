// SPDX-License-Identifier: MIT
#pragma once
/// How a command of greltix-lib gives up: a UsageError for words it cannot
/// make sense of (exit status 2, with the command's usage line), a Refusal
/// for a file the command line names that the command must not write or
/// take for what it is not (exit status 2, said with the files concerned), a
/// ToolError for anything else that is wrong, said with the file and
/// position it concerns (exit status 1). Only the entry point catches them.

#include <stdexcept>
#include <string>

namespace greltix::authoring {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A ToolError that says standard output could not be written, so that the
/// entry point does not say it once more.
class StandardOutputLost : public ToolError {
 public:
  using ToolError::ToolError;
};

}  // namespace greltix::authoring
