// SPDX-License-Identifier: MIT
#include "authoring/reports/DeriveReport.h"

#include <cstdio>

#include "authoring/commandline/JsonName.h"
#include "authoring/commandline/JsonWriter.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetJson.h"
#include "authoring/commandline/SetOptions.h"
#include "level/Tr1Format.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

// Reports how a changed level was expressed as a set's library entries: what differed, which block
// or colour run each item took, and what running greltix once and a second time gives. deriveText
// and deriveJson read the same DeriveResult and share the small helpers before them, which turn
// positions into pages, pixels and colour numbers. Colour numbers need the palette's position and
// page places the number of texture pages, both taken from the result. The constant here is the
// size of one palette colour, by which byte distances are divided.
constexpr std::int64_t kColourBytes = tr1format::kPaletteBytes / tr1format::kPaletteColours;

std::string shapeOf(const PageBlock& block) {
  return std::to_string(block.width) + " x " + std::to_string(block.height);
}

std::string blockText(const PageBlock& block) {
  return pagePlaceText(block.position()) + ", " + shapeOf(block) + " (position " + std::to_string(block.position()) +
         ")";
}

// The division rounds down, so a run that starts inside a colour counts from that colour. With 3
// bytes a colour, a run 4 bytes past palettePosition starts at colour 4 / 3 = 1.
std::int64_t firstColour(const ByteRun& run, std::int64_t palettePosition) {
  return (run.position - palettePosition) / kColourBytes;
}
std::int64_t lastColour(const ByteRun& run, std::int64_t palettePosition) {
  // end() is one past the run, so the last byte is end() - 1. With 3 bytes a colour, a run over
  // bytes 3 to 5 of the palette ends at 5 / 3 = 1; without the subtraction it would name colour 2.
  return (run.end() - 1 - palettePosition) / kColourBytes;
}

// The last line also answers for an item with neither flag set, so callers ask only after seeing
// that the item has grown.
std::string whyText(const DerivedItem& item) {
  if (item.grownToBeFirst && item.grownToBeOnce) return "so that greltix finds it first and a second run nowhere";
  if (item.grownToBeOnce) return "so that a second run finds it nowhere";
  return "so that greltix finds it first";
}

std::int64_t firstPage(const PageBlock& block) { return block.row / levelformat::kPageRows; }
// bottom() is the row after the block. A block that fills page 0 down to its last row has a
// bottom() of kPageRows, and taking 1 off keeps it on page 0.
std::int64_t lastPage(const PageBlock& block) { return (block.bottom() - 1) / levelformat::kPageRows; }

std::string itemText(const DerivedItem& item, std::int64_t palettePosition) {
  switch (item.kind) {
    case DerivedItem::Kind::Block: {
      std::string text = "block        " + blockText(item.block);
      // The core is what had to change and the block is what is written. When they are equal
      // nothing was grown, and there is no reason to give.
      if (!(item.block == item.core)) {
        text += "; " + shapeOf(item.core) + " at " + pagePlaceText(item.core.position()) + " grown to " +
                shapeOf(item.block) + " " + whyText(item);
      }
      if (firstPage(item.block) != lastPage(item.block)) {
        text += "; it reaches from page " + std::to_string(firstPage(item.block)) + " into page " +
                std::to_string(lastPage(item.block));
      }
      return text;
    }
    case DerivedItem::Kind::Colours: {
      // Both colour numbers are inclusive, so a run within a single colour reads "5 to 5".
      std::string text = "colours      palette colours " + std::to_string(firstColour(item.run, palettePosition)) +
                         " to " + std::to_string(lastColour(item.run, palettePosition)) + " (position " +
                         std::to_string(item.run.position) + ", " + std::to_string(item.run.length) + " bytes)";
      if (!(item.run == item.coreRun)) {
        text += "; colours " + std::to_string(firstColour(item.coreRun, palettePosition)) + " to " +
                std::to_string(lastColour(item.coreRun, palettePosition)) + " grown to " +
                std::to_string(firstColour(item.run, palettePosition)) + " to " +
                std::to_string(lastColour(item.run, palettePosition)) + " " + whyText(item);
      }
      return text;
    }
    case DerivedItem::Kind::PassOver: return "passes over  no change";
  }
  return "";
}

