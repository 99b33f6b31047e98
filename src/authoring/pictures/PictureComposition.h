// SPDX-License-Identifier: MIT
#pragma once
/// The pictures of a preview, drawn from bytes: a texture page scaled up in
/// the level's palette, a page before and after side by side with every
/// written rectangle outlined on both halves and labelled, and a palette as
/// a grid of swatches with index numbers and the changed entries marked.
/// A page's holes (where the game leaves index 0 undrawn) are drawn as the
/// canvas's checkerboard (RgbCanvas.h). The sizes here are the pictures'
/// layout, which the picture page gives the browser as the images' sizes.

#include <string>
#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/pictures/LabelLayout.h"
#include "authoring/pictures/RgbCanvas.h"
#include "patch/LevelFormat.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// Each byte of a page is a square of this many pixels a side.
inline constexpr int kPictureScale = 2;
inline constexpr int kPagePictureWidth = levelformat::kRowBytes * kPictureScale;
inline constexpr int kPagePictureHeight = levelformat::kPageRows * kPictureScale;
/// Outlines lie outside a rectangle's border, so that they hide none of its
/// texels; the margin around each page of the side-by-side picture holds
/// the outline of a block at the page's edge.
inline constexpr int kOutlineThickness = 2;
inline constexpr int kPageMargin = 4;
/// Between the page before (left) and the page after (right), margins apart.
inline constexpr int kCompareGap = 16;
inline constexpr int kCompareHalfWidth = kPagePictureWidth + 2 * kPageMargin;
inline constexpr int kCompareWidth = 2 * kCompareHalfWidth + kCompareGap;
inline constexpr int kCompareHeight = kPagePictureHeight + 2 * kPageMargin;
/// The top left corner of each page in the side-by-side picture.
inline constexpr int kCompareBeforeLeft = kPageMargin;
inline constexpr int kCompareAfterLeft = kCompareHalfWidth + kCompareGap + kPageMargin;
inline constexpr int kComparePageTop = kPageMargin;
inline constexpr Rgb kLabelBackground = {0, 0, 0};
inline constexpr Rgb kGapColour = {40, 40, 40};
inline constexpr int kLabelScale = 2;
inline constexpr int kLabelPadding = 2;

/// The palette picture: 16 x 16 cells, entry i in row i / 16, column i % 16,
/// after a column of row numbers (the index of the row's first entry) and a
/// row of column numbers (what a column adds to it), in the page's ink. A
/// cell is a frame around the entry's swatch; a changed entry's frame is
/// two thin lines of the ink with the background between them, a mark no
/// swatch's flat colour looks like.
inline constexpr int kPaletteColumns = 16;
inline constexpr int kSwatchCell = 20;
inline constexpr int kSwatchFrame = 3;
inline constexpr int kPaletteRowNumbers = 24;
inline constexpr int kPaletteColumnNumbers = 12;
inline constexpr int kPalettePictureWidth = kPaletteRowNumbers + kPaletteColumns * kSwatchCell;
inline constexpr int kPalettePictureHeight = kPaletteColumnNumbers + kPaletteColumns * kSwatchCell;
inline constexpr Rgb kFrameColour = {40, 40, 40};
inline constexpr Rgb kInkColour = {224, 224, 224};

/// A rectangle an item wrote on a page, in bytes of the page, and its label.
struct MarkedArea {
  std::string label;
  int x = 0, y = 0, width = 0, height = 0;
};

/// Where everything stands on the side-by-side picture: for each area, its
/// outline's outer edge and its label on the half before and the half after.
struct CompareLayout {
  std::vector<PixelBox> beforeOutlines, afterOutlines;
  std::vector<PlacedLabel> beforeLabels, afterLabels;
};

/// One state of a page: its kPageBytes indices, the palette they are drawn
/// in, and for each byte whether it lies where the game leaves index 0
/// undrawn (empty: nowhere).
struct PageState {
  ByteString bytes;
  std::vector<Rgb> palette;
  std::vector<bool> holes;
};

/// A page, every byte a kPictureScale square, in its palette.
RgbCanvas pagePicture(const PageState& page);
/// The outlines and labels of the areas; an area's key is its number in the list, from 1.
CompareLayout compareLayout(const std::vector<MarkedArea>& areas);
/// The page before beside the page after, the areas outlined in `outline` and labelled on both as the layout
/// places them; no outline covers a texel of any area.
RgbCanvas comparePicture(const PageState& before, const PageState& after, const std::vector<MarkedArea>& areas,
                         const CompareLayout& layout, Rgb outline);
/// The colours as a numbered grid of swatches; an entry whose `changed` is true has the double frame.
RgbCanvas palettePicture(const std::vector<Rgb>& colours, const std::vector<bool>& changed);
/// The cell of entry i in the palette picture.
PixelBox paletteCell(int index);

}  // namespace greltix::authoring
