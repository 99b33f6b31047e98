// SPDX-License-Identifier: MIT
#pragma once
/// Images in PNG form, through libpng. Writing: a texture block or page is
/// its bytes as palette indices, one byte per pixel, row by row, so an
/// image and its block hold the same bytes, and index 0 may be marked
/// transparent without changing them; pictures for a person to look at are
/// written with the colours they hold as their palette, in the order they
/// first appear, when there are at most 256 of them, and as RGB otherwise:
/// either way every pixel shows the colour it was drawn in. Large images
/// are compressed for speed: each file stays within 1.5 times the size
/// libpng's default settings give the same image. Reading: an indexed image keeps its indices,
/// whatever its bit depth, and its palette; a pixel whose index lies past
/// the palette is refused. Any other image of up to 8 bits per channel is
/// read as colours, RGBA; 16 bits per channel are refused, since no 8-bit
/// colour of a palette is what they show.

#include <array>
#include <cstdint>
#include <optional>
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
  /// Index 0 shows as transparent (a tRNS chunk with one alpha value, 0); the indices stay as they are.
  bool zeroTransparent = false;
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
/// The same of width x height indices held elsewhere.
EncodedPng encodePng(int width, int height, ByteView indices, const std::vector<Rgb>& palette,
                     bool zeroTransparent = false);
/// An 8-bit palette PNG of its colours when it has at most 256, else an 8-bit RGB PNG.
EncodedPng encodePng(const RgbImage& image);
/// The picture as indices into its colours, in the order they first appear, row by row; none when it has more
/// than 256.
std::optional<IndexedImage> asIndexed(const RgbImage& image);
/// Whether the bytes start with the PNG signature.
bool startsLikePng(ByteView file);

using Rgba = std::array<std::uint8_t, 4>;

/// A PNG as read: an indexed image as indices and palette, any other as colours.
struct DecodedImage {
  int width = 0;
  int height = 0;
  bool indexed = false;
  int bitDepth = 0;                        ///< bits per index, or per channel, in the file
  ByteString indices;                      ///< indexed: width * height, one byte each
  std::vector<Rgb> palette;                ///< indexed: up to 256 colours
  std::vector<std::uint8_t> paletteAlpha;  ///< indexed: one per colour, 255 where the file gives none
  std::vector<Rgba> colours;               ///< otherwise: width * height; grey made RGB, alpha 255 where none
};

/// The colour of every pixel, row by row, whether the file holds indices or colours.
std::vector<Rgba> pixelColours(const DecodedImage& image);

/// The image, or what is wrong with the file. Images wider or higher than
/// the limits are refused before their pixels are read.
std::variant<DecodedImage, std::string> decodePng(ByteView file, int maxWidth, int maxHeight);
/// The palette of an indexed PNG, in order, without reading its pixels; or what is wrong.
std::variant<std::vector<Rgb>, std::string> decodePngPalette(ByteView file);

}  // namespace greltix::authoring
