#pragma once
// The place in the program's code from which a failing operation was called,
// shown in a failure report as "SSSS:OOOO".

#include <cstdint>
#include <source_location>

#include "platform/Bytes.h"

namespace greltix {

/// Two 16-bit values that tell apart the call sites of failing operations:
/// a hash of the source file's base name and the line.
struct Location {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  static Location of(const std::source_location& where);
  /// Four upper-case hex digits, a colon and four more, e.g. "0A3F:01C4".
  ByteString text() const;

  friend bool operator==(const Location&, const Location&) = default;
};

}  // namespace greltix
