// SPDX-License-Identifier: MIT
#include "authoring/pictures/BlockPicture.h"

#include <algorithm>

#include "authoring/pictures/RgbCanvas.h"

namespace greltix::authoring {

// Chooses how large a block's texels are drawn and draws its rows at that scale. A side of 20
// texels gives 192 / 20 = 9, one of 10 is held to 12 and one of 64 to 6.
int blockScale(int width, int height) {
  const int side = std::max({width, height, 1});
  return std::clamp(kBlockFitPixels / side, kSmallestBlockScale, kLargestBlockScale);
}

RgbCanvas blockPicture(const BlockRows& block, int scale) {
  std::size_t width = 0;
  for (const ByteString& row : block.rows) width = std::max(width, row.size());
  const Rgb zero = block.palette.empty() ? Rgb{0, 0, 0} : block.palette.front();
  RgbCanvas canvas(static_cast<int>(width) * scale, static_cast<int>(block.rows.size()) * scale, zero);
  for (std::size_t y = 0; y < block.rows.size(); ++y) {
    const std::vector<bool> none;
    // Each row is drawn on its own because rows may differ in length; a row without flags passes
    // an empty list.
    canvas.indexed(0, static_cast<int>(y) * scale, block.rows[y], static_cast<int>(block.rows[y].size()), 1,
                   block.palette, scale, y < block.holes.size() ? block.holes[y] : none);
  }
  return canvas;
}

}  // namespace greltix::authoring
