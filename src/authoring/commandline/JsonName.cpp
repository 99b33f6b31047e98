// SPDX-License-Identifier: MIT
#include "authoring/commandline/JsonName.h"

namespace greltix::authoring {

namespace {

std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    // Unsigned, or a byte from 0x80 up could be negative and index outside the digits. 0xE9 gives
    // "E9".
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

}  // namespace

void writeName(JsonWriter& json, std::string_view key, std::string_view name) {
  json.key(key);
  json.string(name);
  // The second key is written in either case, so a reader finds the same keys whatever the name
  // holds.
  json.key(std::string(key) + "Hex");
  if (validUtf8(name)) {
    json.null();
  } else {
    json.string(hexOf(name));
  }
}

void writeNameOrNull(JsonWriter& json, std::string_view key, const std::optional<std::string>& name) {
  if (name) {
    writeName(json, key, *name);
    return;
  }
  json.key(key);
  json.null();
  // Both keys appear here too, to match the shape writeName produces.
  json.key(std::string(key) + "Hex");
  json.null();
}

}  // namespace greltix::authoring
