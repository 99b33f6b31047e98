// SPDX-License-Identifier: MIT
// PNG writing and reading: an indexed image comes back with its indices and
// palette as they were, index 0 alone transparent when asked (one tRNS
// value, read in the file itself), every other index opaque; a picture's
// colours come back as they were; and what cannot be read is said.
//
// Writing PNG: a picture of the tool's making is a palette image when it
// holds at most 256 colours and RGB otherwise, with the same colours; a
// large image is compressed for speed yet stays within 1.5 times the size
// libpng's default settings give it in the same form (written here by
// libpng directly), on pages of textures as real ones look, of gradients
// and of uniform squares.

#include "authoring/images/PngImage.h"

#include <gtest/gtest.h>

#include <png.h>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "authoring/images/HoleMapping.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {
namespace {

std::vector<Rgb> fourColours() { return {{0, 0, 0}, {252, 0, 0}, {0, 252, 0}, {0, 0, 252}}; }

/// The data of the chunk of this type in a PNG file, read plainly; nullopt when there is none.
std::optional<ByteString> chunkData(const ByteString& file, const std::string& type) {
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(file[at + i]);
    if (file.compare(at + 4, 4, type) == 0) return file.substr(at + 8, length);
    at += 12 + length;
  }
  return std::nullopt;
}

DecodedImage decoded(const ByteString& file) {
  auto read = decodePng(file, 256, 256);
  if (const auto* problem = std::get_if<std::string>(&read)) ADD_FAILURE() << *problem;
  return std::holds_alternative<DecodedImage>(read) ? std::get<DecodedImage>(read) : DecodedImage{};
}

TEST(PngImage, AnIndexedImageComesBackAsItWasWithIndexZeroAloneTransparentWhenAsked) {
  for (const bool zeroTransparent : {false, true}) {
    SCOPED_TRACE(zeroTransparent ? "index 0 transparent" : "every index opaque");
    IndexedImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = ByteString("\x00\x01\x02\x03\x00\x01", 6);
    image.palette = fourColours();
    image.zeroTransparent = zeroTransparent;
    const EncodedPng encoded = encodePng(image);
    ASSERT_EQ(encoded.problem, "");
    EXPECT_TRUE(startsLikePng(encoded.bytes));

    const auto transparency = chunkData(encoded.bytes, "tRNS");
    if (zeroTransparent) {
      ASSERT_TRUE(transparency.has_value());
      EXPECT_EQ(*transparency, ByteString(1, '\0')) << "not index 0 alone";
    } else {
      EXPECT_EQ(transparency, std::nullopt);
    }
    const DecodedImage read = decoded(encoded.bytes);
    EXPECT_TRUE(read.indexed);
    EXPECT_EQ(read.bitDepth, 8);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.indices, image.pixels);
    EXPECT_EQ(read.palette, fourColours());
    EXPECT_EQ(read.paletteAlpha,
              (std::vector<std::uint8_t>{zeroTransparent ? std::uint8_t{0} : std::uint8_t{255}, 255, 255, 255}));
    // Each pixel's colour, index 0 see-through where it is so.
    const std::uint8_t zero = zeroTransparent ? 0 : 255;
    EXPECT_EQ(
        pixelColours(read),
        (std::vector<Rgba>{
            {0, 0, 0, zero}, {252, 0, 0, 255}, {0, 252, 0, 255}, {0, 0, 252, 255}, {0, 0, 0, zero}, {252, 0, 0, 255}}));
    // So it is an image as export writes it, whose indices are its bytes.
    EXPECT_TRUE(keepsExportedIndices(read, fourColours()));
  }
}

