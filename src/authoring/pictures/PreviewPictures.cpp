// SPDX-License-Identifier: MIT
#include "authoring/pictures/PreviewPictures.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/levels/TextureAtlas.h"
#include "authoring/pictures/BlockPicture.h"
#include "authoring/pictures/OutlineColour.h"
#include "authoring/pictures/PicturesPage.h"
#include "authoring/pictures/RunOutcome.h"
#include "level/Tr1Format.h"
#include "level/Tr1Palette.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kIndexName = "index.html";

struct Bounds {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

std::string twoDigits(std::int64_t number) {
  std::string text = std::to_string(number);
  if (text.size() < 2) text.insert(0, 1, '0');
  return text;
}

std::string pageStem(std::int64_t page) { return "page-" + twoDigits(page); }
std::string itemStem(std::size_t item) { return "item-" + twoDigits(static_cast<std::int64_t>(item) + 1); }

// The pages a level holds: the reader's count for a TR1 level, else the
// header's when the file can hold it, else as many as lie whole in the file.
std::int64_t pageCountOf(const Tr1Level& read, const ToolFile& level) {
  if (read.tr1 && read.texturePages) return *read.texturePages;
  if (const auto announced = LevelPages(level.shown, level.bytes).announcedPages()) return *announced;
  const auto size = static_cast<std::int64_t>(level.bytes.size());
  return size > levelformat::kHeaderBytes ? (size - levelformat::kHeaderBytes) / levelformat::kPageBytes : 0;
}

// "32 to 47, 200": the entries, as runs.
std::string entryRuns(const std::vector<bool>& changed) {
  std::string text;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (!changed[i] || (i > 0 && changed[i - 1])) continue;
    std::size_t last = i;
    while (last + 1 < changed.size() && changed[last + 1]) ++last;
    text += (text.empty() ? "" : ", ") + std::to_string(i) + (last > i ? " to " + std::to_string(last) : "");
  }
  return text;
}

struct Colours {
  std::vector<Rgb> before, after;
  std::optional<std::int64_t> position;  ///< of the palette, when the level's is known
  std::vector<bool> changed;             ///< per entry
  std::vector<bool> recoloured;          ///< per entry: the pictures after show it in another colour
  std::string note;                      ///< why the pictures are in grey, or in the palette before
};

Colours coloursOf(const Tr1Level& read, const ToolFile& level, ByteView after) {
  Colours colours;
  if (!read.tr1 || !read.palettePosition) {
    colours.before = colours.after = greyPalette();
    colours.note = level.shown + " is " + read.reason +
                   ", so its palette is not known: the pages are drawn in grey levels (index i as grey i)";
    return colours;
  }
  const std::int64_t position = *read.palettePosition;
  colours.position = position;
  colours.before = LevelPages(level.shown, level.bytes).palette(position);
  const auto offset = static_cast<std::size_t>(position - 1);
  const ByteView bytesBefore = ByteView(level.bytes).substr(offset, tr1format::kPaletteBytes);
  const ByteView bytesAfter = after.substr(offset, tr1format::kPaletteBytes);
  colours.changed.assign(tr1format::kPaletteColours, false);
  for (std::size_t i = 0; i < colours.changed.size(); ++i)
    colours.changed[i] = bytesBefore.substr(3 * i, 3) != bytesAfter.substr(3 * i, 3);
  if (const auto bad = firstNonSixBitByte(bytesAfter)) {
    colours.after = colours.before;
    colours.note = "after the run, position " + std::to_string(position + static_cast<std::int64_t>(*bad)) +
                   " of the palette holds " + std::to_string(static_cast<unsigned char>(bytesAfter[*bad])) +
                   ", not a 6-bit value: the pages after are drawn in the palette before the run";
  } else {
    colours.after = LevelPages(level.shown, after).palette(position);
  }
  colours.recoloured.assign(colours.before.size(), false);
  for (std::size_t i = 0; i < colours.before.size() && i < colours.after.size(); ++i)
    colours.recoloured[i] = colours.before[i] != colours.after[i];
  return colours;
}

// A colour item and the entries it changes that the pictures after show in another colour.
struct ColourItem {
  std::string name;
  std::vector<int> entries;
};

