// SPDX-License-Identifier: MIT
#pragma once
/// The secret that admits a browser to one run of the studio: 128 bits from
/// the operating system's random source, written as 32 lower-case hex
/// digits. A candidate is compared in a time that does not depend on where
/// it first differs, so timing tells nothing of the token.

#include <string>
#include <string_view>
#include <utility>

namespace greltix::authoring {

class StudioToken {
 public:
  /// A new token; a ToolError when the system gives no random bytes.
  static StudioToken fresh();
  /// A token of the caller's choosing (tests).
  explicit StudioToken(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  bool matches(std::string_view candidate) const;

 private:
  std::string text_;
};

/// The token's length in bits.
inline constexpr int kTokenBits = 128;

}  // namespace greltix::authoring
