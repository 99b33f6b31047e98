// SPDX-License-Identifier: MIT
#pragma once
/// Bytes from the operating system's random source, for secrets: on Linux
/// getrandom(2), on Windows BCryptGenRandom with the system's preferred
/// generator. There is no weaker fallback: when the source fails, there are
/// no bytes.

#include <cstddef>
#include <optional>

#include "platform/Bytes.h"

namespace greltix {

std::optional<ByteString> randomBytes(std::size_t count);

}  // namespace greltix
