// SPDX-License-Identifier: MIT
#pragma once
/// Everything a preview's pictures show, as one value taken from the
/// preview's report before anything is drawn: the picture page's content
/// (PicturesPage.h) and an order for each image (PictureOrder.h).
///
/// The images: for every texture page the run writes into, the page before
/// and after (2 x, in the level's palette) and the two side by side with
/// each item's written rectangle outlined and labelled, in a colour chosen
/// against the level's palette; for a page whose colours only the palette's
/// change alters, the two side by side alone, since nothing is outlined on
/// it; for every block written, the block before and after, enlarged
/// (BlockPicture.h); when a colour patch writes or the palette changes, the
/// palette before and after. A page before is drawn in the palette before
/// the run, a page after in the palette the run leaves; an enlarged block
/// in the palette before the run, and once more in the palette it leaves
/// when that changes the block's colours. Holes (where the game leaves
/// index 0 undrawn) are a checkerboard in every one of them. A level the
/// TR1 reader cannot read has no known palette and no known textures: its
/// pages are drawn in grey levels and the page says why.
///
/// The page opens with how the run ends and its problems (RunOutcome.h),
/// an item's warnings among them, and has a card for each item (ItemCard.h).

#include <string>
#include <vector>

#include "authoring/pictures/PictureOrder.h"
#include "authoring/pictures/PicturesPage.h"
#include "authoring/preview/PreviewRun.h"
#include "authoring/preview/PreviewText.h"
#include "authoring/preview/SetPreview.h"
#include "level/Tr1Level.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct ReviewPictures {
  PicturesPageContent page;
  std::vector<PictureOrder> pictures;
};

struct ReviewInput {
  std::string levelName;  ///< as messages name it
  ByteView level;         ///< the level file's bytes
  const Tr1Level* read = nullptr;
  /// The run; none when greltix's start-up ends it before its first item, and the page then says only that.
  const PreviewRun* result = nullptr;
  const SetPreview* report = nullptr;
  const PreviewText* text = nullptr;
};

ReviewPictures reviewPictures(const ReviewInput& input);

}  // namespace greltix::authoring
