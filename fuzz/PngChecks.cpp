// SPDX-License-Identifier: MIT
// decodePng and what add-texture does with its image, on any bytes. The
// settings: settings[0] + 1 is the widest image allowed, 16 * settings[1] + 1
// the highest; settings[2] bit 0 matches with `nearest`, bit 1 leaves the
// image's first colour out of the palette it is matched to, bit 2 gives no
// like block, bit 3 keeps the chunks' checksums as they are (otherwise each
// chunk that fits in the file gets its right CRC, so that mutations reach
// past libpng's checksum test).
//
// A decoded image has width x height pixels within the limits, an index
// inside its palette for each; an indexed image's palette is what
// decodePngPalette gives, and it comes back unchanged through encodePng.
// opaqueColours gives one colour a pixel, or the first pixel that is not
// opaque. matchToPalette gives one index a pixel whose colour is the
// pixel's (the like block's index when it has it, else the lowest), or
// with `nearest` one as near as any; or, without, the first pixel whose
// colour the palette lacks. Its counts agree with the indices.
// With holes (settings[2] bits 4 to 7 not 0: pixel i lies on one when
// (i + those bits) % 3 is 0): coloursWithHoles marks the pixels of alpha 0,
// or gives the first that is partly transparent; matchAroundHoles gives
// index 0 to every transparent pixel and to no opaque pixel on a hole, each
// opaque pixel an index as near as any it may take, or the pixel it
// refuses, which is one whose colour no index it may take holds (only index
// 0, on a hole).

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "ReaderChecks.h"
#include "authoring/images/HoleMapping.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/images/PngImage.h"

