// SPDX-License-Identifier: MIT
#include "authoring/pictures/RgbCanvas.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "authoring/pictures/BitmapFont.h"

namespace greltix::authoring {

namespace {

// Draws boxes, text and palette images into one pixel buffer that starts as a byte a pixel and
// turns, once and for good, into RGB when a 257th colour is asked for. Colours pass through ink(),
// which finds or adds them and makes that switch, and the ink is then written by paint() or, for
// scaled images, straight into the indices. Clipping is done by the drawing methods before they
// reach paint() and copyLine(), which check nothing. Taking a colour can empty the index buffer,
// so a pointer into it must not be used after a switch.
constexpr std::size_t kPlaces = 1024;  // four times the colours an indexed canvas holds

// Multiplies the packed colour in 32 bits, wrapping, and keeps the top ten bits, which is a place
// from 0 to 1023. Black, for one, has key 0 and lands on 2654435761 >> 22 = 632. The shift of 22
// belongs to kPlaces being 1024: changing one means changing the other.
std::size_t placeOf(Rgb colour) {
  const std::uint32_t key = std::uint32_t{colour[0]} << 16 | std::uint32_t{colour[1]} << 8 | colour[2];
  return ((key + 1) * 2654435761u) >> 22 & (kPlaces - 1);
}

}  // namespace

// Pixels 0 to 3 are cell 0 and pixels 4 to 7 cell 1, so (0, 0) is light, (4, 0) dark and (4, 4)
// light again. Division rounds towards zero, so the pattern is regular only from 0 upwards.
Rgb checkerAt(int x, int y) { return (x / kCheckerCell + y / kCheckerCell) % 2 == 0 ? kCheckerLight : kCheckerDark; }

RgbCanvas::RgbCanvas(int width, int height, Rgb background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), places_(kPlaces, 0) {
  // The background is the first colour taken, so it has index 0 and counts towards the 256 even if
  // it is later painted over. The hash table must have its size before this call.
  const Ink paper = ink(background);
  indices_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), paper.index);
}

// Looks the colour up by linear probing from placeOf(). At most 256 of the 1024 places are ever
// used, so the probe always ends at the colour or at a free place.
RgbCanvas::Ink RgbCanvas::ink(Rgb colour) {
  if (!indexed_) return {colour, 0};
  for (std::size_t place = placeOf(colour);; place = (place + 1) & (kPlaces - 1)) {
    if (places_[place] == 0) {
      // Checked only at a free place, when the colour is known to be new: a full canvas still
      // finds the 256 colours it has.
      if (colours_.size() == 256) break;
      colours_.push_back(colour);
      // The size after the push is the new index + 1, which keeps 0 for a free place. The last
      // colour stores 256, more than a byte holds.
      places_[place] = static_cast<std::uint16_t>(colours_.size());
      return {colour, static_cast<std::uint8_t>(colours_.size() - 1)};
    }
    if (colours_[places_[place] - 1u] == colour) return {colour, static_cast<std::uint8_t>(places_[place] - 1u)};
  }
  // A 257th colour: from here on the canvas holds colours.
  rgb_.resize(indices_.size());
  // Must run before the indices and colours are emptied below. Inks handed out earlier stay
  // usable, since paint() takes their colour instead of their index from now on.
  for (std::size_t i = 0; i < indices_.size(); ++i) rgb_[i] = colours_[indices_[i]];
  indexed_ = false;
  indices_ = {};
  colours_ = {};
  places_ = {};
  return {colour, 0};
}

// Paints the pixels from `from` up to but not including `to`. The caller has clipped all three to
// the canvas.
void RgbCanvas::paint(int y, int from, int to, const Ink& ink) {
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  if (indexed_) {
    std::fill(indices_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(from)),
              indices_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(to)), ink.index);
  } else {
    std::fill(rgb_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(from)),
              rgb_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(to)), ink.colour);
  }
}

// Copies the same span of columns from one line to another. Both lines and the span must lie on
// the canvas, and the lines must differ.
void RgbCanvas::copyLine(int fromY, int toY, int from, int to) {
  const auto stride = static_cast<std::size_t>(width_);
  const auto source = static_cast<std::size_t>(fromY) * stride + static_cast<std::size_t>(from);
  const auto target = static_cast<std::size_t>(toY) * stride + static_cast<std::size_t>(from);
  const auto count = static_cast<std::size_t>(to - from);
  if (indexed_) {
    std::copy_n(indices_.begin() + static_cast<std::ptrdiff_t>(source), count,
                indices_.begin() + static_cast<std::ptrdiff_t>(target));
  } else {
    std::copy_n(rgb_.begin() + static_cast<std::ptrdiff_t>(source), count,
                rgb_.begin() + static_cast<std::ptrdiff_t>(target));
  }
}

