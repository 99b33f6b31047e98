// SPDX-License-Identifier: MIT
// Where a run's writes fall on the texture pages: rectangles around each
// item's bytes on each page, and the bytes that fall on none.

#include "authoring/pictures/WritePlaces.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace greltix::authoring {
namespace {

std::vector<ItemRows> runWriting(const std::vector<std::vector<WrittenRow>>& writes) {
  std::vector<ItemRows> items;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    ItemRows& item = items.emplace_back();
    // Two characters (the cases are fewer than ten), not "I" + to_string(i): g++ 12 warns falsely (-Wrestrict)
    // about building it when it optimises.
    item.name = {'I', static_cast<char>('0' + i)};
    item.rows = writes[i];
  }
  return items;
}

// Positions are 1-based: pixel (x, y) of page p is at position 9 + 65536 p + 256 y + x.
WrittenRow row(std::int64_t page, std::int64_t x, std::int64_t y, std::int64_t count) {
  return {9 + 65536 * page + 256 * y + x, count, {}, {}};
}

TEST(WritePlacesTest, WritesFallOnThePagesAsRectanglesAroundTheirBytes) {
  const std::vector<ItemRows> result = runWriting({
      {row(1, 5, 7, 4), row(1, 5, 8, 4), row(1, 5, 9, 4)},  // a block of 4 x 3
      {row(0, 200, 255, 16), row(1, 200, 0, 16)},           // rows on both sides of a page's end
      {row(2, 0, 0, 10), {1, 8, {}, {}}},                   // beyond the 2 pages, and the header
      {},                                                   // wrote nothing
      {row(0, 250, 3, 12)},                                 // a run across a row's end
  });
  const WritePlaces places = writePlaces(result, 2);
  ASSERT_EQ(places.pages.size(), 2u);
  EXPECT_EQ(places.pages[0].page, 0);
  EXPECT_EQ(places.pages[1].page, 1);
  EXPECT_EQ(places.elsewhere, (std::vector<std::int64_t>{0, 0, 18, 0, 0}));

  struct Area {
    std::string label;
    int x, y, width, height;
    std::size_t item;
  };
  const std::vector<std::vector<Area>> expected = {
      {{"I1", 200, 255, 16, 1, 1}, {"I4", 0, 3, 256, 2, 4}},
      {{"I0", 5, 7, 4, 3, 0}, {"I1", 200, 0, 16, 1, 1}},
  };
  for (std::size_t p = 0; p < expected.size(); ++p) {
    ASSERT_EQ(places.pages[p].areas.size(), expected[p].size()) << "page " << p;
    ASSERT_EQ(places.pages[p].items.size(), expected[p].size()) << "page " << p;
    for (std::size_t a = 0; a < expected[p].size(); ++a) {
      const MarkedArea& got = places.pages[p].areas[a];
      const Area& want = expected[p][a];
      SCOPED_TRACE(want.label);
      EXPECT_EQ(got.label, want.label);
      EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                (std::array{want.x, want.y, want.width, want.height}));
      EXPECT_EQ(places.pages[p].items[a], want.item);
    }
  }
}

}  // namespace
}  // namespace greltix::authoring
