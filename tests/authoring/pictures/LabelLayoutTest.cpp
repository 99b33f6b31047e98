// SPDX-License-Identifier: MIT
// Where the labels of the side-by-side picture go, computed before anything
// is drawn. Places are spelled as the picture page promises them: a half is
// 520 x 520, the half after starts 536 pixels to the right.

#include "authoring/pictures/LabelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {
namespace {

// Where the labels go: each beside its own outline, none on another label,
// an outline or a block, and all inside the half; a name where it fits,
// else a number of the key, else none.
TEST(LabelLayoutTest, NoLabelCoversAnotherLabelAnOutlineOrABlock) {
  struct Case {
    const char* name;
    std::vector<MarkedArea> areas;
    std::vector<PlacedLabel::Kind> kinds;  // expected for the first areas
  };
  std::vector<MarkedArea> grid;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      // Appended, not "G" + to_string(...): g++ 12 warns falsely (-Wrestrict) about that form when it optimises.
      std::string name = "G";
      name += std::to_string(row * 6 + column);
      grid.push_back({name, 60 + 9 * column, 60 + 9 * row, 8, 8});
    }
  }
  const Case cases[] = {
      {"two 8 x 8 blocks one texel apart",
       {{"D1", 40, 40, 8, 8}, {"D2", 49, 40, 8, 8}},
       {PlacedLabel::Kind::Name, PlacedLabel::Kind::Name}},
      {"two blocks one texel apart, one above the other",
       {{"D1", 40, 40, 8, 8}, {"D2", 40, 49, 8, 8}},
       {PlacedLabel::Kind::Name, PlacedLabel::Kind::Name}},
      {"a block in each corner of the page",
       {{"TL", 0, 0, 8, 8}, {"TR", 248, 0, 8, 8}, {"BL", 0, 248, 8, 8}, {"BR", 248, 248, 8, 8}},
       {PlacedLabel::Kind::Name, PlacedLabel::Kind::Name, PlacedLabel::Kind::Name, PlacedLabel::Kind::Name}},
      {"a whole page", {{"ALL", 0, 0, 256, 256}}, {PlacedLabel::Kind::None}},
      {"six rows of six blocks one texel apart", grid, {PlacedLabel::Kind::Name}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompareLayout layout = compareLayout(c.areas);
    ASSERT_EQ(layout.beforeLabels.size(), c.areas.size());
    ASSERT_EQ(layout.beforeOutlines.size(), c.areas.size());
    const PixelBox half{0, 0, 520, 520};
    for (std::size_t i = 0; i < c.areas.size(); ++i) {
      const PlacedLabel& label = layout.beforeLabels[i];
      if (i < c.kinds.size()) {
        EXPECT_EQ(label.kind, c.kinds[i]) << c.areas[i].label;
      }
      if (label.kind == PlacedLabel::Kind::None) continue;
      EXPECT_EQ(label.text, label.kind == PlacedLabel::Kind::Name ? c.areas[i].label : std::to_string(i + 1));
      const PixelBox& box = label.box;
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= half.width &&
                  box.top + box.height <= half.height)
          << c.areas[i].label << " leaves its half";
      // Beside its own outline: touching it, not on it.
      const PixelBox& own = layout.beforeOutlines[i];
      const PixelBox around{own.left - 1, own.top - 1, own.width + 2, own.height + 2};
      EXPECT_TRUE(intersects(box, around)) << c.areas[i].label << " stands away from its outline";
      for (std::size_t k = 0; k < c.areas.size(); ++k) {
        EXPECT_FALSE(intersects(box, layout.beforeOutlines[k]))
            << "the label of " << c.areas[i].label << " on the outline of " << c.areas[k].label;
        if (k != i) {
          EXPECT_FALSE(intersects(box, layout.beforeLabels[k].box))
              << "the labels of " << c.areas[i].label << " and " << c.areas[k].label;
        }
      }
      // The label after is the label before, on the other half.
      EXPECT_EQ(layout.afterLabels[i].box, (PixelBox{box.left + 536, box.top, box.width, box.height}));
    }
  }
  // The grid leaves no room beside its inner blocks: some are numbered in the key, some not labelled.
  const CompareLayout crowded = compareLayout(grid);
  int keys = 0, none = 0;
  for (const PlacedLabel& label : crowded.beforeLabels) {
    keys += label.kind == PlacedLabel::Kind::Key;
    none += label.kind == PlacedLabel::Kind::None;
  }
  EXPECT_GT(keys + none, 0);
}

}  // namespace
}  // namespace greltix::authoring