Rgb RgbCanvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  return indexed_ ? colours_[indices_[i]] : rgb_[i];
}

RgbImage RgbCanvas::image() const {
  RgbImage image;
  image.width = width_;
  image.height = height_;
  if (!indexed_) {
    image.pixels = rgb_;
    return image;
  }
  image.pixels.resize(indices_.size());
  for (std::size_t i = 0; i < indices_.size(); ++i) image.pixels[i] = colours_[indices_[i]];
  return image;
}

// An indexed canvas hands over its bytes as they are, with colours_ as the palette in the order
// the colours were first taken.
EncodedPng RgbCanvas::png() const {
  if (!indexed_) return encodePng(image());
  return encodePng(width_, height_, ByteView(reinterpret_cast<const char*>(indices_.data()), indices_.size()),
                   colours_);
}

// Works on the overlap of the box, the clip and the canvas: a box from -3 and 10 wide covers
// pixels 0 to 6.
void RgbCanvas::fill(const PixelBox& box, Rgb colour, const PixelBox& clip) {
  const int left = std::max({box.left, clip.left, 0});
  const int top = std::max({box.top, clip.top, 0});
  const int right = std::min({box.left + box.width, clip.left + clip.width, width_});
  const int bottom = std::min({box.top + box.height, clip.top + clip.height, height_});
  // Leaves before the colour is taken, so a box that shows nowhere uses up none of the 256
  // colours.
  if (left >= right || top >= bottom) return;
  const Ink paint = ink(colour);
  for (int y = top; y < bottom; ++y) this->paint(y, left, right, paint);
}

// The four sides are placed by the box, not by the clip, so a side outside the clip is missing
// rather than moved to its edge. A side is never thicker than the box, which keeps the frame
// inside a box smaller than the thickness.
void RgbCanvas::outline(const PixelBox& box, int thickness, Rgb colour, const PixelBox& clip) {
  const int across = std::min(thickness, box.height);
  const int down = std::min(thickness, box.width);
  fill({box.left, box.top, box.width, across}, colour, clip);
  fill({box.left, box.top + box.height - across, box.width, across}, colour, clip);
  fill({box.left, box.top, down, box.height}, colour, clip);
  fill({box.left + box.width - down, box.top, down, box.height}, colour, clip);
}

// Each byte of the text takes one glyph's advance, with no line breaks, and each set font pixel
// becomes one clipped fill().
void RgbCanvas::text(int left, int top, std::string_view text, int scale, Rgb colour, const PixelBox& clip) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int glyphLeft = left + static_cast<int>(i) * kGlyphAdvance * scale;
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The cast keeps bytes from 128 up from turning negative where char is signed.
        if (glyphPixel(static_cast<unsigned char>(text[i]), x, y)) {
          fill({glyphLeft + x * scale, top + y * scale, scale, scale}, colour, clip);
        }
      }
    }
  }
}

