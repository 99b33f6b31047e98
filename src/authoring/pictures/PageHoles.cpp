// SPDX-License-Identifier: MIT
#include "authoring/pictures/PageHoles.h"

#include <algorithm>
#include <utility>

#include "patch/LevelFormat.h"

namespace greltix::authoring {

PageHoles::PageHoles(std::optional<TextureAtlas> atlas, std::int64_t pageCount)
    : atlas_(std::move(atlas)), pageCount_(pageCount) {}

// Asks the atlas at most once for a page and keeps the answer, an empty one too: a page number out
// of range or a missing atlas also leaves an empty entry. The returned reference stays valid when
// other pages are added, since a std::map does not move its elements.
const std::vector<bool>& PageHoles::page(std::int64_t page) {
  const auto [at, fresh] = pages_.try_emplace(page);
  if (fresh && atlas_ && page >= 0 && page < pageCount_) {
    TextureAtlas::Holes holes = atlas_->holesIn({page, 0, 0, levelformat::kRowBytes, levelformat::kPageRows});
    if (holes.any()) at->second = std::move(holes.pixels);
  }
  return at->second;
}

std::vector<bool> PageHoles::row(std::int64_t position, std::int64_t length) {
  std::vector<bool> flags;
  if (!atlas_ || length <= 0) return flags;
  for (std::int64_t k = 0; k < length; ++k) {
    const std::int64_t at = position + k;
    // Positions before the first row lie on no page, so they have no place to look up.
    if (at < levelformat::kFirstRowPosition) continue;
    const levelformat::PagePlace place = levelformat::pagePlace(at);
    const std::vector<bool>& holes = page(place.page);
    if (holes.empty() || !holes[static_cast<std::size_t>(place.y * levelformat::kRowBytes + place.x)]) continue;
    // Sized at the first hole found, so a row without one returns empty; later calls change
    // nothing.
    flags.resize(static_cast<std::size_t>(length), false);
    flags[static_cast<std::size_t>(k)] = true;
  }
  return flags;
}

}  // namespace greltix::authoring
