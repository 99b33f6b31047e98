// SPDX-License-Identifier: MIT
#pragma once
/// A picture being drawn: RGB pixels, boxes filled, outlined and written
/// into with the built-in font, indexed pixels drawn scaled through a
/// palette. Every drawing is clipped to the canvas and to the box it is
/// given, so nothing drawn for one part of a picture spills into another.
/// Where the game leaves index 0 undrawn (a hole), a pixel of index 0 is
/// drawn as a checkerboard of kCheckerCell squares in two greys, fixed to
/// the canvas, so that a hole never looks like the colour of index 0.
/// While a picture holds at most 256 colours it is kept as indices into
/// them, a byte a pixel, and written as a palette PNG without a second
/// look at its pixels; past 256 it becomes RGB.

#include <cstdint>
#include <string_view>
#include <vector>

#include "authoring/images/PngImage.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// A box of pixels: from (left, top), width wide and height high.
struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

inline constexpr int kCheckerCell = 4;
inline constexpr Rgb kCheckerDark = {96, 96, 96};
inline constexpr Rgb kCheckerLight = {160, 160, 160};
/// The checkerboard's colour at a pixel of the canvas.
Rgb checkerAt(int x, int y);

class RgbCanvas {
 public:
  RgbCanvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelBox whole() const { return {0, 0, width_, height_}; }
  /// The colour at a pixel; black outside the canvas.
  Rgb at(int x, int y) const;

  void fill(const PixelBox& box, Rgb colour, const PixelBox& clip);
  /// A frame `thickness` pixels wide along the inside of the box's border.
  void outline(const PixelBox& box, int thickness, Rgb colour, const PixelBox& clip);
  /// Text from (left, top), each font pixel a scale x scale square.
  void text(int left, int top, std::string_view text, int scale, Rgb colour, const PixelBox& clip);
  /// width x height indices, row by row, each drawn as a scale x scale square of its colour.
  /// An index past the palette is drawn black. `holes`, when not empty, says
  /// for each index (in the same order) whether it lies where the game leaves
  /// index 0 undrawn: an index 0 there is drawn as the checkerboard.
  void indexed(int left, int top, ByteView indices, int width, int height, const std::vector<Rgb>& palette, int scale,
               const std::vector<bool>& holes = {});

  RgbImage image() const;
  /// The picture as a PNG file (PngImage.h).
  EncodedPng png() const;

 private:
  /// A colour as the canvas writes it: its index while the canvas is indexed.
  struct Ink {
    Rgb colour{};
    std::uint8_t index = 0;
  };
  /// The colour's ink; a 257th colour turns the canvas to RGB.
  Ink ink(Rgb colour);
  void paint(int y, int from, int to, const Ink& ink);
  /// indexed() on an indexed canvas; false, part drawn, where a colour turned the canvas to RGB.
  bool indexedFast(int left, int top, ByteView indices, int width, int height, const std::vector<Rgb>& palette,
                   int scale, const std::vector<bool>& holes);
  void copyLine(int fromY, int toY, int from, int to);

  int width_ = 0, height_ = 0;
  bool indexed_ = true;
  std::vector<Rgb> colours_;           ///< while indexed: the colours of the indices
  std::vector<std::uint16_t> places_;  ///< while indexed: a hash table of colours_, index + 1 (0: free)
  std::vector<std::uint8_t> indices_;
  std::vector<Rgb> rgb_;  ///< once RGB
};

/// The width of a text in the built-in font at a scale.
int textWidth(std::string_view text, int scale);

}  // namespace greltix::authoring
