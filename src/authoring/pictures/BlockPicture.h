// SPDX-License-Identifier: MIT
#pragma once
/// One item's block drawn large for judging its paint: its rows as the
/// level holds them before the item and as the item writes them, each
/// texel a square of blockScale pixels in the level's palette, and a texel
/// of index 0 where the game leaves index 0 undrawn as the canvas's
/// checkerboard (RgbCanvas.h). The scale is the largest from
/// kLargestBlockScale down to kSmallestBlockScale at which the block's
/// longer side fits kBlockFitPixels; a block too large for that (more than
/// 32 texels a side) is still drawn at kSmallestBlockScale, never smaller,
/// and the page lets it scroll inside its card.

#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/pictures/RgbCanvas.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr int kSmallestBlockScale = 6;
inline constexpr int kLargestBlockScale = 12;
/// Two of them, before and after, fit side by side in a card on a wide screen.
inline constexpr int kBlockFitPixels = 192;

/// Screen pixels a texel of a block of width x height texels.
int blockScale(int width, int height);

/// A block's rows (a texture patch writes one row a write, all of one
/// width), the palette they are drawn in, and for each texel of each row
/// whether it lies where the game leaves index 0 undrawn (a row's may be
/// empty: nowhere).
struct BlockRows {
  std::vector<ByteString> rows;
  std::vector<Rgb> palette;
  std::vector<std::vector<bool>> holes;
};

/// The rows at the scale; a row shorter than the widest leaves the rest of its line in index 0's colour.
RgbCanvas blockPicture(const BlockRows& block, int scale);

}  // namespace greltix::authoring
