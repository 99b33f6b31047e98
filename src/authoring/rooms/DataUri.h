// SPDX-License-Identifier: MIT
#pragma once
/// Bytes written into a text in base 64 (RFC 4648's alphabet, padded), alone
/// or as a data URI: "data:" and the media type, ";base64," and the bytes.

#include <string>
#include <string_view>

#include "platform/Bytes.h"

namespace greltix::authoring {

std::string base64(ByteView bytes);
std::string dataUri(std::string_view mediaType, ByteView bytes);

}  // namespace greltix::authoring
