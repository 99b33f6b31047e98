// SPDX-License-Identifier: MIT
#include "authoring/pictures/PreviewPictures.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/images/PngImage.h"
#include "authoring/levels/LevelPages.h"
#include "authoring/pictures/PicturesPage.h"
#include "level/Tr1Format.h"
#include "level/Tr1Palette.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kIndexName = "index.html";

struct Bounds {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

std::string pageStem(std::int64_t page) {
  std::string number = std::to_string(page);
  if (number.size() < 2) number.insert(0, 1, '0');
  return "page-" + number;
}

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
  return colours;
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
                                               const PreviewText& report) {
  PicturesPageContent content;
  content.title = report.heading;
  content.summary = report.summary;
  Drawing drawing;
  const auto add = [&](const std::string& stem, EncodedPng png) {
    if (!png.problem.empty()) throw ToolError(pathOf(stem + ".png") + ": " + png.problem);
    drawing.pictures.push_back({&files_.claimOutput(pathOf(stem + ".png"), FileRole::Image), std::move(png.bytes)});
  };

  if (result == nullptr) {
    content.paletteText = "greltix's start-up ends the run before its first item: nothing is written, nothing drawn";
  } else {
    const Colours colours = coloursOf(read, level, result->level);
    content.colourNote = colours.note;
    const LevelPages before(level.shown, level.bytes);
    const LevelPages after(level.shown, result->level);
    const WritePlaces places = writePlaces(*result, pageCountOf(read, level));
    std::vector<std::vector<std::size_t>> itemPages(result->items.size());
    for (const PageWrites& page : places.pages) {
      PicturesPageContent::Page& shown = content.pages.emplace_back();
      shown.stem = pageStem(page.page);
      shown.number = page.page;
      for (const MarkedArea& area : page.areas) shown.itemNames.push_back(area.label);
      const ByteString pageBefore = before.page(page.page);
      const ByteString pageAfter = after.page(page.page);
      add(shown.stem + "-before", encodePng(scaledPage(pageBefore, colours.before)));
      add(shown.stem + "-after", encodePng(scaledPage(pageAfter, colours.after)));
      add(shown.stem + "-compare",
          encodePng(comparePicture(pageBefore, colours.before, pageAfter, colours.after, page.areas)));
      for (const std::size_t item : page.items) itemPages[item].push_back(content.pages.size() - 1);
    }
    bool colourWrites = false;
    for (const ItemPreview& item : result->items) colourWrites |= item.item.colour && !item.writes.empty();
    const bool paletteChanged =
        std::find(colours.changed.begin(), colours.changed.end(), true) != colours.changed.end();
    const std::string changedText =
        paletteChanged ? "the changed entries are framed: " + entryRuns(colours.changed) : "no entry changes";
    if (colours.position && (colourWrites || paletteChanged)) {
      content.palette = true;
      add("palette-before", encodePng(palettePicture(colours.before, colours.changed)));
      add("palette-after", encodePng(palettePicture(colours.after, colours.changed)));
      content.paletteText = "the palette at position " + std::to_string(*colours.position) +
                            ", entries 0 to 255 in rows of 16, before (left) and after (right); " + changedText;
      if (!colours.note.empty()) content.paletteText += "; " + colours.note;
    } else if (colours.position) {
      content.paletteText = "the run does not change the palette at position " + std::to_string(*colours.position);
    } else {
      content.paletteText = "not drawn: " + colours.note;
    }

    for (std::size_t i = 0; i < result->items.size(); ++i) {
      PicturesPageContent::Item& item = content.items.emplace_back();
      if (i < report.itemTexts.size()) item.text = report.itemTexts[i];
      item.pages = itemPages[i];
      std::int64_t unseen = places.elsewhere[i];
      if (content.palette) {
        for (const auto& write : result->items[i].writes) {
          const std::int64_t first = std::max<std::int64_t>(write.offset + 1, *colours.position);
          const std::int64_t end = std::min<std::int64_t>(write.offset + 1 + static_cast<std::int64_t>(write.count),
                                                          *colours.position + tr1format::kPaletteBytes);
          unseen -= std::max<std::int64_t>(end - first, 0);
          item.inPalette |= end > first;
        }
      }
      if (unseen > 0) {
        item.note += (item.note.empty() ? "" : "; ") + std::to_string(unseen) +
                     " bytes it writes lie outside the texture pages" + (content.palette ? " and the palette" : "") +
                     ": no picture shows them";
      }
    }
    drawing.pages = places.pages.size();
    drawing.palette = content.palette;
  }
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
