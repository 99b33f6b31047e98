// SPDX-License-Identifier: MIT
#pragma once
/// Where a run's writes fall on the texture pages: for each page written,
/// the smallest rectangle around each item's bytes on it, in set order;
/// and for each item, how many of its bytes lie outside the pages (before
/// the first row, or past the last page).

#include <cstdint>
#include <vector>

#include "authoring/pictures/ItemRows.h"
#include "authoring/pictures/PictureComposition.h"

namespace greltix::authoring {

/// Where the run wrote on one texture page.
struct PageWrites {
  std::int64_t page = 0;
  std::vector<MarkedArea> areas;   ///< one for each item that wrote there, in set order, labelled with its name
  std::vector<std::size_t> items;  ///< the item of each area: its index in the run
};

struct WritePlaces {
  std::vector<PageWrites> pages;  ///< in page order
  /// For each item, the bytes it wrote outside pages 0 to pageCount - 1.
  std::vector<std::int64_t> elsewhere;
};

WritePlaces writePlaces(const std::vector<ItemRows>& items, std::int64_t pageCount);

}  // namespace greltix::authoring
