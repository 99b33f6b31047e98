#pragma once
/// How the tool writes bytes and places in its messages: names with their
/// unprintable bytes escaped, failure texts in the terminal's UTF-8, and
/// places in a level file as 1-based positions with texture page, x and y.

#include <cstdint>
#include <string>

#include "platform/Bytes.h"

namespace greltix::libtool {

/// Printable ASCII as it is, every other byte as \xNN.
std::string printable(ByteView bytes);
/// A name in double quotes, escaped as above.
std::string quoted(ByteView bytes);
/// The program's text for a failure code, its code page 437 bytes as UTF-8.
std::string failureDescription(std::uint16_t code);

inline constexpr std::int64_t kFirstRowPosition = 9;  // texture rows begin after 8 bytes
inline constexpr std::int64_t kRowBytes = 256;
inline constexpr std::int64_t kPageBytes = 65536;

/// The 1-based file position of pixel (x, y) of texture page p.
inline std::int64_t pixelPosition(std::int64_t page, std::int64_t x, std::int64_t y) {
  return kFirstRowPosition + kPageBytes * page + kRowBytes * y + x;
}
/// "page P x X y Y" of a position from 9 on.
std::string pagePlace(std::int64_t position);

}  // namespace greltix::libtool
