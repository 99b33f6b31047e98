// SPDX-License-Identifier: MIT
#include "authoring/studio/ClientFileName.h"

#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"

namespace greltix::authoring {

namespace {

// Checks a client's file name against the rules for a plain name and returns the first reason to
// refuse it, or nothing. The limit is inclusive: 255 bytes pass, 256 do not.
constexpr std::size_t kLongestName = 255;

}  // namespace

std::optional<std::string> clientNameRefusal(std::string_view name) {
  // Has to come first: front() below is undefined on an empty name.
  if (name.empty()) return std::string("no file name was given");
  const std::string named = quoted(name);
  if (name.size() > kLongestName)
    return "the name " + named + " is longer than " + std::to_string(kLongestName) + " bytes";
  // Tested before the leading-dot rule, which would also catch both names but call them hidden
  // files.
  if (name == "." || name == "..") return "the name " + named + " names a folder, not a file in the studio's folder";
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\')
      return "the name " + named + " holds a separator: only names inside the studio's folder are served";
    if (c == ':')
      return "the name " + named +
             " holds a \":\" (a drive or a stream): only names inside the studio's folder are served";
    if (c == '%') return "the name " + named + " holds a \"%\": it was percent-encoded twice";
    if (byte < 0x20 || byte == 0x7F) return "the name " + named + " holds a control character";
  }
  if (name.front() == '.') return "the name " + named + " starts with a dot: the studio serves no hidden file";
  if (!validUtf8(name)) return "the name " + named + " is not valid UTF-8";
  return std::nullopt;
}

}  // namespace greltix::authoring
