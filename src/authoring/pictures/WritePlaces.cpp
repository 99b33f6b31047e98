// SPDX-License-Identifier: MIT
#include "authoring/pictures/WritePlaces.h"

#include <algorithm>
#include <map>
#include <utility>

#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

struct Bounds {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

}  // namespace

// Works in two steps: each item's bytes are gathered into one box per page, then the boxes are
// regrouped by page. Both maps are sorted by page number, which gives the result its page order.
WritePlaces writePlaces(const std::vector<ItemRows>& items, std::int64_t pageCount) {
  WritePlaces places;
  places.elsewhere.assign(items.size(), 0);
  std::map<std::int64_t, std::vector<std::pair<std::size_t, Bounds>>> pages;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::map<std::int64_t, Bounds> bounds;
    for (const WrittenRow& row : items[i].rows) {
      for (std::int64_t k = 0; k < row.length; ++k) {
        const std::int64_t position = row.position + k;
        const levelformat::PagePlace place = levelformat::pagePlace(position);
        // Bytes outside the pages are counted here and never reach a box, so one row may count
        // partly on a page and partly elsewhere.
        if (position < levelformat::kFirstRowPosition || place.page >= pageCount) {
          ++places.elsewhere[i];
          continue;
        }
        const auto [at, fresh] = bounds.try_emplace(place.page, Bounds{place.x, place.y, place.x + 1, place.y + 1});
        Bounds& box = at->second;
        // A first byte at x 5, y 2 makes the box 5, 2, 6, 3; a later one at x 9, y 4 widens it to
        // 5, 2, 10, 5, an area 5 wide and 3 high.
        if (!fresh) {
          box = {std::min(box.left, place.x), std::min(box.top, place.y), std::max(box.right, place.x + 1),
                 std::max(box.bottom, place.y + 1)};
        }
      }
    }
    // Items are visited in rising index, so each page's list is in set order without sorting.
    for (const auto& [page, box] : bounds) pages[page].emplace_back(i, box);
  }
  for (const auto& [page, boxes] : pages) {
    PageWrites& writes = places.pages.emplace_back();
    writes.page = page;
    for (const auto& [item, box] : boxes) {
      writes.items.push_back(item);
      writes.areas.push_back({items[item].name, static_cast<int>(box.left), static_cast<int>(box.top),
                              static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top)});
    }
  }
  return places;
}

}  // namespace greltix::authoring
