// SPDX-License-Identifier: MIT
#pragma once
/// Runs greltix-lib as a child process in a test's own directory, finds the
/// lines the tool prints, and reads and writes the PNG files it exchanges,
/// through libpng and zlib directly, independently of the tool's own image
/// code.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/ProcessRunner.h"
#include "support/SampleFiles.h"
#include "support/TempDir.h"

namespace greltix::test {

/// A run of greltix-lib in dir; a crash or a sanitizer report fails the test.
inline ProcessResult runLib(const TempDir& dir, const std::vector<std::string>& arguments) {
  ProcessRequest request;
  request.program = GRELTIX_LIB_BINARY;
  request.arguments = arguments;
  request.workingDirectory = dir.path();
  ProcessResult result = runProcess(request);
  const std::string command = describeCommand(request.program, arguments);
  EXPECT_EQ(result.terminatingSignal, 0) << command;
  EXPECT_TRUE(result.exitStatus.has_value()) << command;
  EXPECT_EQ(result.standardError.find("Sanitizer"), std::string::npos) << command << "\n" << result.standardError;
  EXPECT_EQ(result.standardError.find("runtime error"), std::string::npos) << command << "\n" << result.standardError;
  return result;
}

inline int exitOf(const ProcessResult& result) { return result.exitStatus.value_or(-1); }

/// Whether each of `lines`, in this order, is a whole line of the output;
/// the failure names the first line that is missing or out of order.
inline testing::AssertionResult holdsLinesInOrder(const std::string& output, const std::vector<std::string>& lines) {
  const std::string text = "\n" + output;
  std::size_t from = 0;
  for (const std::string& line : lines) {
    const auto at = text.find("\n" + line + "\n", from);
    if (at == std::string::npos) {
      return testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"\nin:\n" << output;
    }
    from = at + line.size();
  }
  return testing::AssertionSuccess();
}

/// The 1-based file position of pixel (x, y) of texture page p.
inline std::size_t pixelPosition(std::size_t page, std::size_t x, std::size_t y) {
  return 9 + 65536 * page + 256 * y + x;
}

/// width x height bytes of a level, row by row, read plainly.
inline ByteString rectangleOf(const ByteString& level, std::size_t page, std::size_t x, std::size_t y,
                              std::size_t width, std::size_t height) {
  ByteString rows;
  for (std::size_t k = 0; k < height; ++k) rows += level.substr(pixelPosition(page, x, y + k) - 1, width);
  return rows;
}

struct PaletteImage {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  ByteString indices;  ///< one byte per pixel
  std::vector<png_color> colours;
};

namespace detail {

inline void readFromString(png_structp png, png_bytep into, png_size_t length) {
  auto* input = static_cast<std::pair<const ByteString*, std::size_t>*>(png_get_io_ptr(png));
  if (input->first->size() - input->second < length) png_error(png, "short file");
  std::memcpy(into, input->first->data() + input->second, length);
  input->second += length;
}

inline bool readPalette(png_structp png, png_infop info, std::pair<const ByteString*, std::size_t>* input,
                        PaletteImage* image, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, input, readFromString);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
  image->width = static_cast<int>(png_get_image_width(png, info));
  image->height = static_cast<int>(png_get_image_height(png, info));
  image->bitDepth = png_get_bit_depth(png, info);
  png_set_packing(png);
  png_read_update_info(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  image->colours.assign(colours, colours + count);
  image->indices.assign(static_cast<std::size_t>(image->width * image->height), '\0');
  rows->resize(static_cast<std::size_t>(image->height));
  for (int y = 0; y < image->height; ++y) {
    (*rows)[static_cast<std::size_t>(y)] =
        reinterpret_cast<png_bytep>(image->indices.data() + static_cast<std::size_t>(y * image->width));
  }
  png_read_image(png, rows->data());
  return true;
}

}  // namespace detail

/// The indices and palette of a palette PNG; nullopt for anything else.
inline std::optional<PaletteImage> readPalettePng(const ByteString& file) {
  PaletteImage image;
  std::vector<png_bytep> rows;
  std::pair<const ByteString*, std::size_t> input{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool read = detail::readPalette(png, info, &input, &image, &rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) return std::nullopt;
  return image;
}

/// Any PNG as 8-bit RGB, whatever its colour type: a palette expanded,
/// grey widened, alpha dropped, 16 bits cut to 8.
struct RgbPicture {
  int width = 0;
  int height = 0;
  ByteString rgb;  ///< three bytes a pixel, row by row

  std::array<int, 3> at(int x, int y) const {
    const auto i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
};

namespace detail {

inline bool readRgb(png_structp png, png_infop info, std::pair<const ByteString*, std::size_t>* input,
                    RgbPicture* picture, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, input, readFromString);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != 3 * png_get_image_width(png, info)) return false;
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  picture->rgb.assign(3 * static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height), '\0');
  rows->resize(static_cast<std::size_t>(picture->height));
  for (std::size_t y = 0; y < rows->size(); ++y) {
    (*rows)[y] = reinterpret_cast<png_bytep>(picture->rgb.data() + 3 * y * static_cast<std::size_t>(picture->width));
  }
  png_read_image(png, rows->data());
  return true;
}

}  // namespace detail