std::vector<ColourItem> colourItemsOf(const PreviewReport& report, const Colours& colours) {
  std::vector<ColourItem> items;
  for (const PreviewItem& item : report.items) {
    if (!item.run.item.colour) continue;
    ColourItem colourItem{printable(item.run.item.name), {}};
    for (const int index : item.landing.textures.paletteIndices) {
      if (index >= 0 && static_cast<std::size_t>(index) < colours.recoloured.size() &&
          colours.recoloured[static_cast<std::size_t>(index)]) {
        colourItem.entries.push_back(index);
      }
    }
    if (!colourItem.entries.empty()) items.push_back(std::move(colourItem));
  }
  return items;
}

// The colour items that change the colour of some of these indices.
std::vector<std::string> recolouringItems(ByteView indices, const std::vector<ColourItem>& items) {
  if (items.empty()) return {};
  std::vector<bool> present(256, false);
  for (const char byte : indices) present[static_cast<unsigned char>(byte)] = true;
  std::vector<std::string> names;
  for (const ColourItem& item : items) {
    if (std::any_of(item.entries.begin(), item.entries.end(),
                    [&](int index) { return present[static_cast<std::size_t>(index)]; })) {
      names.push_back(item.name);
    }
  }
  return names;
}

ByteString joined(const std::vector<ByteString>& rows) {
  ByteString all;
  for (const ByteString& row : rows) all += row;
  return all;
}

struct BlockRows {
  int width = 0;
};

BlockRows blockRows(const ItemPreview& item) {
  BlockRows rows;
  for (const auto& write : item.writes) rows.width = std::max(rows.width, static_cast<int>(write.count));
  return rows;
}

std::string facesText(std::int64_t room, std::int64_t mesh) {
  std::vector<std::string> parts;
  if (room > 0) parts.push_back(std::to_string(room) + (room == 1 ? " room face" : " room faces"));
  if (mesh > 0) parts.push_back(std::to_string(mesh) + (mesh == 1 ? " mesh face" : " mesh faces"));
  return parts.empty() ? "no face names it" : listText(parts);
}

std::string coverText(const TouchedTexture& texture) {
  if (texture.whole()) return "whole";
  return std::to_string(texture.overlap.width) + " x " + std::to_string(texture.overlap.height) + " of its " +
         std::to_string(texture.texture.width) + " x " + std::to_string(texture.texture.height);
}

// What a block touches, a texture a line; a colour patch's sentence as the text form says it.
std::vector<std::string> touchedLines(const TextureLanding& landing) {
  if (!landing.named || landing.colour) return textureLandingLines(landing);
  std::vector<std::string> lines;
  for (const BlockOnPage& page : landing.pages) {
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
    if (page.objectTextures.empty() && page.spriteTextures.empty()) {
      lines.push_back("no texture" + where + ": no face and no sprite uses these pixels");
    } else if (page.untextured > 0) {
      lines.push_back(std::to_string(page.untextured) + " of its " + std::to_string(page.pixels) + " pixels" + where +
                      " lie in no texture");
    }
  }
  return lines;
}

std::string entryText(const ByteString& bytes, std::optional<Rgb>& colour) {
  std::string text;
  bool sixBit = true;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "x" + a string.
    if (!text.empty()) text += ' ';
    text += std::to_string(value);
    sixBit &= value <= 63;
  }
  if (!sixBit) return text + " (not 6-bit values: no colour)";
  Rgb rgb{};
  for (std::size_t k = 0; k < 3; ++k) rgb[k] = eightBitValue(static_cast<std::uint8_t>(bytes[k]));
  colour = rgb;
  return text + " (" + hexColour(rgb) + ")";
}

