// SPDX-License-Identifier: MIT
#pragma once
/// The pictures of a preview, drawn from bytes: a texture page scaled up
/// (an indexed image in the level's palette), a page before and after side
/// by side with every written rectangle outlined on both halves and
/// labelled with its item's name, and a palette as a grid of swatches with
/// the changed entries framed. The sizes here are the pictures' layout,
/// which the picture page gives the browser as the images' sizes.

#include <string>
#include <vector>

#include "authoring/images/PngImage.h"
#include "patch/LevelFormat.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// Each byte of a page is a square of this many pixels a side.
inline constexpr int kPictureScale = 2;
inline constexpr int kPagePictureWidth = levelformat::kRowBytes * kPictureScale;
inline constexpr int kPagePictureHeight = levelformat::kPageRows * kPictureScale;
/// Between the page before (left) and the page after (right).
inline constexpr int kCompareGap = 16;
inline constexpr int kCompareWidth = 2 * kPagePictureWidth + kCompareGap;
inline constexpr int kCompareHeight = kPagePictureHeight;
/// The left edge of the page after in the side-by-side picture.
inline constexpr int kCompareAfterLeft = kPagePictureWidth + kCompareGap;
/// Outlines lie along the inside of a rectangle's border: even a rectangle
/// one byte wide stays visible, and no outline leaves its page.
inline constexpr int kOutlineThickness = 2;
inline constexpr Rgb kOutlineColour = {255, 0, 255};
inline constexpr Rgb kLabelColour = {255, 255, 0};
inline constexpr Rgb kLabelBackground = {0, 0, 0};
inline constexpr Rgb kGapColour = {40, 40, 40};
inline constexpr int kLabelScale = 2;
inline constexpr int kLabelPadding = 2;

/// The palette picture: 16 x 16 cells, entry i in row i / 16, column i % 16;
/// a cell is a frame around the entry's swatch, the outline colour when the
/// entry changed.
inline constexpr int kPaletteColumns = 16;
inline constexpr int kSwatchCell = 24;
inline constexpr int kSwatchFrame = 3;
inline constexpr int kPalettePictureSide = kPaletteColumns * kSwatchCell;
inline constexpr Rgb kFrameColour = {40, 40, 40};

/// A rectangle an item wrote on a page, in bytes of the page, and its label.
struct MarkedArea {
  std::string label;
  int x = 0, y = 0, width = 0, height = 0;
};

/// A page of kPageBytes indices, every byte a kPictureScale square, in the palette.
IndexedImage scaledPage(ByteView page, const std::vector<Rgb>& palette);
/// The page before (each in its own palette) beside the page after, the areas outlined and labelled on both.
RgbImage comparePicture(ByteView before, const std::vector<Rgb>& beforePalette, ByteView after,
                        const std::vector<Rgb>& afterPalette, const std::vector<MarkedArea>& areas);
/// The colours as swatches; an entry whose `changed` is true is framed in the outline colour.
RgbImage palettePicture(const std::vector<Rgb>& colours, const std::vector<bool>& changed);

}  // namespace greltix::authoring
