// SPDX-License-Identifier: MIT
#include "authoring/tasks/ExportTask.h"

#include <algorithm>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/pictures/AtlasPicture.h"
#include "authoring/pictures/PictureComposition.h"
#include "level/Tr1Level.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Without a stream, "-" is a file like any other.
ToolFiles filesFor(WholeFiles& host, std::ostream* standardOutput) {
  if (standardOutput != nullptr) return ToolFiles(host, *standardOutput);
  return ToolFiles(host);
}

}  // namespace

// Both PNGs are encoded in memory before the first write, so a level without a known palette, a
// refused option or an encoding problem in either picture is thrown while no output has been
// written yet.
ExportResult exportPage(const ExportRequest& request, WholeFiles& host, const Warnings& warnings,
                        std::ostream* standardOutput) {
  ToolFiles files = filesFor(host, standardOutput);
  const ToolFile& levelFile = files.readLevel(request.level);
  const ToolFile& imageFile = files.claimOutput(request.image, FileRole::Image);
  // Null means that no outline was asked for; the later steps test this pointer instead of the
  // request.
  const ToolFile* outlineFile = request.outline ? &files.claimOutput(*request.outline, FileRole::Image) : nullptr;
  // Two PNGs sent to one stream would run together into something no reader could split, so at
  // most one output may be "-".
  if (outlineFile != nullptr && outlineFile->standardOutput && imageFile.standardOutput) {
    throw UsageError("only one of FILE.png and --textures can be - (standard output)");
  }
  if (outlineFile != nullptr && request.objectTexture) {
    throw UsageError("--textures outlines a whole page, not an object texture's rectangle");
  }
  const std::string& levelPath = levelFile.shown;
  const LevelPages pages(levelPath, levelFile.bytes);
  // An object texture brings its own page, so request.page counts only for a whole page. From here
  // on area.page is the page to use, whichever way it was chosen.
  const Rectangle area = request.objectTexture
                             ? objectTextureRectangle(levelFile, *request.objectTexture)
                             : Rectangle{request.page, 0, 0, levelformat::kRowBytes, levelformat::kPageRows};
  IndexedImage image;
  image.width = static_cast<int>(area.width);
  image.height = static_cast<int>(area.height);
  image.pixels = request.objectTexture ? pages.rectangle(area) : pages.page(area.page);
  const Tr1Level read = readTr1Level(levelFile.bytes, Tr1Hint{levelPath});
  // A file that is no Tomb Raider 1 level can still be exported as plain pixels; only the outline
  // needs the textures and so stops here.
  if (outlineFile != nullptr && !read.tr1) {
    throw ToolError(levelPath + ": " + read.reason + ", so its textures are not known and --textures has none to draw");
  }
  const TextureAtlas atlas(read.texturing);
  const Tr1PageArea wholePage{area.page, 0, 0, levelformat::kRowBytes, levelformat::kPageRows};
  // The holes are looked for in the exported area alone: index 0 becomes transparent for what lies
  // in this image, not for a see-through texture elsewhere on the page.
  const TextureAtlas::Holes holes =
      atlas.holesIn({area.page, static_cast<int>(area.x), static_cast<int>(area.y), image.width, image.height});
  image.zeroTransparent = !holes.by.empty();
  const ExportPalette palette = levelPalette(levelFile, request.palettePosition, warnings);
  image.palette = palette.colours;
  const EncodedPng encoded = encodePng(image);
  if (!encoded.problem.empty()) throw ToolError(imageFile.shown + ": " + encoded.problem);
  std::optional<EncodedPng> outline;
  std::optional<AtlasLayout> layout;
  if (outlineFile != nullptr) {
    // The picture takes image.pixels as the whole page, which holds because an outline together
    // with an object texture was refused above. The layout outlives this block since its size and
    // key counts go into the result.
    layout = atlasLayout(atlas, area.page);
    outline = encodePng(atlasPicture(image.pixels, palette.colours, *layout));
    if (!outline->problem.empty()) throw ToolError(outlineFile->shown + ": " + outline->problem);
  }
  files.write(imageFile, encoded.bytes);
  if (outline) files.write(*outlineFile, outline->bytes);

  ExportResult result;
  result.level = levelPath;
  result.image = imageFile.shown;
  result.page = area.page;
  result.objectTexture = request.objectTexture;
  result.x = area.x;
  result.y = area.y;
  result.width = image.width;
  result.height = image.height;
  result.palette = palette.summary;
  result.palettePosition = palette.position;
  result.transparentBy = holes.by;
  if (outline) {
    // Whatever touches the page and is not an object texture counts as a sprite: 12 touching
    // textures with 9 objects among them give 3 sprites.
    const auto on = atlas.touching(wholePage);
    const auto objects =
        std::count_if(on.begin(), on.end(), [](const TouchedTexture& t) { return t.kind == TextureKind::Object; });
    result.outline = ExportedOutline{outlineFile->shown,
                                     objects,
                                     static_cast<std::int64_t>(on.size()) - objects,
                                     layout->width,
                                     layout->height,
                                     static_cast<std::int64_t>(layout->key.size()),
                                     static_cast<std::int64_t>(layout->texturesInKey())};
  }
  result.toStandardOutput = imageFile.standardOutput || (outlineFile != nullptr && outlineFile->standardOutput);
  // Copied last, so that warnings and notes added on the way, as while choosing the palette, are
  // in the result.
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
