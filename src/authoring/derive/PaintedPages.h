// SPDX-License-Identifier: MIT
#pragma once
/// A level made from an original and texture pages painted as images: each
/// image, 256 x 256, takes the place of its page, each pixel the index of
/// its colour in the level's palette, as add-texture --image reads an image
/// (an 8-bit indexed image with exactly that palette keeps its indices;
/// any other is matched by colour). Where the palette holds a pixel's
/// colour at several indices, the index the original page has there wins,
/// so an exported page saved again in another form changes nothing. A
/// wholly transparent pixel is index 0; where index 0 is a hole in the game
/// (a see-through object texture or a sprite) an opaque pixel never takes
/// it. A pixel partly transparent, whose colour the palette does not hold,
/// or that only index 0 holds on a hole, is refused (with how many there
/// are, for colours). A pixel painted transparent where an opaque object
/// texture lies becomes index 0 too, which the game draws in palette colour
/// 0: such pixels are counted, page by page (TransparentPaint).

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/files/ToolFiles.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/TransparentPaint.h"
#include "level/Tr1Texturing.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

struct PaintedPage {
  std::int64_t page = 0;
  const ToolFile* image = nullptr;
};

/// Transparent pixels, that were no index 0 before, painted into opaque textures of a page.
struct PagePaint {
  std::int64_t page = 0;
  std::string image;  ///< as messages name it
  TransparentPaint paint;
};

struct PaintedLevel {
  ByteString level;              ///< the original with the pages replaced
  std::vector<PagePaint> paint;  ///< the pages that have such pixels, in the order given
};

/// `texturing` (where index 0 is a hole) and `palette` are the level's, as its reader found them.
PaintedLevel paintPages(const ToolFile& original, const Tr1Texturing& texturing, const std::vector<PaintedPage>& pages,
                        const ExportPalette& palette);

}  // namespace greltix::authoring