TEST(PngImage, APicturesColoursComeBackAsTheyWere) {
  RgbImage picture;
  picture.width = 2;
  picture.height = 2;
  picture.pixels = {{1, 2, 3}, {250, 251, 252}, {0, 0, 0}, {255, 255, 255}};
  const EncodedPng encoded = encodePng(picture);
  ASSERT_EQ(encoded.problem, "");
  EXPECT_EQ(chunkData(encoded.bytes, "tRNS"), std::nullopt);
  const DecodedImage read = decoded(encoded.bytes);
  // A picture of at most 256 colours is written as a palette image of its colours: each pixel's colour is the
  // same either way.
  EXPECT_EQ(pixelColours(read),
            (std::vector<Rgba>{{1, 2, 3, 255}, {250, 251, 252, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}));
}

TEST(PngImage, WhatCannotBeWrittenOrReadIsSaid) {
  IndexedImage image;
  image.width = 2;
  image.height = 1;
  image.pixels = ByteString("\x00\x05", 2);  // index 5 of a palette of 2
  image.palette = {{0, 0, 0}, {9, 9, 9}};
  const EncodedPng past = encodePng(image);
  ASSERT_EQ(past.problem, "");
  const auto read = decodePng(past.bytes, 256, 256);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read),
            "the pixel at x 1, y 0 has index 5, past the end of the image's palette of 2 colours");
  // The first index past the palette is past it too.
  IndexedImage justPast = image;
  justPast.pixels = ByteString("\x02\x01", 2);
  const auto firstPast = decodePng(encodePng(justPast).bytes, 256, 256);
  ASSERT_TRUE(std::holds_alternative<std::string>(firstPast));
  EXPECT_EQ(std::get<std::string>(firstPast),
            "the pixel at x 0, y 0 has index 2, past the end of the image's palette of 2 colours");

  const auto large = decodePng(past.bytes, 1, 1);
  ASSERT_TRUE(std::holds_alternative<std::string>(large));
  EXPECT_EQ(std::get<std::string>(large), "the image is 2 x 1 pixels, larger than 1 x 1");
  // Each side against its own bound.
  IndexedImage tall = image;
  tall.width = 1;
  tall.height = 2;
  tall.pixels = ByteString("\x00\x01", 2);
  const auto tooTall = decodePng(encodePng(tall).bytes, 4, 1);
  ASSERT_TRUE(std::holds_alternative<std::string>(tooTall));
  EXPECT_EQ(std::get<std::string>(tooTall), "the image is 1 x 2 pixels, larger than 4 x 1");

  const auto other = decodePng("GIF89a and more", 256, 256);
  ASSERT_TRUE(std::holds_alternative<std::string>(other));
  EXPECT_EQ(std::get<std::string>(other), "not a PNG file (it does not start with the PNG signature)");
  EXPECT_TRUE(std::holds_alternative<std::string>(decodePng(past.bytes.substr(0, 40), 256, 256)));

  image.palette.clear();
  EXPECT_EQ(encodePng(image).problem, "the palette must have 1 to 256 colours");
  image.pixels.clear();
  EXPECT_EQ(encodePng(image).problem, "the image has no pixels");
}

}  // namespace
}  // namespace greltix::authoring

namespace greltix::authoring {
namespace {

void appendTo(png_structp png, png_bytep data, png_size_t length) {
  static_cast<ByteString*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The image as libpng writes it when told nothing but its form (and an RGB
// image's transparent colour, when given).
ByteString atDefaults(int width, int height, const std::vector<Rgb>& palette, const ByteString& rows,
                      const Rgb* colourKey = nullptr) {
  ByteString out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng failed";
    return {};
  }
  png_set_write_fn(png, &out, appendTo, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               palette.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  for (const Rgb& c : palette) colours.push_back({c[0], c[1], c[2]});
  if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_color_16 key{};
  if (colourKey != nullptr) {
    key.red = (*colourKey)[0];
    key.green = (*colourKey)[1];
    key.blue = (*colourKey)[2];
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const std::size_t rowBytes = rows.size() / static_cast<std::size_t>(height);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(rows.data() + static_cast<std::size_t>(y) * rowBytes));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

ByteString atDefaults(const IndexedImage& image) {
  return atDefaults(image.width, image.height, image.palette, image.pixels);
}

ByteString atDefaults(const RgbImage& image) {
  return atDefaults(image.width, image.height, {},
                    ByteString(reinterpret_cast<const char*>(image.pixels.data()), 3 * image.pixels.size()));
}

std::vector<Rgb> ramp(int shift) {
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>((i * 7 + shift) & 255),
                                            static_cast<std::uint8_t>(255 - i)};
  }
  return palette;
}

// Textures of a few dozen indices each, smooth with some noise, with runs of index 0 between them.
ByteString texturedPage() {
  ByteString page(65536, '\0');
  std::uint32_t seed = 7;
  const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int tile = 0; tile < 64; ++tile) {
    const int left = tile % 8 * 32, top = tile / 8 * 32, base = static_cast<int>(next() % 200);
    for (int y = 1; y < 31; ++y) {
      for (int x = 1; x < 31; ++x) {
        const int shade = (x + y) / 3 + static_cast<int>(next() % 3);
        page[static_cast<std::size_t>((top + y) * 256 + left + x)] = static_cast<char>(1 + (base + shade) % 255);
      }
    }
  }
  return page;
}

// Smooth gradients across the page, as the bundled sample's pages are drawn.
ByteString gradientPage(int step) {
  ByteString page(65536, '\0');
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) page[static_cast<std::size_t>(y * 256 + x)] = static_cast<char>((x / step + y) % 256);
  }
  return page;
}

// Uniform squares of a few indices, and runs of index 0, as a sparse page has them.
ByteString squaresPage() {
  ByteString page(65536, '\0');
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      if ((x / 16 + y / 16) % 3 != 0)
        page[static_cast<std::size_t>(y * 256 + x)] = static_cast<char>(40 + (x / 16) % 5);
    }
  }
  return page;
}

std::vector<ByteString> pages() { return {texturedPage(), gradientPage(1), gradientPage(8), squaresPage()}; }

