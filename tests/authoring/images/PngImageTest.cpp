// SPDX-License-Identifier: MIT
// PNG writing and reading: an indexed image comes back with its indices and
// palette as they were, index 0 alone transparent when asked (one tRNS
// value, read in the file itself), every other index opaque; a picture's
// colours come back as they were; and what cannot be read is said.

#include "authoring/images/PngImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "authoring/images/HoleMapping.h"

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
  EXPECT_FALSE(read.indexed);
  EXPECT_EQ(read.colours,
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

  const auto large = decodePng(past.bytes, 1, 1);
  ASSERT_TRUE(std::holds_alternative<std::string>(large));
  EXPECT_EQ(std::get<std::string>(large), "the image is 2 x 1 pixels, larger than 1 x 1");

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
