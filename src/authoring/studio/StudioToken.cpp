// SPDX-License-Identifier: MIT
#include "authoring/studio/StudioToken.h"

#include "authoring/commandline/CommandErrors.h"
#include "platform/RandomBytes.h"

namespace greltix::authoring {

// Turns random bytes into lower-case hex text, and checks a candidate against that text character
// by character.
StudioToken StudioToken::fresh() {
  const auto bytes = randomBytes(kTokenBits / 8);
  if (!bytes) throw ToolError("the system's random source gave no bytes for the studio's token");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char byte : *bytes) {
    // A plain char may be signed, and a negative one would shift to a negative index; as unsigned,
    // 0xA7 gives the digits 10 and 7, "a7".
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value >> 4];
    text += kDigits[value & 0x0F];
  }
  return StudioToken(std::move(text));
}

bool StudioToken::matches(std::string_view candidate) const {
  // The loop reads the candidate at every index of text_, so the lengths must agree first.
  if (candidate.size() != text_.size()) return false;
  unsigned difference = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    difference |= static_cast<unsigned char>(text_[i]) ^ static_cast<unsigned char>(candidate[i]);
  }
  return difference == 0;
}

}  // namespace greltix::authoring