/// The pixels of any PNG as RGB; nullopt for a file libpng cannot read.
inline std::optional<RgbPicture> readRgbPng(const ByteString& file) {
  RgbPicture picture;
  std::vector<png_bytep> rows;
  std::pair<const ByteString*, std::size_t> input{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool read = detail::readRgb(png, info, &input, &picture, &rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) return std::nullopt;
  return picture;
}

/// A PNG file put together chunk by chunk, so that a test can make exactly
/// the file it needs, also ones a careful writer refuses to make (indices
/// past the palette): IHDR, PLTE when there are colours, one IDAT, IEND.
struct PngLayout {
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  int colourType = PNG_COLOR_TYPE_PALETTE;
  std::vector<png_color> palette;
  /// Row by row: one byte per channel of a pixel (an index, grey, RGB,
  /// RGBA), two (high byte first) at 16 bits; values of fewer bits are
  /// packed here.
  ByteString pixels;
};

/// Index i shows as grey i: the palette export writes without a level (or its first `count` colours).
inline std::vector<png_color> greyColours(int count = 256) {
  std::vector<png_color> colours;
  for (int i = 0; i < count; ++i)
    colours.push_back({static_cast<png_byte>(i), static_cast<png_byte>(i), static_cast<png_byte>(i)});
  return colours;
}

namespace detail {

inline ByteString bigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

inline ByteString chunk(const char* type, const ByteString& data) {
  const ByteString typed = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
  return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed + bigEndian32(crc);
}

}  // namespace detail

/// `transparency`, when not empty, is the data of a tRNS chunk: an alpha a palette colour.
inline ByteString pngFile(const PngLayout& layout, const ByteString& transparency = {}) {
  const int channels = layout.colourType == PNG_COLOR_TYPE_RGB          ? 3
                       : layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : layout.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
  ByteString raw;
  for (int y = 0; y < layout.height; ++y) {
    raw += '\0';  // no filter
    if (layout.bitDepth == 16) {
      const auto rowBytes = static_cast<std::size_t>(layout.width * channels * 2);
      raw += layout.pixels.substr(static_cast<std::size_t>(y) * rowBytes, rowBytes);
      continue;
    }
    ByteString row;
    unsigned bits = 0, filled = 0;
    for (int x = 0; x < layout.width * channels; ++x) {
      const auto value =
          static_cast<unsigned char>(layout.pixels[static_cast<std::size_t>(y * layout.width * channels + x)]);
      bits = (bits << layout.bitDepth) | value;
      filled += static_cast<unsigned>(layout.bitDepth);
      if (filled == 8) {
        row += static_cast<char>(bits);
        bits = filled = 0;
      }
    }
    if (filled > 0) row += static_cast<char>(bits << (8 - filled));
    raw += row;
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  ByteString packed(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                     static_cast<uLong>(raw.size())),
            Z_OK);
  packed.resize(size);

  ByteString header = detail::bigEndian32(static_cast<std::uint32_t>(layout.width)) +
                      detail::bigEndian32(static_cast<std::uint32_t>(layout.height));
  header += static_cast<char>(layout.bitDepth);
  header += static_cast<char>(layout.colourType);
  header += ByteString(3, '\0');  // deflate, adaptive filters, no interlace
  ByteString file = "\x89PNG\r\n\x1a\n";
  file += detail::chunk("IHDR", header);
  if (!layout.palette.empty()) {
    ByteString colours;
    for (const png_color& colour : layout.palette) {
      colours += static_cast<char>(colour.red);
      colours += static_cast<char>(colour.green);
      colours += static_cast<char>(colour.blue);
    }
    file += detail::chunk("PLTE", colours);
  }
  if (!transparency.empty()) file += detail::chunk("tRNS", transparency);
  file += detail::chunk("IDAT", packed);
  file += detail::chunk("IEND", "");
  return file;
}

/// An 8-bit palette image with the grey palette, as export writes one.
inline ByteString greyPng(int width, int height, const ByteString& indices) {
  return pngFile({width, height, 8, PNG_COLOR_TYPE_PALETTE, greyColours(), indices});
}

namespace detail {

inline void appendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<ByteString*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

inline void flushNothing(png_structp) {}

inline bool writeColour(png_structp png, png_infop info, ByteString* file, int width, int height, int colourType,
                        std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, file, appendToString, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows->data());
  png_write_end(png, info);
  return true;
}

}  // namespace detail

/// An 8-bit RGB or RGBA PNG written by libpng, as a paint program saves a
/// picture: `channels` bytes a pixel (3 or 4), row by row.
inline ByteString colourPng(int width, int height, int channels, ByteString pixels) {
  ByteString file;
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        reinterpret_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y * width * channels));
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool written = detail::writeColour(png, info, &file, width, height,
                                           channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, &rows);
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(written);
  return file;
}

/// The pixels of a palette image as colours, `channels` bytes a pixel (3,
/// or 4 with alpha 255): the same picture as a paint program that drops the
/// palette saves it.
inline ByteString coloursOf(const PaletteImage& image, int channels) {
  ByteString pixels;
  for (const char index : image.indices) {
    const png_color& colour = image.colours[static_cast<unsigned char>(index)];
    pixels += static_cast<char>(colour.red);
    pixels += static_cast<char>(colour.green);
    pixels += static_cast<char>(colour.blue);
    if (channels == 4) pixels += '\xFF';
  }
  return pixels;
}

}  // namespace greltix::test
