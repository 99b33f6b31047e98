#include "platform/windows/WindowsCommandLine.h"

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

}  // namespace greltix
