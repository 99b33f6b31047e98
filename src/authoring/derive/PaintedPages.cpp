// SPDX-License-Identifier: MIT
#include "authoring/derive/PaintedPages.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/HoleMapping.h"
#include "authoring/images/OffPaletteCount.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/levels/TransparentPaint.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Checks painted page images against a level and gives back a copy of that level with the pages'
// bytes replaced. paintPages asks pageBytes for the index bytes of a page and a flag per pixel for
// transparency, drops the flags where the original byte was index 0 already, and lets
// transparentPaint find what remains on the level's textures. The original bytes stay the
// reference throughout, while the changes gather in a local copy, so an image that is refused
// throws before a level is returned.
constexpr int kSide = levelformat::kRowBytes;

struct PageRead {
  ByteString bytes;
  std::vector<bool> transparent;  ///< the pixels that are index 0 for being transparent
};

// Two ways lead to the bytes. An image that still has the exported palette hands over its own
// indices, while another is turned into colours and matched against the palette. Each step of the
// second way can end in a pixel that stops the tool with a message naming its place.
PageRead pageBytes(const ToolFile& file, std::int64_t page, ByteView originalPage, const ExportPalette& palette,
                   const TextureAtlas& atlas) {
  auto decoded = decodePng(file.bytes, kSide, kSide);
  if (const auto* problem = std::get_if<std::string>(&decoded)) throw ToolError(file.shown + ": " + *problem);
  DecodedImage& image = std::get<DecodedImage>(decoded);
  if (image.width != kSide || image.height != kSide) {
    throw ToolError(file.shown + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                    ": a texture page is " + std::to_string(kSide) + " x " + std::to_string(kSide));
  }
  if (keepsExportedIndices(image, palette.colours)) {
    std::vector<bool> transparent(image.indices.size(), false);
    if (!image.paletteAlpha.empty() && image.paletteAlpha.front() == 0) {
      // In an image that kept its indices, transparency belongs to palette entry 0, so the flag
      // follows from the index alone. The flags are filled before the indices are moved into the
      // result.
      for (std::size_t i = 0; i < transparent.size(); ++i) transparent[i] = image.indices[i] == '\0';
    }
    return {std::move(image.indices), std::move(transparent)};
  }
  const auto colours = coloursWithHoles(image);
  if (const auto* seeThrough = std::get_if<SeeThroughPixel>(&colours)) {
    throw ToolError(file.shown + ": " + std::to_string(seeThrough->count) +
                    (seeThrough->count == 1 ? " pixel is" : " pixels are") + " partly transparent, the first at x " +
                    std::to_string(seeThrough->x) + ", y " + std::to_string(seeThrough->y) + " (alpha " +
                    std::to_string(seeThrough->alpha) +
                    "); a byte of a page is a colour or, as index 0, a hole: make such a pixel opaque, or wholly "
                    "transparent (alpha 0) for index 0");
  }
  const ImageColours& pixels = std::get<ImageColours>(colours);
  // The holes are asked for the whole page: their pixels steer the matching, and what makes them
  // is named in the message if a colour fails there.
  const TextureAtlas::Holes holes = atlas.holesIn({page, 0, 0, kSide, kSide});
  const auto matched = matchAroundHoles(pixels, kSide, palette.colours, originalPage, false, holes.pixels);
  if (const auto* hole = std::get_if<HoleColourPixel>(&matched)) {
    throw ToolError(file.shown + ": the pixel at x " + std::to_string(hole->x) + ", y " + std::to_string(hole->y) +
                    " has the colour " + hexColour(hole->colour) + ", which " + palette.name +
                    " holds at index 0 alone, and lies where index 0 is a hole in the game (" +
                    seeThroughText(holes.by) +
                    "): paint another colour, or make the pixel wholly transparent for a "
                    "hole");
  }
  if (const auto* off = std::get_if<OffPalettePixel>(&matched)) {
    // The match reports one pixel, so the image is gone through again for the totals, and this is
    // done just when it is refused.
    const OffPaletteCount count = countOffPalette(pixels, palette.colours);
    throw ToolError(file.shown + ": " + std::to_string(count.pixels) + (count.pixels == 1 ? " pixel (" : " pixels (") +
                    std::to_string(count.colours) + (count.colours == 1 ? " colour)" : " colours)") +
                    (count.pixels == 1 ? " is" : " are") + " not in " + palette.name + ", the first at x " +
                    std::to_string(off->x) + ", y " + std::to_string(off->y) + " (" + hexColour(off->colour) +
                    "); paint with its colours");
  }
  return {std::get<PaletteMatch>(matched).indices, pixels.transparent};
}

}  // namespace

PaintedLevel paintPages(const ToolFile& original, const Tr1Texturing& texturing, const std::vector<PaintedPage>& pages,
                        const ExportPalette& palette) {
  PaintedLevel painted{original.bytes, {}};
  const LevelPages read(original.shown, original.bytes);
  const TextureAtlas atlas(texturing);
  for (const PaintedPage& page : pages) {
    // Read from the original, not from the copy being painted. If a page is given twice, both
    // images are compared with the original and the later one's bytes stay.
    const ByteString before = read.page(page.page);
    PageRead bytes = pageBytes(*page.image, page.page, before, palette, atlas);
    // Only pixels painted transparent change what the game draws: those that were index 0 stay as they were.
    for (std::size_t i = 0; i < bytes.transparent.size() && i < before.size(); ++i) {
      bytes.transparent[i] = bytes.transparent[i] && before[i] != '\0';
    }
    const TransparentPaint paint =
        transparentPaint(atlas, {Tr1PageArea{page.page, 0, 0, kSide, kSide}}, kSide, bytes.transparent);
    if (paint.any()) painted.paint.push_back({page.page, page.image->shown, paint});
    const auto at = static_cast<std::size_t>(levelformat::pixelPosition({page.page, 0, 0}) - 1);
    // A page takes the place of as many bytes, 256 x 256 = 65536, so the level keeps its length
    // and the positions of the other pages still hold.
    painted.level.replace(at, bytes.bytes.size(), bytes.bytes);
  }
  return painted;
}

}  // namespace greltix::authoring
