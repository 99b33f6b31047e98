// SPDX-License-Identifier: MIT
#pragma once
/// Where the labels of outlined blocks stand on a picture, computed before
/// anything is drawn, so that no label covers another label, an outline or
/// a block's texels. Each block, in the order given, takes the first free
/// place of eight beside its outline (above, below, right, left, each
/// flush with one end of the outline); when none is free its label is its
/// number in the picture's key instead, tried in the same places; when even
/// that finds no room, it gets no label on the picture and only the key
/// names it. Every place lies wholly inside the bounds.

#include <string>
#include <vector>

#include "authoring/pictures/RgbCanvas.h"

namespace greltix::authoring {

struct LabelRequest {
  PixelBox outline;  ///< the outline's outer edge: the label stays off it and everything inside it
  std::string name;  ///< drawn when it fits
  std::string key;   ///< drawn when the name does not fit ("1", "2", ...)
};

struct PlacedLabel {
  enum class Kind { Name, Key, None };
  Kind kind = Kind::None;
  std::string text;  ///< what is drawn; empty with None
  PixelBox box;      ///< the label's background, text and padding; empty with None
};

/// The size of a label box for a text at kLabelScale with kLabelPadding.
PixelBox labelSize(const std::string& text);
/// One place for each request, in the same order.
std::vector<PlacedLabel> layoutLabels(const std::vector<LabelRequest>& requests, const PixelBox& bounds);
/// Whether two boxes share a pixel.
bool intersects(const PixelBox& a, const PixelBox& b);

}  // namespace greltix::authoring
