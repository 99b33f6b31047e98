// SPDX-License-Identifier: MIT
#pragma once
/// Where on the texture pages the game leaves palette index 0 undrawn (in
/// see-through object textures and in every sprite, TextureAtlas.h), as the
/// pictures draw it: for a whole page, or for a row written at a position,
/// whether each byte lies in such a place. Nowhere for a level whose
/// textures are not known, and nowhere outside the texture pages.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "authoring/levels/TextureAtlas.h"

namespace greltix::authoring {

class PageHoles {
 public:
  /// No atlas: the textures are not known.
  explicit PageHoles(std::optional<TextureAtlas> atlas, std::int64_t pageCount);

  /// kPageBytes flags, row by row; empty when the page has no hole.
  const std::vector<bool>& page(std::int64_t page);
  /// One flag for each of `length` bytes from a 1-based position, each on the page and row its own position names;
  /// empty when none of them lies in a hole.
  std::vector<bool> row(std::int64_t position, std::int64_t length);

 private:
  std::optional<TextureAtlas> atlas_;
  std::int64_t pageCount_ = 0;
  std::map<std::int64_t, std::vector<bool>> pages_;
};

}  // namespace greltix::authoring
