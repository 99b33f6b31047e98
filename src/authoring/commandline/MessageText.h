// SPDX-License-Identifier: MIT
#pragma once
/// How the tool writes bytes and places in its messages: names with their
/// unprintable bytes escaped, failure texts in the terminal's UTF-8, and
/// places in a level file as texture page, x and y.

#include <cstdint>
#include <string>

#include "library/TextureHeader.h"
#include "platform/Bytes.h"
#include "platform/HostFiles.h"

namespace greltix::authoring {

/// Printable ASCII as it is, every other byte as \xNN.
std::string printable(ByteView bytes);
/// A name in double quotes, escaped as above.
std::string quoted(ByteView bytes);
/// The program's text for a failure code, its code page 437 bytes as UTF-8.
std::string failureDescription(std::uint16_t code);

/// What a host's refusal means, in a few words ("permission denied").
std::string hostErrorText(HostError error);

/// "page P x X y Y" of a position on the texture pages.
std::string pagePlaceText(std::int64_t position);

/// "32 x 16" for a texture header: row length by row count.
std::string shapeText(const TextureHeader& header);

}  // namespace greltix::authoring