void RgbCanvas::indexed(int left, int top, ByteView indices, int width, int height, const std::vector<Rgb>& palette,
                        int scale, const std::vector<bool>& holes) {
  // A scale of 0 would divide by zero in the column sums below.
  if (scale <= 0 || width <= 0) return;
  // Drawn into the indices while the canvas keeps them; should a colour of
  // these turn the canvas to RGB, everything is drawn again as colours,
  // over the same pixels with the same colours.
  if (indexed_ && indexedFast(left, top, indices, width, height, palette, scale, holes)) return;
  // The columns of indices that show on the canvas, wholly or in part.
  const int firstColumn = left >= 0 ? 0 : -left / scale;
  // Rounded up so that a square cut by the right edge is included. On a canvas 10 wide with left 3
  // and scale 2 this is (7 + 1) / 2 = 4, and column 3 shows its first pixel, 9.
  const int endColumn = width_ > left ? std::min(width, (width_ - left + scale - 1) / scale) : 0;
  // Indices beyond the end of `holes` are no holes, so a short list is allowed.
  const auto isHole = [&](std::size_t at) { return indices[at] == '\0' && at < holes.size() && holes[at]; };
  // Each colour's ink, taken when it is first drawn, so that a colour never drawn takes no place:
  // the palette's 256, black past it, the checkerboard's two.
  std::vector<Ink> inks(256 + 3);
  std::vector<bool> inked(inks.size(), false);
  const auto inkOf = [&](std::size_t which, Rgb colour) {
    if (!inked[which] || !indexed_) {
      inks[which] = ink(colour);
      inked[which] = true;
    }
    return inks[which];
  };
  const auto checkerInk = [&](int x, int y) {
    return (x / kCheckerCell + y / kCheckerCell) % 2 == 0 ? inkOf(257, kCheckerLight) : inkOf(258, kCheckerDark);
  };
  // Drawn a source row at a time: its first line of pixels, then that line copied down.
  for (int y = 0; y < height; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // The data may end early: with 10 indices at width 4, row 2 starts at 8 and draws two columns,
    // and row 3 is not drawn.
    if (rowStart >= indices.size()) return;
    const int rowEnd =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(endColumn), indices.size() - rowStart));
    const int lineTop = top + y * scale;
    const int firstLine = std::max(lineTop, 0), endLine = std::min(lineTop + scale, height_);
    if (firstLine >= endLine || firstColumn >= rowEnd) continue;
    const int from = std::max(left + firstColumn * scale, 0), to = std::min(left + rowEnd * scale, width_);
    bool anyHole = false;
    for (int x = firstColumn; x < rowEnd; ++x) {
      const std::size_t at = rowStart + static_cast<std::size_t>(x);
      const auto index = static_cast<unsigned char>(indices[at]);
      const int squareFrom = std::max(left + x * scale, 0), squareTo = std::min(left + (x + 1) * scale, width_);
      if (isHole(at)) {
        anyHole = true;
        for (int px = squareFrom; px < squareTo; ++px) paint(firstLine, px, px + 1, checkerInk(px, firstLine));
        continue;
      }
      paint(firstLine, squareFrom, squareTo,
            index < palette.size() ? inkOf(index, palette[index]) : inkOf(256, Rgb{0, 0, 0}));
    }
    for (int lineY = firstLine + 1; lineY < endLine; ++lineY) {
      copyLine(firstLine, lineY, from, to);
      // The checkerboard changes down the canvas as it does across it.
      if (!anyHole || lineY / kCheckerCell == firstLine / kCheckerCell) continue;
      for (int x = firstColumn; x < rowEnd; ++x) {
        if (!isHole(rowStart + static_cast<std::size_t>(x))) continue;
        const int squareFrom = std::max(left + x * scale, 0), squareTo = std::min(left + (x + 1) * scale, width_);
        for (int px = squareFrom; px < squareTo; ++px) paint(lineY, px, px + 1, checkerInk(px, lineY));
      }
    }
  }
}