// The palette entries a colour item changes: each as the level holds it
// before the run, with what the item overwrote and what it wrote in it.
std::vector<PicturesPageContent::Entry> changedEntries(const ItemPreview& item, ByteView level, std::int64_t palette) {
  std::map<int, std::pair<ByteString, ByteString>> entries;
  for (std::size_t w = 0; w < item.writes.size() && w < item.written.size() && w < item.overwritten.size(); ++w) {
    for (std::size_t k = 0; k < item.writes[w].count && k < item.written[w].size() && k < item.overwritten[w].size();
         ++k) {
      const std::int64_t position = item.writes[w].offset + 1 + static_cast<std::int64_t>(k);
      if (position < palette || position >= palette + tr1format::kPaletteBytes) continue;
      const int index = static_cast<int>((position - palette) / tr1format::kColourBytes);
      const auto [at, fresh] = entries.try_emplace(index);
      if (fresh) {
        const auto first = static_cast<std::size_t>(palette - 1 + index * tr1format::kColourBytes);
        at->second.first = ByteString(level.substr(first, tr1format::kColourBytes));
        at->second.second = at->second.first;
      }
      const auto within = static_cast<std::size_t>((position - palette) % tr1format::kColourBytes);
      at->second.first[within] = item.overwritten[w][k];
      at->second.second[within] = item.written[w][k];
    }
  }
  std::vector<PicturesPageContent::Entry> changed;
  for (const auto& [index, bytes] : entries) {
    if (bytes.first == bytes.second) continue;
    PicturesPageContent::Entry& entry = changed.emplace_back();
    entry.index = index;
    entry.before = entryText(bytes.first, entry.beforeColour);
    entry.after = entryText(bytes.second, entry.afterColour);
  }
  return changed;
}

}  // namespace

WritePlaces writePlaces(const PreviewResult& result, std::int64_t pageCount) {
  WritePlaces places;
  places.elsewhere.assign(result.items.size(), 0);
  std::map<std::int64_t, std::vector<std::pair<std::size_t, Bounds>>> pages;
  for (std::size_t i = 0; i < result.items.size(); ++i) {
    std::map<std::int64_t, Bounds> bounds;
    for (const auto& write : result.items[i].writes) {
      for (std::size_t k = 0; k < write.count; ++k) {
        const std::int64_t position = write.offset + 1 + static_cast<std::int64_t>(k);
        const levelformat::PagePlace place = levelformat::pagePlace(position);
        if (position < levelformat::kFirstRowPosition || place.page >= pageCount) {
          ++places.elsewhere[i];
          continue;
        }
        const auto [at, fresh] = bounds.try_emplace(place.page, Bounds{place.x, place.y, place.x + 1, place.y + 1});
        Bounds& box = at->second;
        if (!fresh) {
          box = {std::min(box.left, place.x), std::min(box.top, place.y), std::max(box.right, place.x + 1),
                 std::max(box.bottom, place.y + 1)};
        }
      }
    }
    for (const auto& [page, box] : bounds) pages[page].emplace_back(i, box);
  }
  for (const auto& [page, boxes] : pages) {
    PageWrites& writes = places.pages.emplace_back();
    writes.page = page;
    for (const auto& [item, box] : boxes) {
      writes.items.push_back(item);
      writes.areas.push_back({printable(result.items[item].item.name), static_cast<int>(box.left),
                              static_cast<int>(box.top), static_cast<int>(box.right - box.left),
                              static_cast<int>(box.bottom - box.top)});
    }
  }
  return places;
}

PreviewPictures::PreviewPictures(ToolFiles& files, std::string directory)
    : files_(files), directory_(std::move(directory)), index_(claimIndex()) {}

const ToolFile& PreviewPictures::claimIndex() {
  madeDirectory_ = files_.prepareDirectory(directory_);
  return files_.claimOutput(pathOf(std::string(kIndexName)), FileRole::Page);
}

std::string PreviewPictures::pathOf(const std::string& name) const {
  if (!directory_.empty() && directory_.back() == '/') return directory_ + name;
  return directory_ + "/" + name;
}

