// SPDX-License-Identifier: MIT
#pragma once
/// What one image of a preview's pictures shows, as a value taken from the
/// preview's report, and its drawing: a texture page in one state, a page
/// before and after side by side with the written rectangles outlined, the
/// palette's grid, or an item's block enlarged. Its stem is the image's id
/// on the picture page and its file's name without ".png".

#include <string>
#include <variant>
#include <vector>

#include "authoring/images/PngImage.h"
#include "authoring/pictures/BlockPicture.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {

struct ComparePicture {
  PageState before, after;
  std::vector<MarkedArea> areas;
  CompareLayout layout;
  Rgb outline{};
};

struct PalettePicture {
  std::vector<Rgb> colours;
  std::vector<bool> changed;
};

struct BlockPictureOrder {
  BlockRows block;
  int scale = kSmallestBlockScale;
};

struct PictureOrder {
  std::string stem;
  std::variant<PageState, ComparePicture, PalettePicture, BlockPictureOrder> picture;
};

RgbCanvas drawPicture(const PictureOrder& order);

}  // namespace greltix::authoring