bool RgbCanvas::indexedFast(int left, int top, ByteView indices, int width, int height, const std::vector<Rgb>& palette,
                            int scale, const std::vector<bool>& holes) {
  const int firstColumn = left >= 0 ? 0 : -left / scale;
  const int endColumn = width_ > left ? std::min(width, (width_ - left + scale - 1) / scale) : 0;
  // The columns whose squares lie wholly on the canvas, drawn without clipping.
  const int firstWhole = std::max(firstColumn, left >= 0 ? 0 : (-left + scale - 1) / scale);
  // Each colour's index on the canvas, taken when it is first drawn (-1:
  // not yet): the palette's 256, black past it, the checkerboard's two.
  std::array<int, 256 + 3> inkOf;
  inkOf.fill(-1);
  const auto inked = [&](std::size_t which, Rgb colour) {
    if (inkOf[which] < 0) {
      const Ink taken = ink(colour);
      // The switch has just emptied indices_, so the pointers into it held below are dead. Each
      // caller must pass the -1 up as false without writing another pixel.
      if (!indexed_) return -1;
      inkOf[which] = taken.index;
    }
    return inkOf[which];
  };
  // The same for each index, looked up first; index 0 is looked up so only
  // where no pixel can be a hole.
  std::array<int, 256> valueOf;
  valueOf.fill(-1);
  const auto valueFor = [&](unsigned char index) {
    const int value = index < palette.size() ? inked(index, palette[index]) : inked(256, Rgb{0, 0, 0});
    // With holes given, index 0 is left at -1 here, which sends each pixel of index 0 through the
    // test for a hole instead of the quick look-up.
    if (index != 0 || holes.empty()) valueOf[index] = value;
    return value;
  };
  int zeroValue = -1;  // index 0's, where it is no hole
  const auto isHole = [&](std::size_t at) { return indices[at] == '\0' && at < holes.size() && holes[at]; };
  const auto checker = [&](int x, int y) {
    return (x / kCheckerCell + y / kCheckerCell) % 2 == 0 ? inked(257, kCheckerLight) : inked(258, kCheckerDark);
  };
  const auto stride = static_cast<std::size_t>(width_);
  for (int y = 0; y < height; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    if (rowStart >= indices.size()) return true;
    const int rowEnd =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(endColumn), indices.size() - rowStart));
    const int lineTop = top + y * scale;
    const int firstLine = std::max(lineTop, 0), endLine = std::min(lineTop + scale, height_);
    if (firstLine >= endLine || firstColumn >= rowEnd) continue;
    const int from = std::max(left + firstColumn * scale, 0), to = std::min(left + rowEnd * scale, width_);
    // Rounded down, so a square cut by the right edge is left to the last loop. The outer max
    // keeps that loop from starting before firstWhole and drawing the left columns twice.
    const int endWhole = std::max(firstWhole, std::min(rowEnd, (width_ - left) / scale));
    std::uint8_t* line = indices_.data() + static_cast<std::size_t>(firstLine) * stride;
    // Read as unsigned because the bytes are used to index valueOf.
    const auto* row = reinterpret_cast<const unsigned char*>(indices.data()) + rowStart;
    bool anyHole = false;
    // A square, clipped to the canvas; false where a colour turned it to RGB.
    const auto square = [&](int x) {
      const int squareFrom = std::max(left + x * scale, 0), squareTo = std::min(left + (x + 1) * scale, width_);
      if (isHole(rowStart + static_cast<std::size_t>(x))) {
        anyHole = true;
        for (int px = squareFrom; px < squareTo; ++px) {
          const int value = checker(px, firstLine);
          if (value < 0) return false;
          line[px] = static_cast<std::uint8_t>(value);
        }
        return true;
      }
      int value = valueOf[row[x]];
      if (value < 0) value = valueFor(row[x]);
      if (value < 0) return false;
      if (squareTo > squareFrom) std::memset(line + squareFrom, value, static_cast<std::size_t>(squareTo - squareFrom));
      return true;
    };
    for (int x = firstColumn; x < std::min(firstWhole, rowEnd); ++x) {
      if (!square(x)) return false;
    }
    // The whole squares: a look-up and a store for each, the rare first
    // colour or index 0 aside.
    std::uint8_t* out = line + left + firstWhole * scale;
    for (int x = firstWhole; x < endWhole; ++x, out += scale) {
      int value = valueOf[row[x]];
      if (value < 0 && row[x] == 0 && !holes.empty()) {
        // Index 0, a hole or its colour.
        const std::size_t at = rowStart + static_cast<std::size_t>(x);
        if (at < holes.size() && holes[at]) {
          anyHole = true;
          // The checkerboard is fixed to the canvas, so the square's place on the line is needed,
          // not its column.
          const auto px = static_cast<int>(out - line);
          for (int k = 0; k < scale; ++k) {
            value = checker(px + k, firstLine);
            if (value < 0) return false;
            out[k] = static_cast<std::uint8_t>(value);
          }
          continue;
        }
        // Remembered across rows, since valueFor() does not store index 0 when there are holes.
        if (zeroValue < 0) zeroValue = valueFor(0);
        value = zeroValue;
      } else if (value < 0) {
        value = valueFor(row[x]);
      }
      if (value < 0) return false;
      if (scale == 2) {
        out[0] = out[1] = static_cast<std::uint8_t>(value);
      } else {
        std::memset(out, value, static_cast<std::size_t>(scale));
      }
    }
    for (int x = endWhole; x < rowEnd; ++x) {
      if (!square(x)) return false;
    }
    for (int lineY = firstLine + 1; lineY < endLine; ++lineY) {
      std::uint8_t* below = indices_.data() + static_cast<std::size_t>(lineY) * stride;
      // Copies the cut squares at both edges along with the whole ones.
      std::memcpy(below + from, line + from, static_cast<std::size_t>(to - from));
      // The checkerboard changes down the canvas as it does across it.
      if (!anyHole || lineY / kCheckerCell == firstLine / kCheckerCell) continue;
      for (int x = firstColumn; x < rowEnd; ++x) {
        if (!isHole(rowStart + static_cast<std::size_t>(x))) continue;
        const int squareFrom = std::max(left + x * scale, 0), squareTo = std::min(left + (x + 1) * scale, width_);
        for (int px = squareFrom; px < squareTo; ++px) {
          const int value = checker(px, lineY);
          if (value < 0) return false;
          below[px] = static_cast<std::uint8_t>(value);
        }
      }
    }
  }
  return true;
}

// Takes one font column off the last glyph's advance, before scaling. Without the test for an
// empty text the result would be -scale.
int textWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

}  // namespace greltix::authoring