TEST(PngImageTest, ALargeImageStaysWithinOneAndAHalfTimesItsSizeAtTheDefaults) {
  int compared = 0;
  for (const ByteString& page : pages()) {
    SCOPED_TRACE(compared);
    // The page at 2 x as indices, as export and the pictures hold it.
    IndexedImage scaled{512, 512, ByteString(512 * 512, '\0'), ramp(0), false};
    for (int y = 0; y < 512; ++y) {
      for (int x = 0; x < 512; ++x)
        scaled.pixels[static_cast<std::size_t>(y * 512 + x)] = page[static_cast<std::size_t>(y / 2 * 256 + x / 2)];
    }
    // The page before and after side by side in two palettes: more than 256 colours, so RGB.
    const RgbImage compare =
        comparePicture({page, ramp(0), {}}, {page, ramp(1), {}}, {}, compareLayout({}), Rgb{255, 0, 255}).image();
    const EncodedPng fastIndexed = encodePng(scaled);
    const EncodedPng fastRgb = encodePng(compare);
    ASSERT_EQ(fastIndexed.problem, "");
    ASSERT_EQ(fastRgb.problem, "");
    const ByteString slowIndexed = atDefaults(scaled);
    // In the form the tool writes it: its colours as a palette when they fit one.
    const std::optional<IndexedImage> asPalette = asIndexed(compare);
    const ByteString slowRgb = asPalette ? atDefaults(*asPalette) : atDefaults(compare);
    EXPECT_LT(static_cast<double>(fastIndexed.bytes.size()), 1.5 * static_cast<double>(slowIndexed.size()))
        << fastIndexed.bytes.size() << " against " << slowIndexed.size();
    EXPECT_LT(static_cast<double>(fastRgb.bytes.size()), 1.5 * static_cast<double>(slowRgb.size()))
        << fastRgb.bytes.size() << " against " << slowRgb.size();
    const auto decoded = decodePng(fastRgb.bytes, 2000, 2000);
    ASSERT_TRUE(std::holds_alternative<DecodedImage>(decoded));
    EXPECT_EQ(std::get<DecodedImage>(decoded).indexed, asIndexed(compare).has_value());
    if (compared == 0) {
      EXPECT_FALSE(asIndexed(compare).has_value()) << "the textured page's two palettes: RGB";
    }
    ++compared;
  }
  EXPECT_EQ(compared, 4);
}

// An RGB image's transparent colour (its colour key) reads as see-through, every other colour as opaque.
TEST(PngImageTest, TheColourKeyOfAnRgbImageIsTransparent) {
  const ByteString rows("\x00\x00\xFF\x01\x02\x03\x00\x00\xFF\x00\x00\xFE", 12);
  const Rgb key{0, 0, 255};
  const DecodedImage read = decoded(atDefaults(2, 2, {}, rows, &key));
  EXPECT_FALSE(read.indexed);
  EXPECT_EQ(pixelColours(read), (std::vector<Rgba>{{0, 0, 255, 0}, {1, 2, 3, 255}, {0, 0, 255, 0}, {0, 0, 254, 255}}));
}

TEST(PngImageTest, APictureOfAtMost256ColoursIsWrittenWithThemAsItsPalette) {
  RgbImage picture{3, 2, {{9, 9, 9}, {1, 2, 3}, {9, 9, 9}, {200, 0, 0}, {1, 2, 3}, {1, 2, 3}}};
  const std::optional<IndexedImage> indexed = asIndexed(picture);
  ASSERT_TRUE(indexed.has_value());
  EXPECT_EQ(indexed->palette, (std::vector<Rgb>{{9, 9, 9}, {1, 2, 3}, {200, 0, 0}})) << "in the order they appear";
  EXPECT_EQ(indexed->pixels, ByteString("\0\1\0\2\1\1", 6));
  const auto decoded = decodePng(encodePng(picture).bytes, 10, 10);
  ASSERT_TRUE(std::holds_alternative<DecodedImage>(decoded));
  const DecodedImage& read = std::get<DecodedImage>(decoded);
  EXPECT_TRUE(read.indexed);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    EXPECT_EQ(read.palette[static_cast<unsigned char>(read.indices[i])], picture.pixels[i]) << i;
  }
  // A row that repeats the one above is copied; one that only begins like it is its own.
  const RgbImage rows{
      3, 3, {{9, 9, 9}, {1, 2, 3}, {200, 0, 0}, {9, 9, 9}, {1, 2, 3}, {200, 0, 0}, {9, 9, 9}, {200, 0, 0}, {1, 2, 3}}};
  const std::optional<IndexedImage> rowsIndexed = asIndexed(rows);
  ASSERT_TRUE(rowsIndexed.has_value());
  EXPECT_EQ(rowsIndexed->pixels, ByteString("\0\1\2\0\1\2\0\2\1", 9));
  // 257 colours, the last in the last row, which repeats none above it.
  RgbImage many{257, 2, std::vector<Rgb>(514, Rgb{0, 0, 0})};
  for (int i = 0; i < 257; ++i)
    many.pixels[static_cast<std::size_t>(257 + i)] = {static_cast<std::uint8_t>(i), 1,
                                                      static_cast<std::uint8_t>(i >> 8)};
  EXPECT_FALSE(asIndexed(many).has_value());
  many.pixels[257] = many.pixels[258] = {0, 0, 0};
  EXPECT_TRUE(asIndexed(many).has_value()) << "256 colours";
}

}  // namespace
}  // namespace greltix::authoring
