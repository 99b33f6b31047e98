// SPDX-License-Identifier: MIT
#pragma once
/// One item's card on the picture page, as a value taken from the
/// preview's report: its outcome in a word, the lines the text form prints
/// for it and, apart, the warnings it prints under it; the textures and
/// faces its block touches, a texture a line; its block before and after
/// enlarged (and once more in the palette the run leaves, when that changes
/// the colours the block uses); or, for a colour item, the palette entries
/// it changes; the pages it is outlined on, whether it writes into the
/// palette drawn, and how many of its bytes no picture shows.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/pictures/ItemRows.h"
#include "authoring/pictures/PageHoles.h"
#include "authoring/pictures/PaletteChange.h"
#include "authoring/pictures/PictureOrder.h"
#include "authoring/pictures/PicturesPage.h"
#include "authoring/preview/SetPreview.h"

namespace greltix::authoring {

struct CardInput {
  std::size_t index = 0;  ///< in the run
  const ItemRows* rows = nullptr;
  const PreviewItem* reported = nullptr;  ///< none when the report has no line for it
  const RunEnd* end = nullptr;
  std::string text;                   ///< the text form's lines for it, without its warnings
  std::vector<std::string> warnings;  ///< the text form's warnings under it
  const PaletteChange* palette = nullptr;
  const std::vector<RecolouringItem>* recolouring = nullptr;
  PageHoles* holes = nullptr;
  ByteView level;                  ///< the level before the run
  std::vector<std::size_t> pages;  ///< the pages of the picture page it is outlined on
  bool paletteDrawn = false;       ///< the palette's pictures are on the page
  std::int64_t elsewhere = 0;      ///< bytes it writes outside the texture pages
};

struct ItemCard {
  PicturesPageContent::Card card;
  std::vector<PictureOrder> pictures;  ///< its block enlarged
};

ItemCard itemCard(const CardInput& input);

/// What a block touches, a texture a line ("object texture 0: whole, 1 room face"); a colour patch's sentence as the
/// text form says it.
std::vector<std::string> touchedLines(const TextureLanding& landing);

}  // namespace greltix::authoring
