// SPDX-License-Identifier: MIT
#include "platform/Location.h"

#include <cstdio>
#include <string_view>

namespace greltix {

Location Location::of(const greltix::CallSite& where) {
  // The base name only, so the value does not depend on where the tree was built.
  std::string_view file = where.file_name();
  if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : file) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return Location{static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu)),
                  static_cast<std::uint16_t>(where.line())};
}

ByteString Location::text() const {
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "%04X:%04X", segment, offset);
  return ByteString(buffer, 9);
}

}  // namespace greltix
