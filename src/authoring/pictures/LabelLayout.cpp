// SPDX-License-Identifier: MIT
#include "authoring/pictures/LabelLayout.h"

#include "authoring/pictures/BitmapFont.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {

namespace {

// The right and bottom edges are exclusive, so a box that ends exactly where the bounds end is
// still inside.
bool inside(const PixelBox& box, const PixelBox& bounds) {
  return box.left >= bounds.left && box.top >= bounds.top && box.left + box.width <= bounds.left + bounds.width &&
         box.top + box.height <= bounds.top + bounds.height;
}

// Above and below first, where a row of blocks leaves room most often.
std::vector<PixelBox> placesBeside(const PixelBox& outline, const PixelBox& size) {
  // Only the width and height of `size` count. A 20 x 18 label beside an outline at 100, 50 of 40
  // x 30 is tried first at 100, 32 and then at 100, 80.
  const int w = size.width, h = size.height;
  const int left = outline.left, top = outline.top;
  const int right = outline.left + outline.width, bottom = outline.top + outline.height;
  return {
      {left, top - h, w, h}, {left, bottom, w, h},  {right - w, top - h, w, h}, {right - w, bottom, w, h},
      {right, top, w, h},    {left - w, top, w, h}, {right, bottom - h, w, h},  {left - w, bottom - h, w, h},
  };
}

}  // namespace

// The strict comparisons let boxes share an edge, which is what allows a label to stand flush
// against its own outline. The test for empty boxes must come first: one of width 0 in the middle
// of another box would pass the comparisons below.
bool intersects(const PixelBox& a, const PixelBox& b) {
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

PixelBox labelSize(const std::string& text) {
  return {0, 0, textWidth(text, kLabelScale) + 2 * kLabelPadding, kGlyphHeight * kLabelScale + 2 * kLabelPadding};
}

std::vector<PlacedLabel> layoutLabels(const std::vector<LabelRequest>& requests, const PixelBox& bounds) {
  std::vector<PlacedLabel> placed(requests.size());
  // Checks the outlines of all requests, later ones included, so that an early label does not
  // cover a block whose turn is still to come.
  const auto isFree = [&](const PixelBox& box) {
    if (!inside(box, bounds)) return false;
    for (const LabelRequest& request : requests) {
      if (intersects(box, request.outline)) return false;
    }
    for (const PlacedLabel& label : placed) {
      if (intersects(box, label.box)) return false;
    }
    return true;
  };
  // A label once placed is not moved again, so the order of the requests decides who gets a
  // contested place.
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const LabelRequest& request = requests[i];
    for (const auto& [kind, text] :
         {std::pair{PlacedLabel::Kind::Name, request.name}, std::pair{PlacedLabel::Kind::Key, request.key}}) {
      // The key gets its turn only after the name has failed in all eight places.
      if (text.empty() || placed[i].kind != PlacedLabel::Kind::None) continue;
      for (const PixelBox& box : placesBeside(request.outline, labelSize(text))) {
        if (!isFree(box)) continue;
        placed[i] = {kind, text, box};
        break;
      }
    }
  }
  return placed;
}

}  // namespace greltix::authoring
