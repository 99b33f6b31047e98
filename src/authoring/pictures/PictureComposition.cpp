// SPDX-License-Identifier: MIT
#include "authoring/pictures/PictureComposition.h"

#include <algorithm>

#include "authoring/pictures/BitmapFont.h"
#include "authoring/pictures/RgbCanvas.h"

namespace greltix::authoring {

namespace {

// The label stands above its rectangle, or below it when the page's top
// leaves no room, moved sideways to stay inside the page.
void drawLabel(RgbCanvas& canvas, const PixelBox& page, const PixelBox& area, const std::string& label) {
  const int width = textWidth(label, kLabelScale) + 2 * kLabelPadding;
  const int height = kGlyphHeight * kLabelScale + 2 * kLabelPadding;
  int top = area.top - height;
  if (top < page.top) top = area.top + area.height;
  const int left = std::clamp(area.left, page.left, std::max(page.left, page.left + page.width - width));
  canvas.fill({left, top, width, height}, kLabelBackground, page);
  canvas.text(left + kLabelPadding, top + kLabelPadding, label, kLabelScale, kLabelColour, page);
}

}  // namespace

IndexedImage scaledPage(ByteView page, const std::vector<Rgb>& palette) {
  IndexedImage image;
  image.width = kPagePictureWidth;
  image.height = kPagePictureHeight;
  image.palette = palette;
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), '\0');
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto from = static_cast<std::size_t>(y / kPictureScale) * levelformat::kRowBytes +
                        static_cast<std::size_t>(x / kPictureScale);
      if (from < page.size()) {
        image
            .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
            page[from];
      }
    }
  }
  return image;
}

RgbImage comparePicture(ByteView before, const std::vector<Rgb>& beforePalette, ByteView after,
                        const std::vector<Rgb>& afterPalette, const std::vector<MarkedArea>& areas) {
  RgbCanvas canvas(kCompareWidth, kCompareHeight, kGapColour);
  const PixelBox halves[] = {{0, 0, kPagePictureWidth, kPagePictureHeight},
                             {kCompareAfterLeft, 0, kPagePictureWidth, kPagePictureHeight}};
  canvas.indexed(halves[0].left, 0, before, levelformat::kRowBytes, levelformat::kPageRows, beforePalette,
                 kPictureScale);
  canvas.indexed(halves[1].left, 0, after, levelformat::kRowBytes, levelformat::kPageRows, afterPalette, kPictureScale);
  // Every outline first, then every label, so that no outline hides a label.
  for (const PixelBox& half : halves) {
    for (const MarkedArea& area : areas) {
      canvas.outline({half.left + area.x * kPictureScale, area.y * kPictureScale, area.width * kPictureScale,
                      area.height * kPictureScale},
                     kOutlineThickness, kOutlineColour, half);
    }
  }
  for (const PixelBox& half : halves) {
    for (const MarkedArea& area : areas) {
      drawLabel(canvas, half,
                {half.left + area.x * kPictureScale, area.y * kPictureScale, area.width * kPictureScale,
                 area.height * kPictureScale},
                area.label);
    }
  }
  return canvas.image();
}

RgbImage palettePicture(const std::vector<Rgb>& colours, const std::vector<bool>& changed) {
  const int rows = (static_cast<int>(colours.size()) + kPaletteColumns - 1) / kPaletteColumns;
  RgbCanvas canvas(kPalettePictureSide, std::max(rows, 1) * kSwatchCell, kFrameColour);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const PixelBox cell{static_cast<int>(i % kPaletteColumns) * kSwatchCell,
                        static_cast<int>(i / kPaletteColumns) * kSwatchCell, kSwatchCell, kSwatchCell};
    if (i < changed.size() && changed[i]) canvas.fill(cell, kOutlineColour, cell);
    canvas.fill({cell.left + kSwatchFrame, cell.top + kSwatchFrame, kSwatchCell - 2 * kSwatchFrame,
                 kSwatchCell - 2 * kSwatchFrame},
                colours[i], cell);
  }
  return canvas.image();
}

}  // namespace greltix::authoring
