// SPDX-License-Identifier: MIT
#pragma once
/// One fuzzer input, split into what a run gets: the command tail (an
/// option picked by a byte, a level file name picked from names that
/// designate the level file or made of input bytes), the level file and
/// `user.mod`. The layout, written and read here only:
///
///   byte 0     bits 0-2: the option (see kOptions, taken modulo its size);
///              bit 3: no `user.mod` in the directory
///   byte 1     the name (see kLevelNames, modulo its size); the last choice
///              takes its own name from the input: byte 2 is its length
///              (modulo 13), then its bytes follow
///   2 bytes    the level file's length, little-endian (cut to what is left)
///   ...        the level file, then `user.mod` (the rest)
///
/// A name made of input bytes never holds "\", "/", ":", a blank, CR or NUL,
/// so it names at most one file in the run's own directory.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Bytes.h"

namespace greltix::fuzz {

/// The level file as the directory of a run holds it.
inline constexpr ByteView kLevelFile = "LEVEL.PHD";

inline constexpr std::array<ByteView, 8> kOptions = {"/T", "/P", "/S", "/L", "/G", "", "/?", "/S /G"};

/// Names for the level file; each one designates LEVEL.PHD, except the
/// empty one and "LEVEL" (a file that is not there).
inline constexpr std::array<ByteView, 9> kLevelNames = {
    "LEVEL.PHD",          "level.phd",  "Level.Phd", "c:level.phd", ".\\LEVEL.PHD",
    "sub\\..\\level.phd", "LEVEL.PHDX", "",          "LEVEL"};
inline constexpr std::size_t kOwnName = kLevelNames.size();  // the name comes from the input
inline constexpr std::size_t kNameChoices = kLevelNames.size() + 1;
inline constexpr std::size_t kLongestOwnName = 12;

struct FuzzCase {
  std::size_t option = 1;
  bool withoutLibrary = false;
  std::size_t nameChoice = 0;
  ByteString ownName;  // for kOwnName
  ByteString level;
  ByteString library;

  ByteView optionText() const { return kOptions[option % kOptions.size()]; }
  ByteString levelName() const {
    return nameChoice % kNameChoices == kOwnName ? ownName : ByteString(kLevelNames[nameChoice % kNameChoices]);
  }
  /// The command tail: the name, a blank, the option.
  ByteString tail() const {
    ByteString tail = levelName();
    if (!tail.empty() && !optionText().empty()) tail += ' ';
    // Without a name the option would be taken as the level file's name,
    // rooted ("/T"); such a run is left out rather than let it open a file
    // outside its directory.
    if (!tail.empty()) tail += optionText();
    return tail;
  }
};

inline bool allowedInOwnName(char c) { return c != '\\' && c != '/' && c != ':' && c != ' ' && c != '\r' && c != '\0'; }

inline std::optional<FuzzCase> decodeFuzzCase(ByteView input) {
  if (input.size() < 4) return std::nullopt;
  FuzzCase decoded;
  const auto byte = [&input](std::size_t at) { return static_cast<unsigned char>(input[at]); };
  decoded.option = byte(0) & 0x7u;
  decoded.withoutLibrary = (byte(0) & 0x8u) != 0;
  decoded.nameChoice = byte(1) % kNameChoices;
  std::size_t at = 2;
  if (decoded.nameChoice == kOwnName) {
    const std::size_t length = byte(at++) % (kLongestOwnName + 1);
    for (std::size_t i = 0; i < length && at < input.size(); ++i, ++at) {
      const char c = input[at];
      decoded.ownName += allowedInOwnName(c) ? c : '_';
    }
  }
  if (at + 2 > input.size()) return std::nullopt;
  std::size_t levelLength = byte(at) | (std::size_t{byte(at + 1)} << 8);
  at += 2;
  levelLength = std::min(levelLength, input.size() - at);
  decoded.level = ByteString(input.substr(at, levelLength));
  decoded.library = ByteString(input.substr(at + levelLength));
  return decoded;
}

inline ByteString encodeFuzzCase(const FuzzCase& fuzzCase) {
  ByteString out;
  out += static_cast<char>((fuzzCase.option & 0x7u) | (fuzzCase.withoutLibrary ? 0x8u : 0u));
  out += static_cast<char>(fuzzCase.nameChoice % kNameChoices);
  if (fuzzCase.nameChoice % kNameChoices == kOwnName) {
    const std::size_t length = std::min(fuzzCase.ownName.size(), kLongestOwnName);
    out += static_cast<char>(length);
    out += fuzzCase.ownName.substr(0, length);
  }
  const std::size_t levelLength = std::min<std::size_t>(fuzzCase.level.size(), 0xFFFF);
  out += static_cast<char>(levelLength & 0xFF);
  out += static_cast<char>(levelLength >> 8);
  out += fuzzCase.level.substr(0, levelLength);
  out += fuzzCase.library;
  return out;
}

}  // namespace greltix::fuzz
