// SPDX-License-Identifier: MIT
#pragma once
// The place in the program's code from which a failing operation was called,
// shown in a failure report as "SSSS:OOOO".

#include <cstdint>

#include "platform/Bytes.h"

namespace greltix {

/// The call site of a function, taken as a default argument
/// (`CallSite where = CallSite::current()`), like std::source_location but
/// available with every compiler the project builds with.
class CallSite {
 public:
  static constexpr CallSite current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept {
    return CallSite(file, line);
  }
  constexpr CallSite() noexcept = default;
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }

 private:
  constexpr CallSite(const char* file, unsigned line) noexcept : file_(file), line_(line) {}
  const char* file_ = "";
  unsigned line_ = 0;
};

/// Two 16-bit values that tell apart the call sites of failing operations:
/// a hash of the source file's base name and the line.
struct Location {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  static Location of(const CallSite& where);
  /// Four upper-case hex digits, a colon and four more, e.g. "0A3F:01C4".
  ByteString text() const;

  friend bool operator==(const Location&, const Location&) = default;
};

}  // namespace greltix
