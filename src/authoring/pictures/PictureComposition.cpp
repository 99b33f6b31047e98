// SPDX-License-Identifier: MIT
#include "authoring/pictures/PictureComposition.h"

#include <algorithm>

#include "authoring/pictures/BitmapFont.h"
#include "authoring/pictures/RgbCanvas.h"

namespace greltix::authoring {

namespace {

// Turns bytes of the page into pixels of the picture: an area at 10, 5 on the page before starts
// at 4 + 20 = 24 across and 4 + 10 = 14 down.
PixelBox pageBox(int pageLeft, const MarkedArea& area) {
  return {pageLeft + area.x * kPictureScale, kComparePageTop + area.y * kPictureScale, area.width * kPictureScale,
          area.height * kPictureScale};
}

// A negative `by` shrinks the box, which palettePicture() uses for the frames and swatches inside
// a cell.
PixelBox grown(const PixelBox& box, int by) {
  return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

// The text is inset by the same padding that labelSize() added on each side, so the two must
// change together.
void drawLabel(RgbCanvas& canvas, const PlacedLabel& label, Rgb colour) {
  if (label.kind == PlacedLabel::Kind::None) return;
  canvas.fill(label.box, kLabelBackground, canvas.whole());
  canvas.text(label.box.left + kLabelPadding, label.box.top + kLabelPadding, label.text, kLabelScale, colour,
              label.box);
}

}  // namespace

RgbCanvas pagePicture(const PageState& page) {
  RgbCanvas canvas(kPagePictureWidth, kPagePictureHeight, kGapColour);
  canvas.indexed(0, 0, page.bytes, levelformat::kRowBytes, levelformat::kPageRows, page.palette, kPictureScale,
                 page.holes);
  return canvas;
}

// Labels are laid out once, within the left half and its margins, and the right half copies them.
// The outlines, not the bare rectangles, go into the requests, so labels keep clear of the
// outlines as well.
CompareLayout compareLayout(const std::vector<MarkedArea>& areas) {
  CompareLayout layout;
  std::vector<LabelRequest> requests;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const PixelBox outline = grown(pageBox(kCompareBeforeLeft, areas[i]), kOutlineThickness);
    layout.beforeOutlines.push_back(outline);
    layout.afterOutlines.push_back(grown(pageBox(kCompareAfterLeft, areas[i]), kOutlineThickness));
    requests.push_back({outline, areas[i].label, std::to_string(i + 1)});
  }
  layout.beforeLabels = layoutLabels(requests, {0, 0, kCompareHalfWidth, kCompareHeight});
  // The halves are alike: the labels after stand where they stand before, one half to the right.
  layout.afterLabels = layout.beforeLabels;
  for (PlacedLabel& label : layout.afterLabels) {
    // The shift is one half plus the gap. A label of kind None keeps its empty box.
    if (label.kind != PlacedLabel::Kind::None) label.box.left += kCompareAfterLeft - kCompareBeforeLeft;
  }
  return layout;
}

// The order of drawing matters: the page first, then the outlines over it, then the texels of
// every area over the outlines. `layout` must be the one compareLayout() gave for the same areas,
// as the outlines and labels are taken from it and the texels from `areas`.
RgbCanvas comparePicture(const PageState& before, const PageState& after, const std::vector<MarkedArea>& areas,
                         const CompareLayout& layout, Rgb outline) {
  RgbCanvas canvas(kCompareWidth, kCompareHeight, kGapColour);
  struct Half {
    int pageLeft;
    const PageState& state;
    const std::vector<PixelBox>& outlines;
    const std::vector<PlacedLabel>& labels;
  };
  const Half halves[] = {
      {kCompareBeforeLeft, before, layout.beforeOutlines, layout.beforeLabels},
      {kCompareAfterLeft, after, layout.afterOutlines, layout.afterLabels},
  };
  for (const Half& half : halves) {
    const PixelBox page{half.pageLeft, kComparePageTop, kPagePictureWidth, kPagePictureHeight};
    const ByteView bytes = half.state.bytes;
    canvas.indexed(page.left, page.top, bytes, levelformat::kRowBytes, levelformat::kPageRows, half.state.palette,
                   kPictureScale, half.state.holes);
    // The half includes its margins because the outline of a block at the page's edge lies in
    // them: for x = 0 it starts 2 pixels left of the page.
    const PixelBox halfBox{half.pageLeft - kPageMargin, 0, kCompareHalfWidth, kCompareHeight};
    for (const PixelBox& box : half.outlines) canvas.outline(box, kOutlineThickness, outline, halfBox);
    // Outlines of blocks that touch may cross a neighbour: every block's texels are drawn again over them.
    for (const MarkedArea& area : areas) {
      // Areas may reach past the page; only the rows on it are drawn again.
      for (int y = std::max(area.y, 0); y < area.y + area.height && y < levelformat::kPageRows; ++y) {
        const auto row = static_cast<std::size_t>(y) * levelformat::kRowBytes;
        // Bytes may be fewer than a full page; a row that would start past their end stops the
        // area, as substr would throw for a start beyond the end.
        if (row >= bytes.size()) break;
        const int x = std::max(area.x, 0);
        // Measured from the clamped x, so the part left of the page is not counted: x = -2 with
        // width 5 gives 3 bytes from x = 0.
        const int width = std::min(area.x + area.width, levelformat::kRowBytes) - x;
        if (width <= 0) continue;
        const auto first = row + static_cast<std::size_t>(x);
        std::vector<bool> holes;
        // The flags are cut to the same stretch as the bytes, since this call draws a single row.
        // When the list does not reach that far, it stays empty, which means no holes.
        if (half.state.holes.size() >= first + static_cast<std::size_t>(width)) {
          holes.assign(half.state.holes.begin() + static_cast<std::ptrdiff_t>(first),
                       half.state.holes.begin() + static_cast<std::ptrdiff_t>(first) + width);
        }
        canvas.indexed(page.left + x * kPictureScale, page.top + y * kPictureScale, bytes.substr(first), width, 1,
                       half.state.palette, kPictureScale, holes);
      }
    }
  }
  for (const Half& half : halves) {
    for (const PlacedLabel& label : half.labels) drawLabel(canvas, label, outline);
  }
  return canvas;
}

// Entry 35 stands in column 3 of row 2, so its cell starts at 24 + 60 = 84 across and 12 + 40 = 52
// down.
PixelBox paletteCell(int index) {
  return {kPaletteRowNumbers + index % kPaletteColumns * kSwatchCell,
          kPaletteColumnNumbers + index / kPaletteColumns * kSwatchCell, kSwatchCell, kSwatchCell};
}

RgbCanvas palettePicture(const std::vector<Rgb>& colours, const std::vector<bool>& changed) {
  // Rounds up, so 20 colours take 2 rows. With no colours there are 0 rows, but the canvas is
  // still made one row high.
  const int rows = (static_cast<int>(colours.size()) + kPaletteColumns - 1) / kPaletteColumns;
  RgbCanvas canvas(kPalettePictureWidth, kPaletteColumnNumbers + std::max(rows, 1) * kSwatchCell, kFrameColour);
  const PixelBox whole = canvas.whole();
  for (int column = 0; column < kPaletteColumns; ++column) {
    const std::string number = std::to_string(column);
    const PixelBox cell = paletteCell(column);
    canvas.text(cell.left + (kSwatchCell - textWidth(number, 1)) / 2, 2, number, 1, kInkColour, whole);
  }
  for (int row = 0; row < rows; ++row) {
    const std::string number = std::to_string(row * kPaletteColumns);
    const PixelBox cell = paletteCell(row * kPaletteColumns);
    // Right-aligned, so that numbers of one, two or three digits all end 3 pixels before the grid.
    canvas.text(kPaletteRowNumbers - 3 - textWidth(number, 1), cell.top + (kSwatchCell - kGlyphHeight) / 2, number, 1,
                kInkColour, whole);
  }
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const PixelBox cell = paletteCell(static_cast<int>(i));
    // A `changed` list shorter than the colours leaves the remaining entries unmarked. The two
    // lines stand 0 and 2 pixels in from the cell's edge, with one pixel of background between
    // them, and fill exactly the 3 pixels of kSwatchFrame; a thinner frame would let the swatch
    // cover the inner line.
    if (i < changed.size() && changed[i]) {
      canvas.outline(cell, 1, kInkColour, cell);
      canvas.outline(grown(cell, -2), 1, kInkColour, cell);
    }
    canvas.fill(grown(cell, -kSwatchFrame), colours[i], cell);
  }
  return canvas;
}

}  // namespace greltix::authoring