namespace greltix::fuzz {
namespace {

using authoring::DecodedImage;
using authoring::Rgb;

// Decodes arbitrary bytes as a PNG and recomputes by plain, slow means what each later stage
// should have returned, aborting at the first difference. checkPngReading drives it: the bytes,
// with checksums repaired or not, are decoded, then pass through checkImage, pixelsOf, checkOpaque
// and checkMatch in that order. Each step indexes without testing again what an earlier one
// established, so the order matters. breakRule does not return, so code after a check may take it
// as held. A refused file, or an image with a pixel that is not opaque, ends the run before
// matching.
constexpr const char* kReader = "decodePng";
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type, CRC
constexpr int kHeightStep = 16;
constexpr std::uint8_t kOpaque = 255;

// The caller must have four bytes from `at` on. The cast keeps a byte of 0x80 or more from being
// sign-extended into the bits above it; 00 00 01 02 gives 258.
std::uint32_t bigEndianAt(ByteView bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Works on a copy of the same length and walks it chunk by chunk from behind the signature. From
// the first chunk that does not fit, the bytes stay as they were, and a file under 20 bytes comes
// back unchanged.
ByteString withRightChecksums(ByteView file) {
  ByteString fixed(file);
  std::size_t at = kSignatureBytes;
  while (at + kChunkFrameBytes <= fixed.size()) {
    const std::uint32_t length = bigEndianAt(fixed, at);
    // The loop condition keeps this subtraction from going below zero, and no sum with an
    // untrusted length can overflow. In a file of 33 bytes with `at` 8, 13 bytes of data fit and
    // 14 end the walk.
    if (length > fixed.size() - at - kChunkFrameBytes) break;
    const auto* typeAndData = reinterpret_cast<const Bytef*>(fixed.data() + at + 4);
    // A PNG checksum covers the type and the data but not the length field, hence the start at
    // `at` + 4 and the 4 added to the length.
    const auto crc = static_cast<std::uint32_t>(::crc32(0, typeAndData, 4 + length));
    // With `at` 8 and length 13 the checksum lies at 29 and the next chunk starts at 33.
    const std::size_t crcAt = at + 8 + length;
    for (std::size_t i = 0; i < 4; ++i) fixed[crcAt + i] = static_cast<char>(crc >> (24 - 8 * i));
    at = crcAt + 4;
  }
  return fixed;
}

// The squared distance, so (10, 0, 0) and (7, 4, 0) are 9 + 16 = 25 apart. It is 0 only for equal
// colours, which lets checkMatch use it as its test for equality too.
int distance(const Rgb& a, const Rgb& b) {
  int sum = 0;
  for (std::size_t c = 0; c < a.size(); ++c) sum += (int{a[c]} - int{b[c]}) * (int{a[c]} - int{b[c]});
  return sum;
}

std::size_t pixelCount(const DecodedImage& image) {
  return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

void checkImage(ByteView file, const DecodedImage& image, int maxWidth, int maxHeight) {
  // The size comes first because pixelCount converts both sides to an unsigned type, where a
  // negative one would become huge.
  if (image.width < 1 || image.width > maxWidth || image.height < 1 || image.height > maxHeight) {
    breakRule(kReader, std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels, limits " +
                           std::to_string(maxWidth) + " x " + std::to_string(maxHeight));
  }
  const int depth = image.bitDepth;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8) breakRule(kReader, "bit depth " + std::to_string(depth));
  // This must read the same bytes that were decoded, repaired checksums included, or the two
  // palettes could not be compared.
  const auto palette = authoring::decodePngPalette(file);
  if (!image.indexed) {
    if (image.colours.size() != pixelCount(image) || !image.indices.empty() || !image.palette.empty()) {
      breakRule(kReader, "a colour image without one colour a pixel");
    }
    if (std::holds_alternative<std::vector<Rgb>>(palette)) breakRule(kReader, "a colour image has a palette");
    return;
  }
  if (image.indices.size() != pixelCount(image) || !image.colours.empty()) {
    breakRule(kReader, "an indexed image without one index a pixel");
  }
  // An index is one byte, so entries past 256 could not be reached. The alpha values are looked up
  // with the same index as the colours and so must be equal in number.
  if (image.palette.empty() || image.palette.size() > 256 || image.paletteAlpha.size() != image.palette.size()) {
    breakRule(kReader, "a palette of " + std::to_string(image.palette.size()) + " colours, " +
                           std::to_string(image.paletteAlpha.size()) + " alpha values");
  }
  // char may be signed, and index 200 would then read as -56 without the cast. pixelsOf relies on
  // this loop when it looks up colours and alpha.
  for (const char index : image.indices) {
    if (static_cast<unsigned char>(index) >= image.palette.size()) breakRule(kReader, "an index past the palette");
  }
  const auto* alone = std::get_if<std::vector<Rgb>>(&palette);
  if (alone == nullptr || *alone != image.palette) breakRule(kReader, "decodePngPalette gives another palette");

  // The image's own size serves as the limits for reading back, the tightest that can accept it.
  // Indices are compared, not just colours, so a palette that holds a colour twice must keep both
  // entries apart. No alpha is handed to encodePng, so none is compared.
  const auto encoded =
      authoring::encodePng(authoring::IndexedImage{image.width, image.height, image.indices, image.palette});
  if (encoded.bytes.empty()) breakRule("encodePng", "cannot write a decoded image: " + encoded.problem);
  const auto again = authoring::decodePng(encoded.bytes, image.width, image.height);
  const auto* back = std::get_if<DecodedImage>(&again);
  if (back == nullptr || !back->indexed || back->indices != image.indices || back->palette != image.palette) {
    breakRule("encodePng", "an image written and read back is not the same");
  }
}

// Each pixel's colour and whether it is opaque, as the decoded image says.
struct Pixel {
  Rgb colour{};
  std::uint8_t alpha = kOpaque;
};

// Brings both kinds of image into one form, in the order of the pixels. Call it only after
// checkImage, since the palette lookups have no bounds test.
std::vector<Pixel> pixelsOf(const DecodedImage& image) {
  std::vector<Pixel> pixels;
  if (image.indexed) {
    for (const char index : image.indices) {
      const auto i = static_cast<unsigned char>(index);
      pixels.push_back({image.palette[i], image.paletteAlpha[i]});
    }
  } else {
    for (const auto& rgba : image.colours) pixels.push_back({{rgba[0], rgba[1], rgba[2]}, rgba[3]});
  }
  return pixels;
}

void checkOpaque(const DecodedImage& image, const std::vector<Pixel>& pixels,
                 const std::variant<std::vector<Rgb>, authoring::SeeThroughPixel>& colours) {
  // Any alpha below 255 counts, 254 as much as 0.
  const auto seeThrough = static_cast<std::size_t>(
      std::count_if(pixels.begin(), pixels.end(), [](const Pixel& p) { return p.alpha != kOpaque; }));
  if (const auto* all = std::get_if<std::vector<Rgb>>(&colours)) {
    if (seeThrough != 0 || all->size() != pixels.size()) breakRule("opaqueColours", "not one opaque colour a pixel");
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if ((*all)[i] != pixels[i].colour) breakRule("opaqueColours", "pixel " + std::to_string(i) + "'s colour");
    }
    return;
  }
  const auto& first = std::get<authoring::SeeThroughPixel>(colours);
  // Both coordinates are tested before they are combined: in an image 4 wide, x 5 in row 0 would
  // otherwise pass for x 1 in row 1.
  if (first.x < 0 || first.x >= image.width || first.y < 0 || first.y >= image.height) {
    breakRule("opaqueColours", "the pixel that is not opaque lies outside the image");
  }
  const std::size_t at =
      static_cast<std::size_t>(first.y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(first.x);
  // If every pixel is opaque the search gives pixels.size(), which `at` cannot equal, so reporting
  // a pixel for such an image fails as well.
  const auto firstSeeThrough = static_cast<std::size_t>(
      std::find_if(pixels.begin(), pixels.end(), [](const Pixel& p) { return p.alpha != kOpaque; }) - pixels.begin());
  if (at != firstSeeThrough || first.alpha != pixels[at].alpha || first.count != seeThrough) {
    breakRule("opaqueColours", "not the first pixel that is not opaque, or not their count");
  }
}

// Finds the right answer for each pixel by trying the whole palette. `like` may be empty or
// shorter than the pixels; a pixel it does not reach is judged as having no like index.
void checkMatch(const std::vector<Rgb>& pixels, int width, const std::vector<Rgb>& palette, ByteView like,
                bool nearest) {
  const auto matched = authoring::matchToPalette(pixels, width, palette, like, nearest);
  // Gives palette.size() when the palette lacks the colour, which the tests below use as the sign
  // of absence.
  const auto lowest = [&](const Rgb& colour) {
    return static_cast<std::size_t>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
  };
  if (const auto* off = std::get_if<authoring::OffPalettePixel>(&matched)) {
    const std::size_t at =
        static_cast<std::size_t>(off->y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(off->x);
    // A palette with even one entry has a nearest colour, so with `nearest` only an empty palette
    // may give this result.
    if (nearest && !palette.empty()) breakRule("matchToPalette", "a pixel off a palette with nearest");
    // The order guards the read of pixels[at]. A negative y has no test of its own: with x in
    // range, y -1 wraps round to a huge `at`, which the size test rejects.
    if (off->x < 0 || off->x >= width || at >= pixels.size() || pixels[at] != off->colour ||
        lowest(off->colour) != palette.size()) {
      breakRule("matchToPalette", "the pixel off the palette is not one, or not where it is said to be");
    }
    for (std::size_t i = 0; i < at; ++i) {
      if (lowest(pixels[i]) == palette.size()) breakRule("matchToPalette", "an earlier pixel is off the palette");
    }
    return;
  }
  const auto& match = std::get<authoring::PaletteMatch>(matched);
  if (match.indices.size() != pixels.size()) breakRule("matchToPalette", "not one index a pixel");
  std::size_t shared = 0, likeChose = 0, moved = 0;
  int largest = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto index = static_cast<unsigned char>(match.indices[i]);
    // This also rejects every index into an empty palette, so the searches below have at least one
    // entry to find.
    if (index >= palette.size()) breakRule("matchToPalette", "an index past the palette");
    int closest = std::numeric_limits<int>::max();
    for (const Rgb& colour : palette) closest = std::min(closest, distance(pixels[i], colour));
    // Distances are compared here, not indices, so any of several equally near entries passes;
    // which of them was due is settled by `wanted`.
    if (distance(pixels[i], palette[index]) != closest) {
      breakRule("matchToPalette", "pixel " + std::to_string(i) + " took a colour farther than the nearest");
    }
    if (!nearest && closest != 0) breakRule("matchToPalette", "a pixel off the palette without nearest");
    const Rgb& taken = palette[index];
    // Counts the entries tied for nearest. They need not be the same colour: with `nearest`, (10,
    // 0, 0) is 4 away from both (8, 0, 0) and (12, 0, 0).
    const auto holders = std::count_if(palette.begin(), palette.end(),
                                       [&](const Rgb& colour) { return distance(pixels[i], colour) == closest; });
    if (holders > 1) ++shared;
    // A like index can lie past the palette, because dropping the first colour shortens the
    // palette but leaves the like indices alone: index 3 of four colours is out of range once
    // three remain.
    const bool likeHolds = i < like.size() && static_cast<unsigned char>(like[i]) < palette.size() &&
                           distance(pixels[i], palette[static_cast<unsigned char>(like[i])]) == closest;
    if (holders > 1 && likeHolds) ++likeChose;
    // For a palette A, B, A and a pixel A, a like index of 2 makes 2 the wanted one; without it
    // the search stops at 0. The search ends because some entry lies at the closest distance.
    std::size_t wanted = 0;
    if (holders > 1 && likeHolds) {
      wanted = static_cast<unsigned char>(like[i]);
    } else {
      while (distance(pixels[i], palette[wanted]) != closest) ++wanted;
    }
    if (index != wanted) {
      breakRule("matchToPalette", "pixel " + std::to_string(i) + " took index " + std::to_string(index) + ", not " +
                                      std::to_string(wanted) + " (" + authoring::hexColour(taken) + ")");
    }
    if (closest > 0) ++moved;
    // The largest distance is kept squared, as distance gives it, and stays 0 when each pixel
    // finds its exact colour.
    largest = std::max(largest, closest);
  }
  if (match.shared != shared || match.likeChose != likeChose || match.moved != moved ||
      match.largestDistance != largest) {
    breakRule("matchToPalette", "its counts disagree with its indices");
  }
}

void checkHoles(const DecodedImage& image, const std::vector<Pixel>& pixels, const std::vector<Rgb>& palette,
                ByteView like, bool nearest, int pattern) {
  const auto colours = authoring::coloursWithHoles(image);
  const auto partly = [](const Pixel& p) { return p.alpha != kOpaque && p.alpha != 0; };
  if (const auto* first = std::get_if<authoring::SeeThroughPixel>(&colours)) {
    const std::size_t at =
        static_cast<std::size_t>(first->y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(first->x);
    const auto firstPartly =
        static_cast<std::size_t>(std::find_if(pixels.begin(), pixels.end(), partly) - pixels.begin());
    if (at != firstPartly ||
        first->count != static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(), partly))) {
      breakRule("coloursWithHoles", "not the first partly transparent pixel, or not their count");
    }
    return;
  }
  const auto& read = std::get<authoring::ImageColours>(colours);
  if (read.colours.size() != pixels.size() || read.transparent.size() != pixels.size()) {
    breakRule("coloursWithHoles", "not one colour a pixel");
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (read.colours[i] != pixels[i].colour || read.transparent[i] != (pixels[i].alpha == 0) || partly(pixels[i])) {
      breakRule("coloursWithHoles", "pixel " + std::to_string(i) + "'s colour or transparency");
    }
  }
  std::vector<bool> holes(pixels.size());
  for (std::size_t i = 0; i < holes.size(); ++i) holes[i] = (i + static_cast<std::size_t>(pattern)) % 3 == 0;
  // The nearest distance from a pixel to an index it may take; -1 when it may take none.
  const auto nearestAllowed = [&](std::size_t i) {
    int closest = -1;
    for (std::size_t k = holes[i] ? 1 : 0; k < palette.size(); ++k) {
      const int d = distance(read.colours[i], palette[k]);
      if (closest < 0 || d < closest) closest = d;
    }
    return closest;
  };
  const auto matched = authoring::matchAroundHoles(read, image.width, palette, like, nearest, holes);
  const auto place = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
  };
  if (const auto* hole = std::get_if<authoring::HoleColourPixel>(&matched)) {
    const std::size_t at = place(hole->x, hole->y);
    if (nearest || at >= pixels.size() || !holes[at] || read.transparent[at] || palette.empty() ||
        read.colours[at] != palette.front() || nearestAllowed(at) == 0) {
      breakRule("matchAroundHoles", "refused a pixel that is no hole-coloured pixel on a hole");
    }
    return;
  }
  if (const auto* off = std::get_if<authoring::OffPalettePixel>(&matched)) {
    const std::size_t at = place(off->x, off->y);
    if (at >= pixels.size() || read.transparent[at] || (nearest && nearestAllowed(at) >= 0) ||
        nearestAllowed(at) == 0) {
      breakRule("matchAroundHoles", "refused a pixel that an index it may take holds");
    }
    return;
  }
  const auto& match = std::get<authoring::PaletteMatch>(matched);
  if (match.indices.size() != pixels.size()) breakRule("matchAroundHoles", "not one index a pixel");
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto index = static_cast<unsigned char>(match.indices[i]);
    if (read.transparent[i]) {
      if (index != 0) breakRule("matchAroundHoles", "a transparent pixel is not index 0");
      continue;
    }
    if (index >= palette.size() || (holes[i] && index == 0)) {
      breakRule("matchAroundHoles", "pixel " + std::to_string(i) + " took an index it may not take");
    }
    const int closest = nearestAllowed(i);
    if (distance(read.colours[i], palette[index]) != closest || (!nearest && closest != 0)) {
      breakRule("matchAroundHoles", "pixel " + std::to_string(i) + " took a colour farther than the nearest");
    }
  }
}

}  // namespace

