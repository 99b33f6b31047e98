/*
 * Compares two palettes index by index and describes the first mismatch found in order of
 * importance: size, then colours, then whether only their order changed.
 */
#include "authoring/PaletteCheck.h"

#include <algorithm>

namespace greltix::authoring {

namespace {

std::string colourText(const Rgb& colour) {
  // Appended piece by piece: g++ 12 warns wrongly about "(" + a temporary string.
  std::string text = "(";
  text += std::to_string(colour[0]);
  text += ", ";
  text += std::to_string(colour[1]);
  text += ", ";
  text += std::to_string(colour[2]);
  text += ')';
  return text;
}

}  // namespace

std::optional<std::string> paletteDifference(const std::vector<Rgb>& image, const std::vector<Rgb>& exported,
                                             const std::string& exportedName) {
  // Sizes must agree first, because the loop below uses one index for both palettes.
  if (image.size() != exported.size()) {
    return "its palette has " + std::to_string(image.size()) + " colours, " + exportedName + " " +
           std::to_string(exported.size());
  }
  std::size_t differing = 0;
  std::size_t first = 0;
  // Runs from the end so that first is left at the lowest differing index: with differences at 7
  // and 2, it is set to 7, then 2.
  for (std::size_t i = image.size(); i-- > 0;) {
    if (image[i] == exported[i]) continue;
    ++differing;
    first = i;
  }
  if (differing == 0) return std::nullopt;
  std::string text = "its palette is not " + exportedName + ": " + std::to_string(differing) + " of its " +
                     std::to_string(image.size()) + " colours differ, the first at index " + std::to_string(first) +
                     ", " + colourText(image[first]) + " instead of " + colourText(exported[first]);
  // Sorted copies match only when each colour occurs equally often in both, which tells a
  // reordering from a real change.
  std::vector<Rgb> sortedImage = image, sortedExported = exported;
  std::sort(sortedImage.begin(), sortedImage.end());
  std::sort(sortedExported.begin(), sortedExported.end());
  if (sortedImage == sortedExported) {
    text += "; it holds the same colours in another order, so its indices are not the bytes the picture shows";
  }
  return text;
}

}  // namespace greltix::authoring
