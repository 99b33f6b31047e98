// SPDX-License-Identifier: MIT
#include "authoring/images/HoleMapping.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace greltix::authoring {

namespace {

// Turns a decoded image into palette indices where some pixels are holes. coloursWithHoles first
// splits the image into colours and transparency flags, and refuses it if a pixel is partly
// transparent. matchAroundHoles then sorts the opaque pixels into two groups, by whether index 0
// is open to them, matches each group with matchToPalette and puts the results back in their
// places. keepsExportedIndices stands apart: it tells whether an image's own indices can be used
// without any matching.
constexpr std::uint8_t kOpaque = std::numeric_limits<std::uint8_t>::max();
constexpr std::uint8_t kTransparent = 0;
constexpr char kHole = '\0';

/// The pixels of one kind, matched together, and where each stands in the image.
struct Group {
  std::vector<Rgb> colours;
  // Entry k is the position in the image of colours[k]. Positions are added in rising order, so
  // the first pixel of a group is also its first in the image.
  std::vector<std::size_t> at;
  ByteString like;
};

}  // namespace

bool keepsExportedIndices(const DecodedImage& image, const std::vector<Rgb>& palette) {
  // The palettes must agree in length and order as well as in colours, since the indices are taken
  // over as they are.
  if (!image.indexed || image.bitDepth != 8 || image.palette != palette) return false;
  for (std::size_t i = 0; i < image.paletteAlpha.size(); ++i) {
    if (image.paletteAlpha[i] != kOpaque && !(i == 0 && image.paletteAlpha[i] == kTransparent)) return false;
  }
  return true;
}

std::variant<ImageColours, SeeThroughPixel> coloursWithHoles(const DecodedImage& image) {
  const std::size_t count = image.indexed ? image.indices.size() : image.colours.size();
  ImageColours out;
  out.colours.resize(count);
  out.transparent.assign(count, false);
  std::optional<SeeThroughPixel> partly;
  std::size_t partlyCount = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t alpha = kOpaque;
    if (image.indexed) {
      // Bytes above 127 would be negative as a plain char, hence the cast. Both palette and
      // paletteAlpha must have an entry for the index.
      const auto index = static_cast<unsigned char>(image.indices[i]);
      out.colours[i] = image.palette[index];
      alpha = image.paletteAlpha[index];
    } else {
      out.colours[i] = {image.colours[i][0], image.colours[i][1], image.colours[i][2]};
      alpha = image.colours[i][3];
    }
    if (alpha == kTransparent) {
      out.transparent[i] = true;
      ++out.transparentCount;
    } else if (alpha != kOpaque) {
      ++partlyCount;
      // Only the first partly transparent pixel is kept, but the loop runs on to count them all.
      // Its place follows from the row order: i = 10 at width 4 is x = 2, y = 2.
      if (!partly) {
        const auto width = static_cast<std::size_t>(image.width);
        partly = SeeThroughPixel{static_cast<int>(i % width), static_cast<int>(i / width), alpha, 0};
      }
    }
  }
  if (partly) {
    partly->count = partlyCount;
    return *partly;
  }
  return out;
}

// Needs a width above zero and one transparent flag for each colour. Transparent pixels join
// neither group, and noZero may be shorter than the image: pixels past its end may use index 0.
std::variant<PaletteMatch, OffPalettePixel, HoleColourPixel> matchAroundHoles(const ImageColours& image, int width,
                                                                              const std::vector<Rgb>& palette,
                                                                              ByteView like, bool nearest,
                                                                              const std::vector<bool>& noZero) {
  const auto columns = static_cast<std::size_t>(width);
  const std::size_t count = image.colours.size();
  // Where index 0 is a hole the palette without its first colour stands in, its indices one lower.
  const std::vector<Rgb> withoutZero = palette.empty() ? palette : std::vector<Rgb>(palette.begin() + 1, palette.end());
  Group anywhere, keptOffZero;
  std::optional<HoleColourPixel> holeColour;
  for (std::size_t i = 0; i < count; ++i) {
    if (image.transparent[i]) continue;
    const bool hole = i < noZero.size() && noZero[i];
    Group& group = hole ? keptOffZero : anywhere;
    group.colours.push_back(image.colours[i]);
    group.at.push_back(i);
    if (i < like.size()) {
      // Index 0 of the like block names no colour of the shortened palette: past its end.
      group.like += hole ? static_cast<char>(static_cast<unsigned char>(like[i]) - 1) : like[i];
    }
    // Keeps the first pixel whose colour stands at index 0 and nowhere else. If the palette holds
    // the colour a second time, the pixel can use that index and nothing is wrong; with nearest,
    // another colour is taken instead.
    if (hole && !nearest && !holeColour && !palette.empty() && image.colours[i] == palette.front() &&
        std::find(withoutZero.begin(), withoutZero.end(), image.colours[i]) == withoutZero.end()) {
      holeColour = HoleColourPixel{static_cast<int>(i % columns), static_cast<int>(i / columns), image.colours[i]};
    }
  }
  // Each group is matched as one column of pixels, so that a pixel's place in it is its row.
  const auto first = matchToPalette(anywhere.colours, 1, palette, anywhere.like, nearest);
  const auto second = matchToPalette(keptOffZero.colours, 1, withoutZero, keptOffZero.like, nearest);
  std::optional<std::size_t> off;
  std::optional<OffPalettePixel> offPixel;
  for (const auto* result : {&first, &second}) {
    if (const auto* pixel = std::get_if<OffPalettePixel>(result)) {
      const Group& group = result == &first ? anywhere : keptOffZero;
      // The row in the group leads back through at to the position in the image, and the smaller
      // position wins, so the two groups together still report the first pixel in row order.
      const std::size_t at = group.at[static_cast<std::size_t>(pixel->y)];
      if (!off || at < *off) {
        off = at;
        offPixel = *pixel;
        offPixel->x = static_cast<int>(at % columns);
        offPixel->y = static_cast<int>(at / columns);
      }
    }
  }
  if (holeColour &&
      (!off || static_cast<std::size_t>(holeColour->y) * columns + static_cast<std::size_t>(holeColour->x) <= *off)) {
    return *holeColour;
  }
  if (offPixel) return *offPixel;

  PaletteMatch match;
  // Transparent pixels belong to no group and are not written below, so this fill is what makes
  // them holes.
  match.indices.assign(count, kHole);
  for (const auto* result : {&first, &second}) {
    const bool shifted = result == &second;
    const Group& group = shifted ? keptOffZero : anywhere;
    const PaletteMatch& part = std::get<PaletteMatch>(*result);
    for (std::size_t k = 0; k < group.at.size(); ++k) {
      const auto index = static_cast<unsigned char>(part.indices[k]);
      // Undoes the shortening: index 4 in withoutZero is index 5 in the palette. A pixel of this
      // group therefore never gets 0.
      match.indices[group.at[k]] = static_cast<char>(shifted ? index + 1 : index);
    }
    match.shared += part.shared;
    match.likeChose += part.likeChose;
    match.moved += part.moved;
    // The counts above add up over the groups, but a largest distance is the greater of the two.
    match.largestDistance = std::max(match.largestDistance, part.largestDistance);
  }
  return match;
}

}  // namespace greltix::authoring
