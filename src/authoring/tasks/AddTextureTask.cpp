// SPDX-License-Identifier: MIT
#include "authoring/tasks/AddTextureTask.h"

#include <utility>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/Objections.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/FirstMatch.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/TextureEntryBlock.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/images/HoleMapping.h"
#include "authoring/images/OffPaletteCount.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/BlockPlace.h"
#include "authoring/levels/ExportPalette.h"
#include "authoring/levels/SourceLevel.h"
#include "authoring/levels/TransparentPaint.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"
#include "patch/LevelFormat.h"
#include "patch/TexturePatch.h"

namespace greltix::authoring {

namespace {

// Makes a texture entry from a rectangle of a level or from a PNG image and adds it to a library.
// fromLevel and fromImage both end in a Block of palette indices, and addTexture puts either
// through the same checks before it encodes the entry. A level's bytes are indices already; an
// image keeps its own where they fit the target palette, and otherwise matchedRows finds an index
// for each pixel by its colour. ToolErrors end the work at once, while objections are gathered and
// weighed at the end, where a dry run stops short of writing. The Block may point into the files
// read, so the ToolFiles must outlive it.
constexpr int kLargestImageHeight = 4096;
// The places of a block cut from a level that are said, one for each run of greltix that may write one.
constexpr std::size_t kPlacesListed = 10;

std::optional<TextureHeader> headerOf(LibraryView& library, ByteView name, EntryFacts& found) {
  // Filled for the caller as well, whose message tells the entry's position from it.
  found = findNamedEntry(library, file::kOrgLibrary, name);
  if (!found.present()) return std::nullopt;
  return entryformat::decodeTextureHeader(found.data(library.bytes()));
}

// The .org and .mod entries of an item must have one shape, or the patch skips it.
void checkPartners(const ToolFile& library, ByteView name, int width, int height, const Warnings& warnings,
                   Objections& objections) {
  LibraryView view(library.bytes);
  const std::string shape = std::to_string(width) + " x " + std::to_string(height);
  if (endsWithFolded(name, ".MOD")) {
    const ByteString orgName = textureOrgName(name.substr(0, name.size() - 4));
    EntryFacts org;
    if (const auto header = headerOf(view, orgName, org)) {
      if (header->width() != width || header->rows() != height) {
        // Thrown, not raised as an objection, so force cannot pass it: the .org is already there
        // and the item would be skipped as it stands.
        throw ToolError(quoted(name) + " would be " + shape + ", but " + quoted(orgName) + " at " +
                        std::to_string(*org.tagPosition) + " in " + library.shown + " is " + shapeText(*header) +
                        ": greltix would skip the item (headers differ)");
      }
    } else {
      warnings.warning(quoted(orgName) + " is not in " + library.shown + " (yet): its block must be " + shape + " too");
    }
  }
  if (endsWithFolded(name, ".ORG")) {
    const ByteString tag = entryformat::lookupTag(name);
    // The way leads only from an item to its .org name, so finding the .mod entries that belong to
    // a new .org means walking the whole library and deriving that name for each. Several may
    // belong to the same .org, and each that differs in shape is an objection of its own.
    for (const ListedEntry& entry : listLibrary(library.bytes).entries) {
      if (!endsWithFolded(entry.name, ".MOD")) continue;
      const ByteView item = ByteView(entry.name).substr(0, entry.name.size() - 4);
      // Lookup tags are compared instead of the names as spelled, so that entries pair up here as
      // they do when looked up. An entry with no readable texture header has no shape to compare
      // and is passed over.
      if (entryformat::lookupTag(textureOrgName(item)) != tag || !entry.header) continue;
      if (entry.header->width() != width || entry.header->rows() != height) {
        objections.raise(quoted(entry.name) + " at " + std::to_string(entry.position) + " is " +
                         shapeText(*entry.header) + ", not " + shape + ": greltix would skip its item");
      }
    }
  }
}

// What both sources hand to addTexture. takenFrom, area and level are set for a block cut from a
// level; matching, paletteLevel and transparentPaint belong to an image; landing may be set for
// either.
struct Block {
  int width = 0, height = 0;
  ByteString rows;
  std::string source;
  std::optional<std::int64_t> takenFrom;  ///< the position of its first byte in the level
  std::optional<Rectangle> area;          ///< where it was taken from the level
  // Not owned, and null for an image even when a level gave its palette.
  const ToolFile* level = nullptr;
  std::string matching;               ///< how an image's colours became its bytes, when they were matched
  std::optional<ModLanding> landing;  ///< where a .mod block lands in the level, when that is known
  std::optional<std::string> paletteLevel;
  TransparentPaint transparentPaint;  ///< an image's transparent pixels where the block lands in opaque textures
};

Block fromLevel(const AddTextureRequest& request, ToolFiles& files, const ToolFile& library, const Warnings& warnings) {
  Block block;
  block.level = &readSourceLevel(files, *request.from, request.force, warnings);
  const auto& texture = request.objectTexture;
  // One of the two must be set: without an object texture the area is used untested.
  const Rectangle area = texture ? objectTextureRectangle(*block.level, *texture) : *request.area;
  block.rows = LevelPages(block.level->shown, block.level->bytes).rectangle(area);
  block.width = static_cast<int>(area.width);
  block.height = static_cast<int>(area.height);
  // The same numbering as the search's results, which warnAboutOtherPlaces relies on to recognise
  // the block's own place.
  block.takenFrom = levelformat::pixelPosition({area.page, area.x, area.y});
  block.source = block.level->shown + (texture ? " object texture " + std::to_string(*texture) + ", " : " ") + "page " +
                 std::to_string(area.page) + " x " + std::to_string(area.x) + " y " + std::to_string(area.y);
  block.landing = modLanding(library, request.name, *block.level);
  block.area = area;
  return block;
}

// ", nor are 17 other pixels (5 colours in all)" after the first pixel a refusal names.
std::string offPaletteText(const OffPaletteCount& count) {
  if (count.pixels <= 1) return "";
  // The refusal has already named one pixel, so 18 counted leave 17 others. The colours are told
  // in all, with that pixel's among them.
  const std::size_t others = count.pixels - 1;
  return std::string(others == 1 ? ", nor is 1 other pixel" : ", nor are " + std::to_string(others) + " other pixels") +
         " (" + std::to_string(count.colours) + (count.colours == 1 ? " colour" : " colours") + " in all)";
}

struct MatchedRows {
  ByteString rows;
  std::string report;  ///< how the colours became the bytes
  TransparentPaint transparentPaint;
};

// The block's bytes where an image's palette is not the target palette: every pixel by its colour.
MatchedRows matchedRows(const ToolFile& file, const DecodedImage& image, const ExportPalette& palette, ByteView like,
                        const AddTextureRequest& request, const ModLanding* landing) {
  // Transparency is settled before colour: a wholly transparent pixel becomes index 0 and an
  // opaque one is matched, but a partly transparent one is neither and ends the work here.
  const auto colours = coloursWithHoles(image);
  if (const auto* seeThrough = std::get_if<SeeThroughPixel>(&colours)) {
    std::string problem = "the pixel at x " + std::to_string(seeThrough->x) + ", y " + std::to_string(seeThrough->y) +
                          " is partly transparent (alpha " + std::to_string(seeThrough->alpha) + ")";
    // The count includes the pixel already named: 2 means 1 other, and 5 means 4 others.
    if (seeThrough->count == 2) problem += ", and so is 1 other pixel";
    if (seeThrough->count > 2) problem += ", and so are " + std::to_string(seeThrough->count - 1) + " other pixels";
    throw ToolError(file.shown + ": " + problem +
                    "; a byte of a texture block is a colour or, as index 0, a hole: make such a pixel opaque, or "
                    "wholly transparent (alpha 0) for index 0");
  }
  const ImageColours& pixels = std::get<ImageColours>(colours);
  const bool nearest = request.nearest;
  // Marks the pixels that land where index 0 is drawn as a hole, so that an opaque pixel there
  // does not vanish. Without a known landing it is empty and index 0 is open to every pixel.
  const std::vector<bool> noZero = landing ? landing->holes.pixels : std::vector<bool>();
  const auto matched = matchAroundHoles(pixels, image.width, palette.colours, like, nearest, noZero);
  // The message reads the landing, which may be null. This relies on matchAroundHoles giving such
  // a result only for a pixel marked in noZero, and marks exist only with a landing.
  if (const auto* hole = std::get_if<HoleColourPixel>(&matched)) {
    throw ToolError(file.shown + ": the pixel at x " + std::to_string(hole->x) + ", y " + std::to_string(hole->y) +
                    " has the colour " + hexColour(hole->colour) + ", which " + palette.name +
                    " holds at index 0 alone; where " + file.shown + " lands in " + landing->level + " (" +
                    pagePlaceText(landing->place.position) + "), " + seeThroughText(landing->holes.by) +
                    ", so index 0 is a hole in the game there: paint another colour, make the pixel wholly "
                    "transparent for a hole, or give --nearest to take the nearest other colour");
  }
  if (const auto* off = std::get_if<OffPalettePixel>(&matched)) {
    // The whole image is counted again for the message, so that the author learns how much there
    // is to repaint and not just the first pixel. Naming a level is suggested only if none was
    // given.
    throw ToolError(file.shown + ": the pixel at x " + std::to_string(off->x) + ", y " + std::to_string(off->y) +
                    " has the colour " + hexColour(off->colour) + ", which is not in " + palette.name +
                    offPaletteText(countOffPalette(pixels, palette.colours)) +
                    "; paint with its colours, or give --nearest to take the nearest of them" +
                    (request.level ? "" : ", or --level LEVEL for an image exported with a level's palette"));
  }
  const PaletteMatch& match = std::get<PaletteMatch>(matched);
  std::string report = "matched by colour to " + palette.summary;
  std::size_t keptOff = 0;
  // Counts the opaque pixels that were kept from index 0. Both sizes bound the loop because noZero
  // is empty when the landing is unknown; transparent pixels are left out, since they do become
  // index 0.
  for (std::size_t i = 0; i < noZero.size() && i < pixels.transparent.size(); ++i) {
    keptOff += noZero[i] && !pixels.transparent[i];
  }
  TransparentPaint paint;
  if (pixels.transparentCount > 0) {
    report += "; " + std::to_string(pixels.transparentCount) + " transparent pixel" +
              (pixels.transparentCount == 1 ? " became" : "s became") + " index 0";
    // Which textures are opaque can be asked only where the landing is known. Otherwise paint
    // stays empty, and neither the report nor addTexture mentions it.
    if (landing) paint = transparentPaint(landing->atlas, landing->place.areas, image.width, pixels.transparent);
    if (paint.any()) {
      report += ", " + std::to_string(paint.pixels) + " of them in opaque textures, which the game draws in palette " +
                "colour 0";
    }
  }
  if (keptOff > 0) {
    report += "; " + std::to_string(keptOff) + " pixel" + (keptOff == 1 ? " lies" : "s lie") +
              " where index 0 is a hole (" + seeThroughText(landing->holes.by) + ") and took no index 0";
  }
  if (nearest) {
    report +=
        "; " + std::to_string(match.moved) + " pixel" + (match.moved == 1 ? "" : "s") + " took the nearest colour";
    // With nothing moved there is no distance to tell, though the report still says that 0 pixels
    // took the nearest colour.
    if (match.moved > 0) report += ", at a squared distance of at most " + std::to_string(match.largestDistance);
  }
  // Palette indices may hold equal colours, so the choice among them is reported. If 12 pixels
  // match several indices and 9 follow the --like entry, the report says 9 took its index and the
  // other 3 took the lowest.
  if (match.shared > 0) {
    report += "; " + std::to_string(match.shared) + " pixel" + (match.shared == 1 ? " matches" : "s match") +
              " several palette indices equally well: ";
    if (request.like) {
      report +=
          std::to_string(match.likeChose) + " took the index of " + quoted(*request.like) + ", the others the lowest";
    } else {
      report +=
          std::string(match.shared == 1 ? "it" : "they") + " took the lowest (--like NAME.org takes the .org entry's)";
    }
  }
  return {match.indices, report, paint};
}

// The image named, or the one that came with the request under its name.
const ToolFile& imageFile(const AddTextureRequest& request, ToolFiles& files, ToolFile& uploaded) {
  // The result is a reference, so bytes that came with the request are put in a ToolFile the
  // caller owns. The image's name must be set on both ways, as messages and the report use it.
  if (!request.imageBytes) return files.readPlain(*request.image, FileRole::Image);
  uploaded.role = FileRole::Image;
  uploaded.shown = *request.image;
  uploaded.bytes = *request.imageBytes;
  return uploaded;
}

Block fromImage(const AddTextureRequest& request, ToolFiles& files, const ToolFile& library, const Warnings& warnings,
                ToolFile& uploaded) {
  const ToolFile& file = imageFile(request, files, uploaded);
  const ExportPalette palette = paletteOf(files, request.level, request.palettePosition, warnings);
  auto decoded = decodePng(file.bytes, kLargestTextureWidth, kLargestImageHeight);
  if (const auto* problem = std::get_if<std::string>(&decoded)) throw ToolError(file.shown + ": " + *problem);
  // Not const, because the indices may be moved out of the image further down.
  DecodedImage& image = std::get<DecodedImage>(decoded);
  const std::string shape = std::to_string(image.width) + " x " + std::to_string(image.height);
  ByteString like;
  if (const auto& likeName = request.like) {
    // A colour entry's bytes would read as a header and rows of nonsense.
    if (kindUsedBySets(*likeName) == EntryKind::Colour) {
      throw ToolError("--like: the built-in sets use " + quoted(*likeName) +
                      " as a colour entry, which has no indices for the image's pixels");
    }
    const TextureEntryBlock block = readTextureEntry(library, *likeName);
    // The entry's indices are set against the image pixel by pixel, so both sides must agree and
    // not just the number of bytes: 64 x 32 and 32 x 64 hold equally many, but in different rows.
    if (block.header.width() != image.width || block.header.rows() != image.height) {
      throw ToolError("--like: " + quoted(*likeName) + " at " + std::to_string(block.tagPosition) + " in " +
                      library.shown + " is " + shapeText(block.header) + ", but " + file.shown + " is " + shape +
                      ": its indices cannot stand for the image's pixels");
    }
    like = block.rows;
  }
  Block block;
  block.width = image.width;
  block.height = image.height;
  block.source = file.shown;
  // Only a named level tells where the block will land. With a palette from elsewhere the landing
  // stays empty, and the checks for holes are skipped.
  if (request.level) {
    const ToolFile& level = files.readLevel(*request.level);
    block.landing = modLanding(library, request.name, level);
    block.paletteLevel = level.shown;
  }
  // Keeping the indices preserves the choice among palette entries of equal colour, which matching
  // by colour cannot recover. On this way matching and transparentPaint stay empty.
  if (keepsExportedIndices(image, palette.colours)) {
    block.rows = std::move(image.indices);
  } else {
    MatchedRows matched = matchedRows(file, image, palette, like, request, block.landing ? &*block.landing : nullptr);
    block.rows = std::move(matched.rows);
    block.matching = std::move(matched.report);
    block.transparentPaint = std::move(matched.transparentPaint);
  }
  return block;
}

// "a second time", "a third time": the run of greltix on one level that writes a place.
std::string runText(std::size_t run) {
  static constexpr std::string_view kOrdinals[] = {"first", "second",  "third",  "fourth", "fifth",
                                                   "sixth", "seventh", "eighth", "ninth",  "tenth"};
  // Runs count from 1, so run 2 reads kOrdinals[1], "second". The table has as many words as
  // kPlacesListed allows places.
  if (run >= 1 && run <= std::size(kOrdinals)) {
    const std::string_view ordinal = kOrdinals[run - 1];
    // "eighth" is the one word in the table that begins with a vowel and takes "an".
    return (ordinal.front() == 'e' ? "an " : "a ") + std::string(ordinal) + " time";
  }
  return "for the " + std::to_string(run) + "th time";
}

// Every place greltix's search finds the block cut from a level: the first
// is the one it replaces, and each time it runs on the level again (the
// places before written over) it replaces the next.
void warnAboutOtherPlaces(const Block& block, const Warnings& warnings, Objections& objections) {
  // Searches the level as it is now, whereas a later run finds the places before already written
  // over; hence the condition at the end of the warning below.
  const TextureMatches matches =
      textureMatches(block.level->bytes, block.width, block.height, block.rows, kPlacesListed);
  const std::string& level = block.level->shown;
  for (std::size_t k = 0; k < matches.places.size(); ++k) {
    const std::int64_t place = matches.places[k];
    const std::string where = pagePlaceText(place) + " (position " + std::to_string(place) + ")";
    // The block's own place is passed over but still counts as a run. If it is the first, the next
    // is reached "a second time"; if it is the second, the first is an objection and the one after
    // it is reached "a third time".
    if (place == *block.takenFrom) continue;
    // An earlier match takes the replacement away from the chosen place, so it is an objection
    // that stops the write; matches further on are only warned about.
    if (k == 0) {
      objections.raise("the same block stands earlier in " + level + ", at " + where +
                       ": greltix would replace that one");
      continue;
    }
    warnings.warning("the same block stands " + std::string(place < *block.takenFrom ? "before" : "after") +
                     " yours in " + level + " too, at " + where + ": greltix replaces it there when it runs " +
                     runText(k + 1) + " on the level, if its .mod block makes no other place match first");
  }
  // The search stops early for two reasons, told apart by the length of the list. Below the limit
  // it gave up because the block uses every byte value; at the limit the list is simply full.
  if (matches.more) {
    warnings.warning(matches.places.size() < kPlacesListed
                         ? "the block holds every byte value, so no more of its places in " + level +
                               " are looked for: it may stand at more"
                         : "the same block may stand at more places in " + level + ": only the first " +
                               std::to_string(kPlacesListed) + " are said");
  }
}

}  // namespace

// Messages and the returned report come from the same steps for a real run and a dry one; the two
// part only after all the checks.
AddTextureResult addTexture(const AddTextureRequest& request, WholeFiles& host, const Warnings& warnings) {
  const ByteString& name = request.name;
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, request.library, request.force, warnings);
  // Declared here so that fromImage can refer to uploaded bytes through it for as long as it needs
  // them.
  ToolFile uploaded;
  const Block block = request.from ? fromLevel(request, files, library.input, warnings)
                                   : fromImage(request, files, library.input, warnings, uploaded);

