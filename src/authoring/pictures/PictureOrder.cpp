// SPDX-License-Identifier: MIT
#include "authoring/pictures/PictureOrder.h"

namespace greltix::authoring {

// Turns one picture order into a canvas by choosing the drawing function for the kind of picture
// it holds. std::visit needs an overload of Draw for each alternative of the variant, so a new
// kind without one does not compile.
RgbCanvas drawPicture(const PictureOrder& order) {
  struct Draw {
    RgbCanvas operator()(const PageState& page) const { return pagePicture(page); }
    RgbCanvas operator()(const ComparePicture& compare) const {
      return comparePicture(compare.before, compare.after, compare.areas, compare.layout, compare.outline);
    }
    RgbCanvas operator()(const PalettePicture& palette) const {
      return palettePicture(palette.colours, palette.changed);
    }
    RgbCanvas operator()(const BlockPictureOrder& block) const { return blockPicture(block.block, block.scale); }
  };
  return std::visit(Draw{}, order.picture);
}

}  // namespace greltix::authoring
