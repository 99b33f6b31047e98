// SPDX-License-Identifier: MIT
#pragma once
/// Where a command writes: its report to `out`, warnings and errors to `err`,
/// each prefixed with the command's name so a message says who speaks. The
/// warnings and notes said are kept too (Warnings.h), and a ToolOutput
/// stands wherever the work takes a Warnings sink.

#include <ostream>
#include <string>
#include <string_view>

#include "authoring/commandline/Warnings.h"

namespace greltix::authoring {

struct ToolOutput {
  std::ostream& out;
  std::ostream& err;
  std::string_view command;
  Warnings said{err, command};

  void warning(std::string_view message) const { said.warning(message); }
  void note(std::string_view message) const { said.note(message); }
  operator const Warnings&() const { return said; }
};

}  // namespace greltix::authoring