// The end is exclusive: with 2 pages the last position accepted is kFirstRowPosition + 2 *
// kPageBytes - 1. With 0 pages no position passes.
bool onThePages(std::int64_t position, std::int64_t pages) {
  return position >= levelformat::kFirstRowPosition &&
         position < levelformat::kFirstRowPosition + levelformat::kPageBytes * pages;
}

std::string secondPlaceText(const DerivedItem& item, std::int64_t position, std::int64_t pages) {
  // Page and pixel mean something only for a texture item found on the pages. A colour item gets
  // the bare position even if its bytes turn up there.
  if (item.item.colour || !onThePages(position, pages)) return "position " + std::to_string(position);
  return pagePlaceText(position) + " (position " + std::to_string(position) + ")";
}

std::int64_t passOvers(const Derivation& derivation) {
  std::int64_t count = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const DerivedItem& item : derivation.items) count += item.kind == DerivedItem::Kind::PassOver;
  return count;
}

const char* kindName(DerivedItem::Kind kind) {
  switch (kind) {
    case DerivedItem::Kind::Block: return "block";
    case DerivedItem::Kind::Colours: return "colours";
    case DerivedItem::Kind::PassOver: return "passes over";
  }
  return "";
}

void writePlace(JsonWriter& json, std::string_view key, std::int64_t position, bool onPages) {
  json.key(key);
  json.beginObject();
  json.field("position", position);
  // pagePlace is asked only for a position on the pages; elsewhere the three keys are written as
  // null, so the object keeps its shape.
  if (onPages) {
    const levelformat::PagePlace place = levelformat::pagePlace(position);
    json.field("page", place.page);
    json.field("x", place.x);
    json.field("y", place.y);
  } else {
    json.nullField("page");
    json.nullField("x");
    json.nullField("y");
  }
  json.endObject();
}

void writeBlock(JsonWriter& json, std::string_view key, const PageBlock& block) {
  json.key(key);
  json.beginObject();
  json.field("position", block.position());
  const levelformat::PagePlace place = levelformat::pagePlace(block.position());
  json.field("page", place.page);
  json.field("x", place.x);
  json.field("y", place.y);
  json.field("width", block.width);
  json.field("height", block.height);
  json.endObject();
}

// The position is the run's place in the file, while the colour numbers count from the palette's
// start, which is why palettePosition is needed as well.
void writeColours(JsonWriter& json, std::string_view key, const ByteRun& run, std::int64_t palettePosition) {
  json.key(key);
  json.beginObject();
  json.field("position", run.position);
  json.field("bytes", run.length);
  json.field("firstColour", firstColour(run, palettePosition));
  json.field("lastColour", lastColour(run, palettePosition));
  json.endObject();
}

}  // namespace

