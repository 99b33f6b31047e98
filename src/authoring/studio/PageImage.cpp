// SPDX-License-Identifier: MIT
#include "authoring/studio/PageImage.h"

#include "authoring/levels/LevelPages.h"
#include "authoring/studio/StudioRefusal.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

// Turns a page's bytes into colours, one pixel a byte, and pageImage encodes the result as PNG.
// The page number is checked before any byte is fetched, and the hole mask is taken for the whole
// page, so one index serves bytes and mask alike.
RgbImage pagePicture(const LevelOverview& overview, ByteView levelBytes, std::int64_t page) {
  if (!overview.pages || page >= *overview.pages) {
    throw StudioRefusal(404, overview.name + " has no texture page " + std::to_string(page));
  }
  const int side = levelformat::kRowBytes;
  const ByteString bytes = LevelPages(overview.name, levelBytes).page(page);
  const std::vector<Rgb> palette = overview.palette ? *overview.palette : greyPalette();
  const TextureAtlas atlas(overview.level.texturing);
  const std::vector<bool> holes = atlas.holesIn({page, 0, 0, side, levelformat::kPageRows}).pixels;
  RgbImage picture{side, levelformat::kPageRows, {}};
  picture.pixels.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto index = static_cast<unsigned char>(bytes[i]);
    // Both must hold: a 0 outside a hole shows palette colour 0, and another index inside one
    // keeps its colour.
    if (index == 0 && holes[i]) {
      const std::size_t x = i % side, y = i / side;
      // Pixel (1, 1) gives 0 + 0, light; (2, 1) gives 1 + 0, dark; (2, 2) gives 1 + 1, light
      // again.
      picture.pixels.push_back(((x / 2 + y / 2) % 2 == 0) ? kHoleLight : kHoleDark);
    } else {
      picture.pixels.push_back(palette[index]);
    }
  }
  return picture;
}

ByteString pageImage(const LevelOverview& overview, ByteView levelBytes, std::int64_t page) {
  EncodedPng encoded = encodePng(pagePicture(overview, levelBytes, page));
  if (!encoded.problem.empty()) throw StudioRefusal(500, overview.name + ": " + encoded.problem);
  return std::move(encoded.bytes);
}

}  // namespace greltix::authoring
