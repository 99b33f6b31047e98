// SPDX-License-Identifier: MIT
#include "level/ForeignLevel.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "level/Tr1Format.h"
#include "platform/LittleEndian.h"

namespace greltix {

namespace {

// Names a foreign level by trying the console marks first and the table of version words second,
// and otherwise quotes the word next to the TR1 one. Each answer starts with the version in
// hexadecimal.
struct KnownVersion {
  std::uint32_t version;
  std::string_view what;
};

constexpr auto kVersions = std::to_array<KnownVersion>({
    {0x0000002D, "a Tomb Raider 2 level"},
    {0xFF080038, "a Tomb Raider 3 level"},
    {0xFF180038, "a Tomb Raider 3 level"},
    {0xFF180034, "a Tomb Raider 3 level"},
    {0x00345254, "a Tomb Raider 4 or 5 level"},  // "TR4\0"
    {0x63345254, "a Tomb Raider 4 demo level"},  // "TR4c"
    {0xFFFFFFC8, "a Tomb Raider 3 PlayStation level"},
});

/// The PlayStation release's files have this second word.
constexpr std::uint32_t kPlayStationMark = 0x56414270;
/// The Saturn release's files begin with this tag.
constexpr std::string_view kSaturnTag = "ROOM";

}  // namespace

std::string describeForeignLevel(ByteView file) {
  const std::uint32_t version = littleEndianAt(file, 0, 4).value_or(0);
  const std::string shown = "version " + versionHex(version);
  // A Saturn file's version is its tag read as a number: "ROOM" gives 0x4D4F4F52.
  if (file.substr(0, kSaturnTag.size()) == kSaturnTag) return shown + ", a Tomb Raider 1 Saturn level";
  // In a file too short for a second word the read yields no value, which equals no mark.
  if (littleEndianAt(file, 4, 4) == kPlayStationMark) return shown + ", a Tomb Raider 1 PlayStation level";
  for (const KnownVersion& known : kVersions) {
    if (known.version == version) return shown + ", " + std::string(known.what);
  }
  return shown + " (a Tomb Raider 1 level has " + versionHex(tr1format::kVersion) + ")";
}

std::string versionHex(std::uint32_t version) {
  // The longest text, "0x" with 8 digits and the closing zero, takes 11 of the 16 characters.
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "0x%X", static_cast<unsigned>(version));
  return text.data();
}

}  // namespace greltix
