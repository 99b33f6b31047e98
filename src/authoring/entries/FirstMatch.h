// SPDX-License-Identifier: MIT
#pragma once
/// Where the program's own patches would land for a block or a byte run in
/// a level: the patch is run on a copy (runOnCopy), with a library holding
/// just that block (or run) as both its `.org` and its `.mod` side, and the
/// place its search finds first is the answer. The scan stops there, and
/// nothing of the level is copied. So an author learns whether the place
/// they took the bytes from is the one the program will replace.

#include <cstdint>
#include <optional>

#include "platform/Bytes.h"
#include "platform/OverlayFile.h"

namespace greltix::authoring {

/// The 1-based position of the first row of the first full match, or nullopt.
std::optional<std::int64_t> firstTextureMatch(const OverlayFile& level, int width, int height, ByteView rows);
std::optional<std::int64_t> firstTextureMatch(ByteView level, int width, int height, ByteView rows);
/// The 1-based position of the first occurrence the colour patch finds, or nullopt.
std::optional<std::int64_t> firstColourMatch(const OverlayFile& level, ByteView bytes);
std::optional<std::int64_t> firstColourMatch(ByteView level, ByteView bytes);

}  // namespace greltix::authoring
