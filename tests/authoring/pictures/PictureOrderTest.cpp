// SPDX-License-Identifier: MIT
// Each kind of picture order is drawn by its own drawing: a page at 2 x,
// the side-by-side picture, the palette grid, a block at its scale.

#include "authoring/pictures/PictureOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace greltix::authoring {
namespace {

TEST(PictureOrderTest, EachOrderIsDrawnAsItsKindOfPicture) {
  std::vector<Rgb> palette(256, Rgb{5, 5, 5});
  palette[7] = {70, 80, 90};
  const PageState page{ByteString(65536, '\7'), palette, {}};
  struct Case {
    PictureOrder order;
    int width, height;
    int x, y;  ///< a pixel that shows entry 7
  };
  const Case cases[] = {
      {{"page-00-after", page}, 512, 512, 100, 100},
      {{"page-00-compare", ComparePicture{page, page, {}, compareLayout({}), Rgb{255, 0, 255}}},
       1056,
       520,
       540 + 10,
       10},
      {{"palette-after", PalettePicture{palette, std::vector<bool>(256, false)}}, 344, 332, 24 + 7 * 20 + 10, 12 + 10},
      {{"item-01-after", BlockPictureOrder{{{ByteString("\7\7\7", 3)}, palette, {{}}}, 8}}, 24, 8, 23, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.stem);
    const RgbCanvas picture = drawPicture(c.order);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
    EXPECT_EQ(picture.at(c.x, c.y), (Rgb{70, 80, 90}));
  }
}

}  // namespace
}  // namespace greltix::authoring