PreviewPictures::Drawing PreviewPictures::draw(const ToolFile& level, const Tr1Level& read, const PreviewResult* result,
                                               const PreviewReport& report, const PreviewText& text) {
  PicturesPageContent content;
  content.title = text.heading;
  content.summary = text.summary;
  const OutcomeLine outcome = outcomeLine(report);
  content.outcome = outcome.text;
  content.outcomeTone = outcome.tone;
  content.problems = runProblems(report);
  Drawing drawing;
  const auto add = [&](const std::string& stem, EncodedPng png) {
    if (!png.problem.empty()) throw ToolError(pathOf(stem + ".png") + ": " + png.problem);
    drawing.pictures.push_back({&files_.claimOutput(pathOf(stem + ".png"), FileRole::Image), std::move(png.bytes)});
  };

  if (result == nullptr) {
    content.paletteText = "greltix's start-up ends the run before its first item: nothing is written, nothing drawn";
    drawing.page = picturesPage(content);
    return drawing;
  }
  const ByteString levelAfter = result->level.bytes();
  const Colours colours = coloursOf(read, level, levelAfter);
  content.colourNote = colours.note;
  const OutlineColour outline = chooseOutlineColour({&colours.before, &colours.after});
  content.outline = outline.colour;
  content.outlineText = "outlines are " + outline.name + " (" + hexColour(outline.colour) +
                        "), the colour farthest from every colour of the level's palette; they are drawn around the "
                        "outside of each written block, so they hide none of its texels";
  const LevelPages before(level.shown, level.bytes);
  const LevelPages after(level.shown, levelAfter);
  const std::int64_t pageCount = pageCountOf(read, level);
  const WritePlaces places = writePlaces(*result, pageCount);
  const std::vector<ColourItem> colourItems = colourItemsOf(report, colours);

  // The pages the run writes into, and those whose colours only the palette's change alters.
  std::map<std::int64_t, const PageWrites*> shownPages;
  for (const PageWrites& page : places.pages) shownPages[page.page] = &page;
  if (!colourItems.empty()) {
    for (std::int64_t page = 0; page < pageCount; ++page) {
      if (shownPages.count(page) == 0 && !recolouringItems(after.page(page), colourItems).empty()) {
        shownPages[page] = nullptr;
      }
    }
  }
  std::vector<std::vector<std::size_t>> itemPages(result->items.size());
  for (const auto& [number, writes] : shownPages) {
    PicturesPageContent::Page& shown = content.pages.emplace_back();
    shown.stem = pageStem(number);
    shown.number = number;
    const std::vector<MarkedArea> areas = writes != nullptr ? writes->areas : std::vector<MarkedArea>{};
    const CompareLayout layout = compareLayout(areas);
    for (std::size_t a = 0; a < areas.size(); ++a) {
      const std::size_t item = writes->items[a];
      const MarkedArea& area = areas[a];
      shown.key.push_back({area.label, item,
                           "x " + std::to_string(area.x) + " y " + std::to_string(area.y) + ", " +
                               std::to_string(area.width) + " x " + std::to_string(area.height),
                           layout.beforeLabels[a].kind, layout.beforeLabels[a].text});
      shown.areas.push_back({layout.beforeOutlines[a], item, "outline of " + area.label + " before"});
      shown.areas.push_back({layout.afterOutlines[a], item, "outline of " + area.label + " after"});
      for (const auto& [labels, when] :
           {std::pair{&layout.beforeLabels, " before"}, std::pair{&layout.afterLabels, " after"}}) {
        const PlacedLabel& label = (*labels)[a];
        if (label.kind != PlacedLabel::Kind::None)
          shown.areas.push_back({label.box, item, "label of " + area.label + when});
      }
      itemPages[item].push_back(content.pages.size() - 1);
    }
    const ByteString pageBefore = before.page(number);
    const ByteString pageAfter = after.page(number);
    const std::vector<std::string> recolouring = recolouringItems(pageAfter, colourItems);
    if (!recolouring.empty()) {
      shown.recolourText = std::string(areas.empty() ? "this page" : "areas outside the outlines") +
                           " changed colour because of the colour " + (recolouring.size() == 1 ? "item " : "items ") +
                           listText(recolouring) +
                           ": the page after is drawn in the palette the run leaves, and they change entries it uses";
    }
    add(shown.stem + "-before", encodePng(scaledPage(pageBefore, colours.before)));
    add(shown.stem + "-after", encodePng(scaledPage(pageAfter, colours.after)));
    add(shown.stem + "-compare",
        encodePng(comparePicture(pageBefore, colours.before, pageAfter, colours.after, areas, layout, outline.colour)));
  }

  bool colourWrites = false;
  for (const ItemPreview& item : result->items) colourWrites |= item.item.colour && !item.writes.empty();
  const bool paletteChanged = std::find(colours.changed.begin(), colours.changed.end(), true) != colours.changed.end();
  const std::string changedText =
      paletteChanged ? "the changed entries have a double frame in the page's ink: " + entryRuns(colours.changed)
                     : "no entry changes";
  if (colours.position && (colourWrites || paletteChanged)) {
    content.palette = true;
    add("palette-before", encodePng(palettePicture(colours.before, colours.changed)));
    add("palette-after", encodePng(palettePicture(colours.after, colours.changed)));
    content.paletteText = "the palette at position " + std::to_string(*colours.position) +
                          ", entries 0 to 255 in rows of 16 (an entry's index is its row's number plus its "
                          "column's), before (left) and after (right); " +
                          changedText;
    if (!colours.note.empty()) content.paletteText += "; " + colours.note;
  } else if (colours.position) {
    content.paletteText = "the run does not change the palette at position " + std::to_string(*colours.position);
  } else {
    content.paletteText = "not drawn: " + colours.note;
  }

  for (std::size_t i = 0; i < result->items.size(); ++i) {
    const ItemPreview& run = result->items[i];
    PicturesPageContent::Card& card = content.cards.emplace_back();
    card.name = printable(run.item.name);
    card.kind = run.item.colour ? "colour" : "texture";
    if (i < text.itemTexts.size()) card.text = text.itemTexts[i];
    if (i < report.items.size()) {
      const Badge badge = itemBadge(report.items[i], report.end);
      card.badge = badge.text;
      card.tone = badge.tone;
      card.touches = touchedLines(report.items[i].landing.textures);
    }
    card.pages = itemPages[i];
    if (run.item.colour) {
      if (colours.position) card.entries = changedEntries(run, level.bytes, *colours.position);
      if (!run.writes.empty() && card.entries.empty()) {
        card.entriesText = colours.position ? "it changes no entry of the palette"
                                            : "the palette is not known, so no entry is shown: " + colours.note;
      } else if (!card.entries.empty()) {
        card.entriesText =
            "the entries as the level holds them before the item and as it writes them: 6-bit "
            "values red green blue, and the colour a picture shows";
      }
    } else if (!run.writes.empty() && run.overwritten.size() == run.writes.size() &&
               run.written.size() == run.writes.size()) {
      const BlockRows rows = blockRows(run);
      const int scale = blockScale(rows.width, static_cast<int>(run.writes.size()));
      const std::string stem = itemStem(i);
      const auto picture = [&](const std::string& kind, const std::vector<ByteString>& bytes,
                               const std::vector<Rgb>& palette, const std::string& caption) {
        const IndexedImage image = blockPicture(bytes, palette, scale);
        add(stem + "-" + kind, encodePng(image));
        card.pictures.push_back({stem + "-" + kind, image.width, image.height, caption});
      };
      picture("before", run.overwritten, colours.before, "before");
      picture("after", run.written, colours.before, "after");
      const std::vector<std::string> recolouring = recolouringItems(joined(run.written), colourItems);
      if (!recolouring.empty()) {
        picture("after-palette", run.written, colours.after,
                "after, in the palette the run leaves: " + listText(recolouring) + " change" +
                    (recolouring.size() == 1 ? "s" : "") + " entries it uses");
      }
      card.picturesText = std::to_string(rows.width) + " x " + std::to_string(run.writes.size()) +
                          " texels, each drawn as " + std::to_string(scale) + " x " + std::to_string(scale) +
                          " pixels, in the level's palette" +
                          (colours.position ? "" : " (grey levels: " + colours.note + ")");
    }
    std::int64_t unseen = places.elsewhere[i];
    if (content.palette) {
      for (const auto& write : run.writes) {
        const std::int64_t first = std::max<std::int64_t>(write.offset + 1, *colours.position);
        const std::int64_t end = std::min<std::int64_t>(write.offset + 1 + static_cast<std::int64_t>(write.count),
                                                        *colours.position + tr1format::kPaletteBytes);
        unseen -= std::max<std::int64_t>(end - first, 0);
        card.inPalette |= end > first;
      }
    }
    if (unseen > 0) {
      card.note = std::to_string(unseen) + " bytes it writes lie outside the texture pages" +
                  (content.palette ? " and the palette" : "") + ": no page picture shows them";
    }
  }
  drawing.pages = content.pages.size();
  drawing.palette = content.palette;
  drawing.page = picturesPage(content);
  return drawing;
}

PreviewPictures::Written PreviewPictures::write(const Drawing& drawing) {
  for (const Drawing::Picture& picture : drawing.pictures) files_.write(*picture.file, picture.png);
  files_.write(index_, drawing.page);
  Written written;
  written.page = index_.shown;
  written.images = drawing.pictures.size();
  written.pages = drawing.pages;
  written.palette = drawing.palette;
  written.madeDirectory = madeDirectory_;
  return written;
}

}  // namespace greltix::authoring
