// SPDX-License-Identifier: MIT
#include "authoring/images/PaletteMapping.h"

#include <algorithm>
#include <limits>
#include <map>

namespace greltix::authoring {

namespace {

// Turns a decoded image into palette indices in two steps: opaqueColours reduces either pixel form
// to plain colours, and matchToPalette turns those into one index byte each. Both return a variant
// that holds the result or the first pixel that prevents it. Finding a colour scans the whole
// palette, so matchToPalette does it once for each distinct colour and keeps the answer.
constexpr std::uint8_t kOpaque = std::numeric_limits<std::uint8_t>::max();

// The palette indices that stand closest to a colour, lowest first, and how far.
struct Candidates {
  std::vector<std::uint8_t> indices;
  int distance = 0;
};

// An empty palette gives no indices, which matchToPalette has to test before it takes the first.
Candidates closestTo(const Rgb& colour, const std::vector<Rgb>& palette) {
  Candidates closest;
  closest.distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int distance = 0;
    for (std::size_t c = 0; c < colour.size(); ++c) {
      const int difference = int{colour[c]} - int{palette[i][c]};
      distance += difference * difference;
    }
    // An equal distance joins the list and a smaller one restarts it: distances 9, 4, 4 at indices
    // 0, 1, 2 leave 1 and 2 with distance 4.
    if (distance > closest.distance) continue;
    if (distance < closest.distance) closest.indices.clear();
    closest.distance = distance;
    // Indices are stored as bytes, so the palette may hold at most 256 colours.
    closest.indices.push_back(static_cast<std::uint8_t>(i));
  }
  return closest;
}

}  // namespace

std::string hexColour(const Rgb& colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (const std::uint8_t value : colour) {
    text += kDigits[value >> 4];
    text += kDigits[value & 0xF];
  }
  return text;
}

std::variant<std::vector<Rgb>, SeeThroughPixel> opaqueColours(const DecodedImage& image) {
  const std::size_t count = image.indexed ? image.indices.size() : image.colours.size();
  std::vector<Rgb> colours(count);
  std::optional<SeeThroughPixel> first;
  std::size_t seeThrough = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t alpha = kOpaque;
    if (image.indexed) {
      const auto index = static_cast<unsigned char>(image.indices[i]);
      colours[i] = image.palette[index];
      alpha = image.paletteAlpha[index];
    } else {
      colours[i] = {image.colours[i][0], image.colours[i][1], image.colours[i][2]};
      alpha = image.colours[i][3];
    }
    if (alpha == kOpaque) continue;
    ++seeThrough;
    // The loop goes on after the first such pixel because the total is filled in only at the end.
    // With a width of 3, i = 7 is x 1, y 2.
    if (!first) {
      const auto width = static_cast<std::size_t>(image.width);
      first = SeeThroughPixel{static_cast<int>(i % width), static_cast<int>(i / width), alpha, 0};
    }
  }
  if (first) {
    first->count = seeThrough;
    return *first;
  }
  return colours;
}

std::variant<PaletteMatch, OffPalettePixel> matchToPalette(const std::vector<Rgb>& pixels, int width,
                                                           const std::vector<Rgb>& palette, ByteView like,
                                                           bool nearest) {
  PaletteMatch match;
  match.indices.reserve(pixels.size());
  std::map<Rgb, Candidates> known;
  const auto columns = static_cast<std::size_t>(width);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    auto found = known.find(pixels[i]);
    if (found == known.end()) found = known.emplace(pixels[i], closestTo(pixels[i], palette)).first;
    const Candidates& closest = found->second;
    // Distance 0 is an exact match; an empty palette is refused even with nearest set.
    if (closest.indices.empty() || (closest.distance > 0 && !nearest)) {
      return OffPalettePixel{static_cast<int>(i % columns), static_cast<int>(i / columns), pixels[i]};
    }
    std::uint8_t index = closest.indices.front();
    // Ties between equally near colours count as shared too, not only exact duplicates.
    if (closest.indices.size() > 1) {
      ++match.shared;
      if (i < like.size()) {
        const auto wanted = static_cast<std::uint8_t>(like[i]);
        if (std::find(closest.indices.begin(), closest.indices.end(), wanted) != closest.indices.end()) {
          index = wanted;
          ++match.likeChose;
        }
      }
    }
    if (closest.distance > 0) {
      ++match.moved;
      match.largestDistance = std::max(match.largestDistance, closest.distance);
    }
    match.indices += static_cast<char>(index);
  }
  return match;
}

}  // namespace greltix::authoring
