// SPDX-License-Identifier: MIT
#include "authoring/rooms/PageImages.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/TextureAtlas.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

// Cuts each page in `numbers` out of the level's bytes and encodes it as a PNG, keeping that order
// and encoding a repeated number again. Pixels come from `pages`, but which pages have holes comes
// from the texturing records of `level`. The first page that is out of range or fails to encode
// throws, so the caller gets every image or none.
std::vector<PageImage> pageImages(const Tr1Level& level, ByteView pages, const Tr1Palette& palette,
                                  const std::vector<std::int64_t>& numbers) {
  const TextureAtlas atlas(level.texturing);
  std::vector<PageImage> images;
  for (const std::int64_t page : numbers) {
    IndexedImage image;
    image.width = tr1format::kPageWidth;
    image.height = tr1format::kPageHeight;
    const std::int64_t start = tr1format::kPagesOffset + page * tr1format::kPageBytes;
    // Checked before the cast to an unsigned offset below; a page must fit whole, so a partial
    // last page is refused too.
    if (page < 0 || start + tr1format::kPageBytes > static_cast<std::int64_t>(pages.size())) {
      throw ToolError("texture page " + std::to_string(page) + " lies beyond the end of the level");
    }
    image.pixels = ByteString(pages.substr(static_cast<std::size_t>(start), tr1format::kPageBytes));
    image.palette = eightBitPalette(palette);
    // The rectangle spans the whole page, so a single hole anywhere makes index 0 transparent
    // throughout the image.
    image.zeroTransparent = !atlas.holesIn({page, 0, 0, image.width, image.height}).by.empty();
    EncodedPng encoded = encodePng(image);
    if (!encoded.problem.empty()) throw ToolError("texture page " + std::to_string(page) + ": " + encoded.problem);
    images.push_back({page, std::move(encoded.bytes)});
  }
  return images;
}

}  // namespace greltix::authoring
