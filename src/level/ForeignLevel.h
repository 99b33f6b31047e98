// SPDX-License-Identifier: MIT
#pragma once
/// What a file whose first word is not the Tomb Raider 1 PC version word is,
/// as far as its first bytes tell: the version words of the later games and
/// the marks of the console releases.

#include <cstdint>
#include <string>

#include "platform/Bytes.h"

namespace greltix {

/// For a file of at least 4 bytes whose first word is not the TR1 version:
/// the version in hexadecimal and what it is, "version 0x2D, a Tomb Raider 2
/// level", or "version 0x1234 (a Tomb Raider 1 level has 0x20)".
std::string describeForeignLevel(ByteView file);

/// A version word as the descriptions write it: "0x2D".
std::string versionHex(std::uint32_t version);

}  // namespace greltix
