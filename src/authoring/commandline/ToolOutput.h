// SPDX-License-Identifier: MIT
#pragma once
/// Where a command writes: its report to `out`, warnings and errors to `err`,
/// each prefixed with the command's name so a message says who speaks.

#include <ostream>
#include <string>
#include <string_view>

namespace greltix::authoring {

struct ToolOutput {
  std::ostream& out;
  std::ostream& err;
  std::string_view command;

  void warning(std::string_view message) const { err << "greltix-lib " << command << ": warning: " << message << '\n'; }
  void note(std::string_view message) const { err << "greltix-lib " << command << ": " << message << '\n'; }
};

}  // namespace greltix::authoring
