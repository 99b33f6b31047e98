// SPDX-License-Identifier: MIT
#include "authoring/pictures/RgbCanvas.h"

#include <algorithm>

#include "authoring/pictures/BitmapFont.h"

namespace greltix::authoring {

RgbCanvas::RgbCanvas(int width, int height, Rgb background) {
  image_.width = std::max(width, 0);
  image_.height = std::max(height, 0);
  image_.pixels.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height), background);
}

Rgb RgbCanvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {0, 0, 0};
  return image_
      .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)];
}

void RgbCanvas::fill(const PixelBox& box, Rgb colour, const PixelBox& clip) {
  const int left = std::max({box.left, clip.left, 0});
  const int top = std::max({box.top, clip.top, 0});
  const int right = std::min({box.left + box.width, clip.left + clip.width, image_.width});
  const int bottom = std::min({box.top + box.height, clip.top + clip.height, image_.height});
  for (int y = top; y < bottom; ++y) {
    const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width);
    for (int x = left; x < right; ++x) image_.pixels[row + static_cast<std::size_t>(x)] = colour;
  }
}

void RgbCanvas::outline(const PixelBox& box, int thickness, Rgb colour, const PixelBox& clip) {
  const int across = std::min(thickness, box.height);
  const int down = std::min(thickness, box.width);
  fill({box.left, box.top, box.width, across}, colour, clip);
  fill({box.left, box.top + box.height - across, box.width, across}, colour, clip);
  fill({box.left, box.top, down, box.height}, colour, clip);
  fill({box.left + box.width - down, box.top, down, box.height}, colour, clip);
}

void RgbCanvas::text(int left, int top, std::string_view text, int scale, Rgb colour, const PixelBox& clip) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int glyphLeft = left + static_cast<int>(i) * kGlyphAdvance * scale;
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        if (glyphPixel(static_cast<unsigned char>(text[i]), x, y)) {
          fill({glyphLeft + x * scale, top + y * scale, scale, scale}, colour, clip);
        }
      }
    }
  }
}

void RgbCanvas::indexed(int left, int top, ByteView indices, int width, int height, const std::vector<Rgb>& palette,
                        int scale) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if (at >= indices.size()) return;
      const auto index = static_cast<unsigned char>(indices[at]);
      const Rgb colour = index < palette.size() ? palette[index] : Rgb{0, 0, 0};
      fill({left + x * scale, top + y * scale, scale, scale}, colour, whole());
    }
  }
}

int textWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

}  // namespace greltix::authoring
