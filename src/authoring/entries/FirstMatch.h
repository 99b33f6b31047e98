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
#include <vector>

#include "platform/Bytes.h"
#include "platform/OverlayFile.h"

namespace greltix::authoring {

/// The 1-based position of the first row of the first full match, or nullopt.
std::optional<std::int64_t> firstTextureMatch(const OverlayFile& level, int width, int height, ByteView rows);
std::optional<std::int64_t> firstTextureMatch(ByteView level, int width, int height, ByteView rows);
/// Every place the program's search finds the block, in order, up to `most`
/// of them: found by the search again and again, on a copy in which each
/// place found is spoiled at its first byte by a byte the block does not
/// hold, so that no place is found twice and none is made. `more` says
/// that the list stops short: there may be more places (the block holds
/// every byte, so none spoils it, or there are more than `most`).
struct TextureMatches {
  std::vector<std::int64_t> places;
  bool more = false;
};
TextureMatches textureMatches(ByteView level, int width, int height, ByteView rows, std::size_t most);

/// The 1-based position of the first occurrence the colour patch finds, or nullopt.
std::optional<std::int64_t> firstColourMatch(const OverlayFile& level, ByteView bytes);
std::optional<std::int64_t> firstColourMatch(ByteView level, ByteView bytes);

}  // namespace greltix::authoring