std::string deriveText(const DeriveResult& result) {
  const Derivation& derived = result.derivation;
  const LevelDifferences& differences = derived.differences;
  const SetInfo& set = setInfo(result.set);
  const std::string option(set.option);
  std::string text = "derive " + result.original + " to " + result.changed + ", set " + std::string(set.name) + " (" +
                     option + "): " + std::to_string(differences.changedBytes) +
                     (differences.changedBytes == 1 ? " byte differs\n" : " bytes differ\n");
  const ChangedBlocks& grouping = derived.grouping;
  // Regions are the separate changed areas and blocks are what they were grouped into. With 5
  // regions and 3 blocks the text adds ", joined into 3 blocks"; with equal numbers nothing was
  // joined and the clause is left out.
  if (differences.pageBytes > 0) {
    text += "  " + std::to_string(differences.pageBytes) + " on the texture pages, in " +
            std::to_string(grouping.regions) + (grouping.regions == 1 ? " region" : " regions");
    if (grouping.regions > grouping.blocks.size()) {
      text += ", joined into " + std::to_string(grouping.blocks.size()) +
              (grouping.blocks.size() == 1 ? " block" : " blocks") + " for the set's texture items";
    }
    text += "; the blocks hold " + std::to_string(derived.unchangedBytes()) +
            " unchanged bytes, which greltix writes as they are\n";
  }
  // The byte count is summed over the differing runs, but the number of runs printed comes from
  // result.paletteRuns, not from the size of this list.
  if (!differences.palette.empty()) {
    std::int64_t bytes = 0;
    for (const ByteRun& run : differences.palette) bytes += run.length;
    text += "  " + std::to_string(bytes) + " in the palette, in " + std::to_string(result.paletteRuns) +
            (result.paletteRuns == 1 ? " run\n" : " runs\n");
  }
  for (const DerivedItem& item : derived.items) {
    char name[40];
    std::snprintf(name, sizeof name, "  %-7s ", printable(item.item.name).c_str());
    text += name + itemText(item, result.palettePosition) + "\n";
  }
  if (!derived.unexpressed.empty()) {
    text += "not expressed by any entry:\n";
    for (const std::string& line : derived.unexpressed) text += "  " + line + "\n";
  }
  const std::int64_t passing = passOvers(derived);
  // Each item takes two entries, its .org and its .mod, and one that passes over counts as well:
  // 12 items make 24 entries.
  text += "wrote " + result.library + (result.newFile ? " (a new file)" : "") + ": " +
          std::to_string(2 * derived.items.size()) + " entries, " + std::to_string(passing) +
          (passing == 1 ? " item" : " items") + " passing over\n";
  text += "greltix " + option + " on a copy of " + result.original + " with " + result.library;
  if (derived.makesTheLevel()) {
    text += " gives " + result.changed + ", byte for byte (checked by running it)\n";
  } else {
    // A missing firstDifference is printed as 0.
    text += " does not give " + result.changed + ": " + std::to_string(derived.differingBytes) +
            (derived.differingBytes == 1 ? " byte differs" : " bytes differ") + ", the first at position " +
            std::to_string(derived.firstDifference.value_or(0)) + " (checked by running it)\n";
  }
  // again.item is an index into derived.items, so that list must keep the order it had when the
  // second writes were recorded.
  for (const SecondWrite& again : derived.secondRun) {
    const DerivedItem& item = derived.items[again.item];
    // The words about running it appear only when a second run really took place.
    text += "a second run writes " + printable(item.item.name) + " again at " +
            secondPlaceText(item, again.position, result.texturePages) +
            (derived.secondRunRan ? " (checked by running it)" : "") +
            (result.allowSecondRun ? "; --allow-second-run takes that\n" : "\n");
  }
  // Complements the loop above, which prints nothing for an empty list. When the second run took
  // place, the claim is about the level the first run made; otherwise it rests on no .org standing
  // in the changed level.
  if (derived.secondRun.empty()) {
    text +=
        "greltix " + option + " run a second time on " +
        (derived.secondRunRan ? "the level its first run made writes nothing (checked by running it)\n"
                              : result.changed + " writes nothing: no .org of " + result.library + " stands in it\n");
  }
  return text;
}

