// SPDX-License-Identifier: MIT
#include "platform/windows/WindowsCommandLine.h"

#include "platform/windows/WideText.h"

namespace greltix {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ByteString tailOfCommandLine(ByteView commandLine) {
  std::size_t at = 0;
  if (!commandLine.empty() && commandLine.front() == '"') {
    // A quoted program name holds no escapes: it ends at the next quote.
    const std::size_t close = commandLine.find('"', 1);
    at = close == ByteView::npos ? commandLine.size() : close + 1;
  }
  while (at < commandLine.size() && !isBlank(commandLine[at])) ++at;
  while (at < commandLine.size() && isBlank(commandLine[at])) ++at;
  return ByteString(commandLine.substr(at));
}

ByteString tailOfWideCommandLine(std::wstring_view commandLine) {
  // Quotes, blanks and tabs are ASCII: the program name ends at the same
  // place in either form.
  return tailOfCommandLine(cp437OfWide(commandLine));
}

}  // namespace greltix