void checkPngReading(ByteView file, const Settings& settings) {
  const int maxWidth = settings[0] + 1;
  const int maxHeight = kHeightStep * settings[1] + 1;
  const bool nearest = (settings[2] & 1) != 0;
  const bool dropFirst = (settings[2] & 2) != 0;
  const bool noLike = (settings[2] & 4) != 0;
  const ByteString bytes = (settings[2] & 8) != 0 ? ByteString(file) : withRightChecksums(file);

  const auto decoded = authoring::decodePng(bytes, maxWidth, maxHeight);
  const auto* image = std::get_if<DecodedImage>(&decoded);
  if (image == nullptr) {
    if (std::get<std::string>(decoded).empty()) breakRule(kReader, "refused without saying why");
    return;
  }
  checkImage(bytes, *image, maxWidth, maxHeight);
  const std::vector<Pixel> pixels = pixelsOf(*image);
  const auto colours = authoring::opaqueColours(*image);
  checkOpaque(*image, pixels, colours);
  const int holePattern = settings[2] >> 4;
  if (holePattern != 0) {
    std::vector<Rgb> palette = image->palette.empty() ? authoring::greyPalette() : image->palette;
    if (dropFirst && !palette.empty()) palette.erase(palette.begin());
    checkHoles(*image, pixels, palette, noLike ? ByteView() : ByteView(image->indices), nearest, holePattern);
  }
  const auto* opaque = std::get_if<std::vector<Rgb>>(&colours);
  if (opaque == nullptr) return;

  // The palette to match against: the image's own, or its colours in the
  // order they first appear, as many as a palette holds.
  std::vector<Rgb> palette = image->palette;
  if (!image->indexed) {
    for (const Rgb& colour : *opaque) {
      if (palette.size() == 256) break;
      if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
    }
  }
  if (dropFirst && !palette.empty()) palette.erase(palette.begin());
  const ByteView like = noLike ? ByteView() : ByteView(image->indices);
  checkMatch(*opaque, image->width, palette, like, nearest);
}

}  // namespace greltix::fuzz
