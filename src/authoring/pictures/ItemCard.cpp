// SPDX-License-Identifier: MIT
#include "authoring/pictures/ItemCard.h"

#include <algorithm>

#include "authoring/pictures/RunOutcome.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Builds the card the pictures page shows for one item of a run: its badge, what it touches, and
// its colour entries or enlarged block. A colour item gets a list of palette entries, any other
// item gets pictures. No pixel is drawn here: each picture is recorded twice under one name, on
// the card with its size and caption, and as an order holding the rows, palette and scale to draw
// it from. Finally the bytes that no page picture shows are counted for a note.
std::string itemStem(std::size_t item) {
  std::string number = std::to_string(item + 1);
  // Numbers start at 1 and have at least two digits: item 0 is "item-01", item 9 "item-10" and
  // item 99 "item-100".
  if (number.size() < 2) number.insert(0, 1, '0');
  return "item-" + number;
}

std::string facesText(std::int64_t room, std::int64_t mesh) {
  std::vector<std::string> parts;
  if (room > 0) parts.push_back(std::to_string(room) + (room == 1 ? " room face" : " room faces"));
  if (mesh > 0) parts.push_back(std::to_string(mesh) + (mesh == 1 ? " mesh face" : " mesh faces"));
  return parts.empty() ? "no face names it" : listText(parts);
}

std::string coverText(const TouchedTexture& texture) {
  // A texture covered in part reads like "8 x 4 of its 16 x 16", the overlap first and the full
  // size after it.
  if (texture.whole()) return "whole";
  return std::to_string(texture.overlap.width) + " x " + std::to_string(texture.overlap.height) + " of its " +
         std::to_string(texture.texture.width) + " x " + std::to_string(texture.texture.height);
}

ByteString joined(const std::vector<ByteString>& rows) {
  ByteString all;
  for (const ByteString& row : rows) all += row;
  return all;
}

// The colour item's entries, or why there are none.
void colourEntries(const CardInput& input, PicturesPageContent::Card& card) {
  const PaletteChange& palette = *input.palette;
  // Entries can be worked out only from where the palette starts, so without a position the list
  // stays empty and the text below gives the reason.
  if (palette.position) card.entries = changedEntries(input.rows->rows, input.level, *palette.position);
  if (!input.rows->rows.empty() && card.entries.empty()) {
    card.entriesText = palette.position ? "it changes no entry of the palette"
                                        : "the palette is not known, so no entry is shown: " + palette.note;
  } else if (!card.entries.empty()) {
    card.entriesText =
        "the entries as the level holds them before the item and as it writes them: 6-bit "
        "values red green blue, and the colour a picture shows";
  }
}

// The block before and after, enlarged, when every byte of its rows is known.
void blockPictures(const CardInput& input, ItemCard& item) {
  const std::vector<WrittenRow>& rows = input.rows->rows;
  // One row with unknown bytes is enough to leave out all the pictures, as a block with gaps could
  // not be compared before and after.
  if (rows.empty() || !std::all_of(rows.begin(), rows.end(), [](const WrittenRow& row) { return row.whole(); })) {
    return;
  }
  const PaletteChange& palette = *input.palette;
  // Before and after both use the palette from before the run, so any difference between the two
  // pictures comes from the texels this item writes.
  BlockRows before{{}, palette.before, {}};
  int width = 0;
  for (const WrittenRow& row : rows) {
    before.rows.push_back(row.before);
    before.holes.push_back(input.holes->row(row.position, row.length));
    width = std::max(width, static_cast<int>(row.length));
  }
  // The copy keeps the palette and the flags for undrawn texels, which depend on where the rows
  // lie; only the bytes are replaced.
  BlockRows after = before;
  for (std::size_t r = 0; r < rows.size(); ++r) after.rows[r] = rows[r].after;
  const int scale = blockScale(width, static_cast<int>(rows.size()));
  const std::string stem = itemStem(input.index);
  // The block is taken by value, so each order owns its rows and palette and later changes to the
  // caller's block do not reach it.
  const auto picture = [&](const std::string& kind, BlockRows block, const std::string& caption) {
    std::size_t widest = 0;
    for (const ByteString& row : block.rows) widest = std::max(widest, row.size());
    const auto pixels = static_cast<int>(widest) * scale;
    item.card.pictures.push_back({stem + "-" + kind, pixels, static_cast<int>(block.rows.size()) * scale, caption});
    item.pictures.push_back({stem + "-" + kind, BlockPictureOrder{std::move(block), scale}});
  };
  picture("before", before, "before");
  const ByteString written = joined(after.rows);
  picture("after", after, "after");
  // The third picture is added only when other palette changes of the run affect entries that the
  // written texels use; otherwise it would look the same as the second.
  const std::vector<std::string> recolouring = itemsRecolouring(written, *input.recolouring);
  if (!recolouring.empty()) {
    // The "after" order already holds its own copy, so this new palette shows in the third picture
    // alone.
    after.palette = palette.after;
    picture("after-palette", std::move(after),
            "after, in the palette the run leaves: " + listText(recolouring) + " change" +
                (recolouring.size() == 1 ? "s" : "") + " entries it uses");
  }
  item.card.picturesText = std::to_string(width) + " x " + std::to_string(rows.size()) + " texels, each drawn as " +
                           std::to_string(scale) + " x " + std::to_string(scale) + " pixels, in the level's palette" +
                           (palette.position ? "" : " (grey levels: " + palette.note + ")");
  // A row without undrawn texels may have an empty list, so the checkerboard is explained only
  // when some row has flags.
  if (std::any_of(before.holes.begin(), before.holes.end(),
                  [](const std::vector<bool>& row) { return !row.empty(); })) {
    item.card.picturesText +=
        "; where the game leaves index 0 undrawn (a see-through texture or a sprite), index 0 is a checkerboard";
  }
}