  Objections objections(warnings);
  checkKindUsedBySets(name, EntryKind::Texture, warnings);
  // Compares the block's index 0 pixels with the place the item's .org stands at, and so runs only
  // when that place is known.
  if (block.landing) {
    for (const std::string& warning : holeWarnings(holeChangesAt(*block.landing, block.rows), printable(name))) {
      warnings.warning(warning + " (where " + block.landing->place.org + " stands in " + block.landing->level + ", " +
                       pagePlaceText(block.landing->place.position) + ")");
    }
  }
  // The landing is read without a test: matchedRows sets this paint only when there is one.
  if (block.transparentPaint.any()) {
    warnings.warning(transparentPaintWarning(block.transparentPaint, printable(name)) + " (where " +
                     block.landing->place.org + " stands in " + block.landing->level + ", " +
                     pagePlaceText(block.landing->place.position) + ")");
  }
  checkPartners(library.input, name, block.width, block.height, warnings, objections);
  // Only a .org block is searched for, and only one cut from a level has a place of its own to
  // compare the matches with.
  if (block.takenFrom && endsWithFolded(name, ".ORG")) warnAboutOtherPlaces(block, warnings, objections);

  const ByteString entry = entryformat::encodeTextureEntry(name, block.width, block.height, block.rows);
  // Done for a dry run too, since it works in memory: the position and the replacement can be told
  // without touching the file.
  const AddedEntry added = addEntry(library.input, name, entry, request.replace, warnings);
  AddTextureResult result;
  result.addition = {library.input.shown, !library.input.exists, name, added.replaced, added.position, false, {}, {}};
  result.dryRun = request.dryRun;
  result.objections = static_cast<std::int64_t>(objections.raised());
  if (request.dryRun) {
    // Tells what the objections and the force flag would have decided; written is left as it was
    // set above, and no library is written.
    result.wouldWrite = objections.allowDryRun(request.force);
  } else {
    result.addition.written = objections.allowWrite(request.force);
    if (result.addition.written) {
      files.write(library.output, added.library);
      if (request.replace) result.addition.stops = stopChanges(library.input.bytes, added.library, library.input.shown);
    }
  }
  result.width = block.width;
  result.height = block.height;
  result.dataBytes = static_cast<std::int64_t>(entry.size() - entryformat::kHeadBytes);
  result.source = block.source;
  if (request.from) {
    result.level = block.level->shown;
    result.area = block.area;
    result.objectTexture = request.objectTexture;
  } else {
    // For an image the source is just the file's name as shown, so it serves for both fields.
    result.image = block.source;
    result.paletteLevel = block.paletteLevel;
  }
  result.matching = block.matching;
  // Taken once the write is decided, so that the report holds what every check before it had to
  // say.
  result.addition.warnings = warnings.warnings();
  result.addition.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
