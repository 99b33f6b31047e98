// SPDX-License-Identifier: MIT
#include "authoring/pictures/BlockPicture.h"

#include <algorithm>

namespace greltix::authoring {

int blockScale(int width, int height) {
  const int side = std::max({width, height, 1});
  return std::clamp(kBlockFitPixels / side, kSmallestBlockScale, kLargestBlockScale);
}

IndexedImage blockPicture(const std::vector<ByteString>& rows, const std::vector<Rgb>& palette, int scale) {
  std::size_t width = 0;
  for (const ByteString& row : rows) width = std::max(width, row.size());
  IndexedImage image;
  image.width = static_cast<int>(width) * scale;
  image.height = static_cast<int>(rows.size()) * scale;
  image.palette = palette;
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), '\0');
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      for (int dy = 0; dy < scale; ++dy) {
        const std::size_t line = (y * static_cast<std::size_t>(scale) + static_cast<std::size_t>(dy)) *
                                 static_cast<std::size_t>(image.width);
        const std::size_t from = line + x * static_cast<std::size_t>(scale);
        std::fill_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(from), scale, rows[y][x]);
      }
    }
  }
  return image;
}

}  // namespace greltix::authoring