// Bytes it writes that no picture shows: outside the texture pages and the palette drawn.
std::int64_t unseenBytes(const CardInput& input, bool& inPalette) {
  // Starts from the bytes outside the texture pages and takes off those the palette picture shows.
  std::int64_t unseen = input.elsewhere;
  if (!input.paletteDrawn) return unseen;
  // A drawn palette must have a known position; it is read here without another check.
  const std::int64_t palette = *input.palette->position;
  for (const WrittenRow& row : input.rows->rows) {
    const std::int64_t first = std::max(row.position, palette);
    const std::int64_t end = std::min(row.position + row.length, palette + tr1format::kPaletteBytes);
    // A row from 100 to 110 and a palette that starts at 104 and runs past 110 share 110 - 104 = 6
    // bytes. A row clear of the palette gives a negative difference, which counts as 0.
    unseen -= std::max<std::int64_t>(end - first, 0);
    // The flag is only ever set, never cleared, so one row reaching the palette is enough.
    inPalette |= end > first;
  }
  return unseen;
}

}  // namespace

std::vector<std::string> touchedLines(const TextureLanding& landing) {
  // Colour items and landings that are not named have no textures to go through here, so they take
  // the general wording.
  if (!landing.named || landing.colour) return textureLandingLines(landing);
  std::vector<std::string> lines;
  for (const BlockOnPage& page : landing.pages) {
    // The page is named only when the item lies on several; with one page it would add nothing.
    const std::string where = landing.pages.size() > 1 ? " on page " + std::to_string(page.area.page) : "";
    for (const TouchedObjectTexture& touched : page.objectTextures) {
      std::string line = textureName(touched.texture) + where + ": " + coverText(touched.texture) + ", " +
                         facesText(touched.roomFaces, touched.meshFaces);
      if (touched.seeThrough) line += "; see-through";
      if (touched.animated) line += "; animated";
      lines.push_back(line);
    }
    for (const TouchedTexture& sprite : page.spriteTextures) {
      lines.push_back(textureName(sprite) + where + ": " + coverText(sprite));
    }
    // When nothing uses the page's pixels, this line replaces the count of untextured ones, which
    // would only say the same again.
    if (page.objectTextures.empty() && page.spriteTextures.empty()) {
      lines.push_back("no texture" + where + ": no face and no sprite uses these pixels");
    } else if (page.untextured > 0) {
      lines.push_back(std::to_string(page.untextured) + " of its " + std::to_string(page.pixels) + " pixels" + where +
                      " lie in no texture");
    }
  }
  return lines;
}

ItemCard itemCard(const CardInput& input) {
  ItemCard item;
  PicturesPageContent::Card& card = item.card;
  card.name = input.rows->name;
  card.kind = input.rows->colour ? "colour" : "texture";
  card.text = input.text;
  card.warnings = input.warnings;
  // Without a report the card has no badge and no touched lines. With one, the run's end must be
  // given too, because the badge is made from both.
  if (input.reported != nullptr) {
    const Badge badge = itemBadge(*input.reported, *input.end);
    card.badge = badge.text;
    card.tone = badge.tone;
    card.touches = touchedLines(input.reported->landing.textures);
  }
  card.pages = input.pages;
  if (input.rows->colour) {
    colourEntries(input, card);
  } else {
    blockPictures(input, item);
  }
  // The call also sets the card's palette flag, so it must run even when no note comes of it.
  if (const std::int64_t unseen = unseenBytes(input, card.inPalette); unseen > 0) {
    card.note = std::to_string(unseen) + " bytes it writes lie outside the texture pages" +
                (input.paletteDrawn ? " and the palette" : "") + ": no page picture shows them";
  }
  return item;
}

}  // namespace greltix::authoring
