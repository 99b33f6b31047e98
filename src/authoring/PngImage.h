#pragma once
/// 8-bit indexed images in PNG form, through libpng: a texture block or page
/// is its bytes as palette indices, one byte per pixel, row by row, so an
/// image and its block hold the same bytes. Reading takes any palette image
/// of 1 to 8 bits per pixel and keeps its indices; other colour types are
/// refused, since their pixels are not palette indices.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/Bytes.h"

namespace greltix::authoring {

using Rgb = std::array<std::uint8_t, 3>;

struct IndexedImage {
  int width = 0;
  int height = 0;
  ByteString pixels;         ///< width * height indices
  std::vector<Rgb> palette;  ///< up to 256 colours
};

/// 256 grey levels: index i shows as grey i.
std::vector<Rgb> greyPalette();

struct EncodedPng {
  ByteString bytes;     ///< the PNG file
  std::string problem;  ///< why there are none, when there are none
};
EncodedPng encodePng(const IndexedImage& image);
/// The image, or what is wrong with the file. Images wider or higher than
/// the limits are refused before their pixels are read.
std::variant<IndexedImage, std::string> decodePng(ByteView file, int maxWidth, int maxHeight);

}  // namespace greltix::authoring
