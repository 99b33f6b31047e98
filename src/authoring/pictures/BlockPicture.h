// SPDX-License-Identifier: MIT
#pragma once
/// One item's block drawn large for judging its paint: its rows as the
/// level holds them before the item and as the item writes them, each
/// texel a square of blockScale pixels. The scale is the largest from
/// kLargestBlockScale down to kSmallestBlockScale at which the block's
/// longer side fits kBlockFitPixels; a block too large for that (more than
/// 32 texels a side) is still drawn at kSmallestBlockScale, never smaller,
/// and the page lets it scroll inside its card.

#include <vector>

#include "authoring/images/PngImage.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

inline constexpr int kSmallestBlockScale = 6;
inline constexpr int kLargestBlockScale = 12;
/// Two of them, before and after, fit side by side in a card on a wide screen.
inline constexpr int kBlockFitPixels = 192;

/// Screen pixels a texel of a block of width x height texels.
int blockScale(int width, int height);
/// The rows (a texture patch writes one row a write, all of one width) at the scale, in the palette; a row shorter
/// than the widest is filled with index 0.
IndexedImage blockPicture(const std::vector<ByteString>& rows, const std::vector<Rgb>& palette, int scale);

}  // namespace greltix::authoring
