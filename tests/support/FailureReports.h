// SPDX-License-Identifier: MIT
#pragma once
/// Failure and stop reports as the tests compare them: a report's location
/// differs from build to build, its form does not, so the location is
/// masked as XXXX:XXXX in what a run printed and in what is expected.

#include <regex>

#include "platform/Bytes.h"

namespace greltix::test {

/// The text with every location ("all'indirizzo " and four and four
/// upper-case hexadecimal digits) masked as XXXX:XXXX.
inline ByteString maskLocations(ByteView text) {
  static const std::regex location("all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}");
  return std::regex_replace(ByteString(text), location, "all'indirizzo XXXX:XXXX");
}

/// The report of a failure with this text, its location masked; it begins
/// with a line end, so it stands on a line of its own.
inline ByteString maskedReport(ByteView text) {
  return "\r\n" + ByteString(text) + " nel modulo LOSVANDE all'indirizzo XXXX:XXXX\r\n";
}

/// The stop ends the open line, then its report begins on a line of its own.
inline ByteString maskedStopReport() { return "\r\n" + maskedReport("STOP"); }

}  // namespace greltix::test