std::string deriveJson(const DeriveResult& result) {
  const Derivation& derived = result.derivation;
  const LevelDifferences& differences = derived.differences;
  JsonWriter json;
  json.beginObject();
  writeSet(json, setInfo(result.set));
  writeName(json, "original", result.original);
  writeName(json, "changed", result.changed);
  writeName(json, "library", result.library);
  json.field("newFile", result.newFile);
  json.field("changedBytes", differences.changedBytes);
  json.field("pageBytes", differences.pageBytes);
  std::int64_t paletteBytes = 0;
  for (const ByteRun& run : differences.palette) paletteBytes += run.length;
  json.field("paletteBytes", paletteBytes);
  json.field("paletteRuns", static_cast<std::int64_t>(result.paletteRuns));
  json.field("regions", static_cast<std::int64_t>(derived.grouping.regions));
  json.field("blocks", static_cast<std::int64_t>(derived.grouping.blocks.size()));
  json.field("unchangedBytes", derived.unchangedBytes());
  json.key("items");
  json.beginArray();
  for (const DerivedItem& item : derived.items) {
    json.beginObject();
    json.field("item", printable(item.item.name));
    json.field("kind", item.item.colour ? "colour" : "texture");
    json.field("org", printable(item.item.orgName()));
    json.field("mod", printable(item.item.modName()));
    json.field("derived", kindName(item.kind));
    // At most one of the two holds. An item that passes over has neither, and its block and colour
    // keys are all null.
    const bool block = item.kind == DerivedItem::Kind::Block, colours = item.kind == DerivedItem::Kind::Colours;
    if (block) {
      // "block" is what greltix writes and "changedPixels" the core it was grown from; the two are
      // equal when nothing was grown. The colour keys below pair up in the same way.
      writeBlock(json, "block", item.block);
      writeBlock(json, "changedPixels", item.core);
    } else {
      json.nullField("block");
      json.nullField("changedPixels");
    }
    if (colours) {
      writeColours(json, "colours", item.run, result.palettePosition);
      writeColours(json, "changedColours", item.coreRun, result.palettePosition);
    } else {
      json.nullField("colours");
      json.nullField("changedColours");
    }
    json.field("grownToBeFirst", item.grownToBeFirst);
    json.field("grownToBeOnce", item.grownToBeOnce);
    json.field("unchangedBytes", block ? std::optional<std::int64_t>(item.unchangedBytes) : std::nullopt);
    json.key("pages");
    if (block) {
      json.beginArray();
      // The loop includes the last page, so a block reaching from page 0 into page 1 gives 0 and
      // 1.
      for (std::int64_t page = firstPage(item.block); page <= lastPage(item.block); ++page) json.number(page);
      json.endArray();
    } else {
      json.null();
    }
    json.endObject();
  }
  json.endArray();
  json.field("unexpressed", derived.unexpressed);
  json.field("entries", static_cast<std::int64_t>(2 * derived.items.size()));
  json.field("passOvers", passOvers(derived));
  json.field("makesTheLevel", derived.makesTheLevel());
  json.field("differingBytes", derived.differingBytes);
  json.field("firstDifference", derived.firstDifference);
  json.key("secondRun");
  json.beginArray();
  for (const SecondWrite& again : derived.secondRun) {
    const DerivedItem& item = derived.items[again.item];
    json.beginObject();
    json.field("item", printable(item.item.name));
    // The same test as in secondPlaceText, so text and JSON agree on when a second write has a
    // place on a page.
    writePlace(json, "place", again.position, !item.item.colour && onThePages(again.position, result.texturePages));
    json.endObject();
  }
  json.endArray();
  json.field("secondRunRan", derived.secondRunRan);
  json.field("allowSecondRun", result.allowSecondRun);
  json.key("transparentPaint");
  json.beginArray();
  for (const PagePaint& page : result.paint) {
    json.beginObject();
    json.field("page", page.page);
    writeName(json, "image", page.image);
    json.field("pixels", page.paint.pixels);
    json.key("objectTextures");
    json.beginArray();
    // Just the indices of the touched object textures are listed, next to the page's pixel count.
    for (const TouchedTexture& texture : page.paint.textures) json.number(texture.index);
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.field("warnings", result.warnings);
  json.field("notes", result.notes);
  json.endObject();
  return json.text();
}

int exitStatus(const DeriveResult& result) {
  const Derivation& derived = result.derivation;
  // Writes by a second run count against the result unless the caller has allowed them.
  const bool once = derived.secondRun.empty() || result.allowSecondRun;
  // The conditional applies to the whole conjunction: 0 needs the exact level, nothing left
  // unexpressed and an acceptable second run, all together.
  return derived.makesTheLevel() && derived.unexpressed.empty() && once ? 0 : 1;
}

}  // namespace greltix::authoring
