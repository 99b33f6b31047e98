#pragma once
/// 8-bit indexed images in PNG form, and RGB pictures written as PNG,, through libpng: a texture block or page
/// is its bytes as palette indices, one byte per pixel, row by row, so an
/// image and its block hold the same bytes. Reading takes only what export
/// writes, 8-bit palette images, and keeps their indices; other colour
/// types and depths are refused, since their pixels are not one index a
/// byte, and so is a pixel whose index lies past the image's palette.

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

/// A picture of the tool's own making, for people to look at (no block's
/// bytes): one colour a pixel, row by row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  ///< width * height colours
};

/// 256 grey levels: index i shows as grey i.
std::vector<Rgb> greyPalette();

struct EncodedPng {
  ByteString bytes;     ///< the PNG file
  std::string problem;  ///< why there are none, when there are none
};
EncodedPng encodePng(const IndexedImage& image);
/// An 8-bit RGB PNG.
EncodedPng encodePng(const RgbImage& image);
/// Whether the bytes start with the PNG signature.
bool startsLikePng(ByteView file);
/// The image, or what is wrong with the file. Images wider or higher than
/// the limits are refused before their pixels are read.
std::variant<IndexedImage, std::string> decodePng(ByteView file, int maxWidth, int maxHeight);

}  // namespace greltix::authoring
