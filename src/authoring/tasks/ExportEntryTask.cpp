// SPDX-License-Identifier: MIT
#include "authoring/tasks/ExportEntryTask.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/TextureEntryBlock.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/ExportPalette.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

namespace {

// Without a stream, "-" is a file like any other.
ToolFiles filesFor(WholeFiles& host, std::ostream* standardOutput) {
  // The stream is only borrowed, so the caller must keep it alive until the export is done.
  if (standardOutput != nullptr) return ToolFiles(host, *standardOutput);
  return ToolFiles(host);
}

}  // namespace

// Claims the image, reads the palette and the entry, looks for the block in the level, and writes
// only once the PNG is encoded, so a failure on the way writes no image.
ExportEntryResult exportEntry(const ExportEntryRequest& request, WholeFiles& host, const Warnings& warnings,
                              std::ostream* standardOutput) {
  // Goes by the name alone, before any file is opened.
  if (kindUsedBySets(request.name) == EntryKind::Colour) {
    throw ToolError("the built-in sets use " + quoted(request.name) + " as a colour entry, which is no image");
  }
  ToolFiles files = filesFor(host, standardOutput);
  const ToolFile& libraryFile = files.readLibrary(request.library, ToolFiles::Missing::Refused);
  const ToolFile& imageFile = files.claimOutput(request.image, FileRole::Image);
  const ExportPalette palette = paletteOf(files, request.level, request.palettePosition, warnings);
  const TextureEntryBlock block = readTextureEntry(libraryFile, request.name);
  // The entry's bytes become the pixels unchanged, as indices; the palette decides only how they
  // look.
  IndexedImage image;
  image.width = block.header.width();
  image.height = block.header.rows();
  image.pixels = block.rows;
  image.palette = palette.colours;

  ExportEntryResult result;
  if (request.level) {
    const ToolFile& level = files.readLevel(*request.level);
    result.level = level.shown;
    const Tr1Level read = readTr1Level(level.bytes, Tr1Hint{level.shown});
    // No place is looked for in a level that is not read as TR1; the image is still exported, with
    // index 0 opaque.
    const auto place =
        read.tr1 ? entryPlace(libraryFile, request.name, level.bytes, read.texturePages.value_or(0)) : std::nullopt;
    if (place) {
      // The place is recorded only when some texture there makes index 0 transparent, so
      // result.place and a filled transparentBy go together.
      result.transparentBy = holesAt(TextureAtlas(read.texturing), *place).by;
      if (!result.transparentBy.empty()) result.place = TransparentPlace{place->org, level.shown, place->position};
    }
  }
  // One switch for the whole image: a single texture in transparentBy is enough to make every
  // pixel of index 0 transparent.
  image.zeroTransparent = !result.transparentBy.empty();
  const EncodedPng encoded = encodePng(image);
  // Checked before the write, so an image that cannot be encoded leaves no output.
  if (!encoded.problem.empty()) throw ToolError(imageFile.shown + ": " + encoded.problem);
  files.write(imageFile, encoded.bytes);

  result.library = libraryFile.shown;
  result.image = imageFile.shown;
  result.name = request.name;
  result.position = block.tagPosition;
  result.header = block.header;
  result.palette = palette.summary;
  result.palettePosition = palette.position;
  // Tells the caller that the image took standard output, so the report must go elsewhere.
  result.toStandardOutput = imageFile.standardOutput;
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
