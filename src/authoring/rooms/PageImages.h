// SPDX-License-Identifier: MIT
#pragma once
/// The texture pages a scene draws from, as export writes a page: an 8-bit
/// indexed PNG whose pixels are the page's bytes, in the palette's 8-bit
/// colours, with palette index 0 transparent where the page holds a
/// see-through object texture or a sprite (the game leaves it undrawn
/// there; an opaque surface takes no notice of it).

#include <cstdint>
#include <vector>

#include "level/Tr1Level.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct PageImage {
  std::int64_t page = 0;
  ByteString png;
};

/// The pages' bytes are taken from `pages`, a level of the layout of `level`
/// (the level itself, or a copy a run has written on).
std::vector<PageImage> pageImages(const Tr1Level& level, ByteView pages, const Tr1Palette& palette,
                                  const std::vector<std::int64_t>& numbers);

}  // namespace greltix::authoring
