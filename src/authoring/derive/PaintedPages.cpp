#include "authoring/derive/PaintedPages.h"

#include <algorithm>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/images/OffPaletteCount.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/levels/LevelPages.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

constexpr int kSide = levelformat::kRowBytes;

ByteString pageBytes(const ToolFile& file, ByteView originalPage, const ExportPalette& palette) {
  auto decoded = decodePng(file.bytes, kSide, kSide);
  if (const auto* problem = std::get_if<std::string>(&decoded)) throw ToolError(file.shown + ": " + *problem);
  DecodedImage& image = std::get<DecodedImage>(decoded);
  if (image.width != kSide || image.height != kSide) {
    throw ToolError(file.shown + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                    ": a texture page is " + std::to_string(kSide) + " x " + std::to_string(kSide));
  }
  const bool exported = image.indexed && image.bitDepth == 8 && image.palette == palette.colours &&
                        std::all_of(image.paletteAlpha.begin(), image.paletteAlpha.end(),
                                    [](std::uint8_t alpha) { return alpha == 0xFF; });
  if (exported) return std::move(image.indices);
  const auto colours = opaqueColours(image);
  if (const auto* seeThrough = std::get_if<SeeThroughPixel>(&colours)) {
    throw ToolError(file.shown + ": " + std::to_string(seeThrough->count) + " pixels are not opaque, the first at x " +
                    std::to_string(seeThrough->x) + ", y " + std::to_string(seeThrough->y) + " (alpha " +
                    std::to_string(seeThrough->alpha) + "); a texture page has no transparency");
  }
  const auto& pixels = std::get<std::vector<Rgb>>(colours);
  const auto matched = matchToPalette(pixels, kSide, palette.colours, originalPage, false);
  if (const auto* off = std::get_if<OffPalettePixel>(&matched)) {
    const OffPaletteCount count = countOffPalette(pixels, palette.colours);
    throw ToolError(file.shown + ": " + std::to_string(count.pixels) + (count.pixels == 1 ? " pixel (" : " pixels (") +
                    std::to_string(count.colours) + (count.colours == 1 ? " colour)" : " colours)") +
                    (count.pixels == 1 ? " is" : " are") + " not in " + palette.name + ", the first at x " +
                    std::to_string(off->x) + ", y " + std::to_string(off->y) + " (" + hexColour(off->colour) +
                    "); paint with its colours");
  }
  return std::get<PaletteMatch>(matched).indices;
}

}  // namespace

ByteString paintPages(const ToolFile& original, const std::vector<PaintedPage>& pages, const ExportPalette& palette) {
  ByteString level = original.bytes;
  const LevelPages read(original.shown, original.bytes);
  for (const PaintedPage& painted : pages) {
    const ByteString bytes = pageBytes(*painted.image, read.page(painted.page), palette);
    const auto at = static_cast<std::size_t>(levelformat::pixelPosition({painted.page, 0, 0}) - 1);
    level.replace(at, bytes.size(), bytes);
  }
  return level;
}

}  // namespace greltix::authoring
