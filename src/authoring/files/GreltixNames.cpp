// SPDX-License-Identifier: MIT
#include "authoring/files/GreltixNames.h"

#include "run/CommandLine.h"

namespace greltix::authoring {

std::optional<std::string> blankInName(const std::string& argument) {
  if (argument.find(' ') == std::string::npos) return std::nullopt;
  // What greltix's command line makes of it, as it would take it.
  const ByteString cut(levelFileName(normaliseTail(argument)));
  return "\"" + argument + "\" holds a blank, and greltix's command line ends a name at the first one: " +
         "greltix cannot be given this name (it would take \"" + cut + "\"); rename it without blanks";
}

}  // namespace greltix::authoring
