// SPDX-License-Identifier: MIT
#include "authoring/pictures/PaletteChange.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "authoring/commandline/MessageText.h"
#include "authoring/images/ColourDepth.h"
#include "authoring/images/PaletteMapping.h"
#include "authoring/levels/LevelPages.h"
#include "level/Tr1Format.h"

namespace greltix::authoring {

namespace {

// Leaves `colour` unset when a byte is above 63: "63 0 64" gets the note in place of a colour. The
// bytes must be at least three, as the conversion reads the first three without a check.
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

}  // namespace

bool PaletteChange::anyChanged() const { return std::find(changed.begin(), changed.end(), true) != changed.end(); }

PaletteChange paletteChange(const Tr1Level& read, const std::string& levelName, ByteView before, ByteView after) {
  PaletteChange change;
  // Without a known palette both sides get the same greys, while `position`, `changed` and
  // `recoloured` stay empty; anyChanged() is then false and recolouringItems() finds nothing.
  if (!read.tr1 || !read.palettePosition) {
    change.before = change.after = greyPalette();
    change.note = levelName + " is " + read.reason +
                  ", so its palette is not known: the pages are drawn in grey levels (index i as grey i)";
    return change;
  }
  const std::int64_t position = *read.palettePosition;
  change.position = position;
  change.before = LevelPages(levelName, before).palette(position);
  // The position counts from 1, substr from 0.
  const auto offset = static_cast<std::size_t>(position - 1);
  const ByteView bytesBefore = before.substr(offset, tr1format::kPaletteBytes);
  const ByteView bytesAfter = after.substr(offset, tr1format::kPaletteBytes);
  change.changed.assign(tr1format::kPaletteColours, false);
  // Compares the raw bytes, entry by entry, before any conversion to colours, so `changed` is
  // filled in even when the palette after the run cannot be drawn.
  for (std::size_t i = 0; i < change.changed.size(); ++i) {
    const std::size_t first = tr1format::kColourBytes * i;
    change.changed[i] =
        bytesBefore.substr(first, tr1format::kColourBytes) != bytesAfter.substr(first, tr1format::kColourBytes);
  }
  // The index found counts from 0 within the palette, so adding it to the 1-based palette position
  // names the byte's position in the level.
  if (const auto bad = firstNonSixBitByte(bytesAfter)) {
    change.after = change.before;
    change.note = "after the run, position " + std::to_string(position + static_cast<std::int64_t>(*bad)) +
                  " of the palette holds " + std::to_string(static_cast<unsigned char>(bytesAfter[*bad])) +
                  ", not a 6-bit value: the pages after are drawn in the palette before the run";
  } else {
    change.after = LevelPages(levelName, after).palette(position);
  }
  // Compares the colours drawn, not the bytes. After the fallback above both palettes are equal,
  // so no entry counts as recoloured although `changed` may still mark some.
  change.recoloured.assign(change.before.size(), false);
  for (std::size_t i = 0; i < change.before.size() && i < change.after.size(); ++i)
    change.recoloured[i] = change.before[i] != change.after[i];
  return change;
}

// With entries 1, 2, 3 and 5 true the text is "1 to 3, 5"; with none true it is empty.
std::string entryRuns(const std::vector<bool>& changed) {
  std::string text;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    // Only the first entry of a run gets past this line, so the scan for `last` happens once a run
    // and the entries after the first are skipped.
    if (!changed[i] || (i > 0 && changed[i - 1])) continue;
    std::size_t last = i;
    while (last + 1 < changed.size() && changed[last + 1]) ++last;
    text += (text.empty() ? "" : ", ") + std::to_string(i) + (last > i ? " to " + std::to_string(last) : "");
  }
  return text;
}

// An item is judged by the palette indices its landing lists, each kept only if the run as a whole
// recolours that entry. An item left with no entries is dropped.
std::vector<RecolouringItem> recolouringItems(const SetPreview& report, const PaletteChange& change) {
  std::vector<RecolouringItem> items;
  for (const PreviewItem& item : report.items) {
    if (!item.run.item.colour) continue;
    RecolouringItem recolouring{printable(item.run.item.name), {}};
    for (const int index : item.landing.textures.paletteIndices) {
      // The range is checked before the lookup because `recoloured` is empty when the palette is
      // not known.
      if (index >= 0 && static_cast<std::size_t>(index) < change.recoloured.size() &&
          change.recoloured[static_cast<std::size_t>(index)]) {
        recolouring.entries.push_back(index);
      }
    }
    if (!recolouring.entries.empty()) items.push_back(std::move(recolouring));
  }
  return items;
}

// Notes which index values occur, then looks up each item's entries among them, so the pixels are
// read once however many items there are. Entries must lie within 0 to 255, which the lookup does
// not check.
std::vector<std::string> itemsRecolouring(ByteView indices, const std::vector<RecolouringItem>& items) {
  if (items.empty()) return {};
  // A byte a flag, not a bit: set once for each of a page's pixels.
  std::array<bool, 256> present{};
  // The cast matters where char is signed: index 200 would otherwise become a negative subscript.
  for (const char byte : indices) present[static_cast<unsigned char>(byte)] = true;
  std::vector<std::string> names;
  for (const RecolouringItem& item : items) {
    if (std::any_of(item.entries.begin(), item.entries.end(),
                    [&](int index) { return present[static_cast<std::size_t>(index)]; })) {
      names.push_back(item.name);
    }
  }
  return names;
}

// Each touched entry starts as a copy of the level's bytes, and the row's bytes are laid over it.
// If the level holds 10 20 30 and the item writes 25 over the 20, the entry goes from 10 20 30 to
// 10 25 30; the bytes not written come from the level.
std::vector<PicturesPageContent::Entry> changedEntries(const std::vector<WrittenRow>& rows, ByteView level,
                                                       std::int64_t palette) {
  std::map<int, std::pair<ByteString, ByteString>> entries;
  for (const WrittenRow& row : rows) {
    // A byte counts only when both its states are recorded; the rest of a shorter record is passed
    // over.
    const std::size_t held = std::min(row.before.size(), row.after.size());
    for (std::size_t k = 0; k < held; ++k) {
      const std::int64_t position = row.position + static_cast<std::int64_t>(k);
      if (position < palette || position >= palette + tr1format::kPaletteBytes) continue;
      // With three bytes an entry, the byte 4 past the palette's start belongs to entry 1, and is
      // its second byte.
      const int index = static_cast<int>((position - palette) / tr1format::kColourBytes);
      const auto [at, fresh] = entries.try_emplace(index);
      // The level's bytes are copied only when the entry is first met; copying them again would
      // wipe out the bytes already laid over it.
      if (fresh) {
        const auto first = static_cast<std::size_t>(palette - 1 + index * tr1format::kColourBytes);
        at->second.first = ByteString(level.substr(first, tr1format::kColourBytes));
        at->second.second = at->second.first;
      }
      const auto within = static_cast<std::size_t>((position - palette) % tr1format::kColourBytes);
      at->second.first[within] = row.before[k];
      at->second.second[within] = row.after[k];
    }
  }
  std::vector<PicturesPageContent::Entry> changed;
  // The map is sorted by index, which gives the result its order.
  for (const auto& [index, bytes] : entries) {
    if (bytes.first == bytes.second) continue;
    PicturesPageContent::Entry& entry = changed.emplace_back();
    entry.index = index;
    entry.before = entryText(bytes.first, entry.beforeColour);
    entry.after = entryText(bytes.second, entry.afterColour);
  }
  return changed;
}

}  // namespace greltix::authoring
