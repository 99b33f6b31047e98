// SPDX-License-Identifier: MIT
#pragma once
/// A picture being drawn: RGB pixels, boxes filled, outlined and written
/// into with the built-in font, indexed pixels drawn scaled through a
/// palette. Every drawing is clipped to the canvas and to the box it is
/// given, so nothing drawn for one part of a picture spills into another.

#include <string_view>

#include "authoring/images/PngImage.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// A box of pixels: from (left, top), width wide and height high.
struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class RgbCanvas {
 public:
  RgbCanvas(int width, int height, Rgb background);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  PixelBox whole() const { return {0, 0, image_.width, image_.height}; }
  Rgb at(int x, int y) const;

  void fill(const PixelBox& box, Rgb colour, const PixelBox& clip);
  /// A frame `thickness` pixels wide along the inside of the box's border.
  void outline(const PixelBox& box, int thickness, Rgb colour, const PixelBox& clip);
  /// Text from (left, top), each font pixel a scale x scale square.
  void text(int left, int top, std::string_view text, int scale, Rgb colour, const PixelBox& clip);
  /// width x height indices, row by row, each drawn as a scale x scale square of its colour.
  /// An index past the palette is drawn black.
  void indexed(int left, int top, ByteView indices, int width, int height, const std::vector<Rgb>& palette, int scale);

  const RgbImage& image() const { return image_; }

 private:
  RgbImage image_;
};

/// The width of a text in the built-in font at a scale.
int textWidth(std::string_view text, int scale);

}  // namespace greltix::authoring
