// SPDX-License-Identifier: MIT
#include "authoring/derive/DerivedLibrary.h"

#include "authoring/commandline/MessageText.h"
#include "authoring/derive/BlockOccurrences.h"
#include "authoring/derive/BlockPlacement.h"
#include "authoring/derive/ColourRuns.h"
#include "authoring/entries/PassOver.h"
#include "level/Tr1Format.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

// The place is that of the block's top left byte, so a message names where the block starts and
// then its width and height.
std::string blockText(const PageBlock& block) {
  return pagePlaceText(block.position()) + ", " + std::to_string(block.width) + " x " + std::to_string(block.height);
}

// Colours are counted from 0 at the palette's start, while the positions in brackets are 1-based
// file positions. With 3 bytes a colour, a run of 6 bytes that starts 6 bytes into the palette
// reads as colours 2 to 3: 6 / 3 = 2, and its last byte, 11 bytes in, gives 11 / 3 = 3.
std::string runText(const ByteRun& run, std::int64_t palettePosition) {
  constexpr std::int64_t kColourBytes = tr1format::kPaletteBytes / tr1format::kPaletteColours;
  const std::int64_t first = (run.position - palettePosition) / kColourBytes;
  // Taken from the last byte, not from end(): a run that stops on a colour's edge would otherwise
  // name the colour after it.
  const std::int64_t last = (run.end() - 1 - palettePosition) / kColourBytes;
  return "palette colours " + std::to_string(first) + " to " + std::to_string(last) + " (positions " +
         std::to_string(run.position) + " to " + std::to_string(run.end() - 1) + ")";
}

// Ends the sentence for a block or run that could not be placed. A colour match is told as a plain
// file position, a texture match as a place on a page.
std::string earlierText(const std::optional<std::int64_t>& earlier, bool colour) {
  if (!earlier) return "greltix does not find it there";
  return "greltix finds the same bytes first at " +
         (colour ? "position " + std::to_string(*earlier) : pagePlaceText(*earlier)) + ", and no growth within the " +
         (colour ? "palette" : "texture pages") + " makes it fail";
}

}  // namespace

// Sums the blocks as placed, growth included, whereas the grouping's own count covers the blocks
// before they grew. Colour and pass-over items add nothing.
std::int64_t Derivation::unchangedBytes() const {
  std::int64_t bytes = 0;
  for (const DerivedItem& item : items) bytes += item.kind == DerivedItem::Kind::Block ? item.unchangedBytes : 0;
  return bytes;
}

// The level must have both its texture page count and its palette position, since both are
// dereferenced unchecked.
Derivation deriveLibrary(ByteView original, ByteView changed, const Tr1Level& level, ModificationSetId set) {
  Derivation derived;
  derived.differences = levelDifferences(original, changed, level);
  const std::vector<SetItem> items = setItems(set);
  std::size_t textureItems = 0, colourItems = 0;
  for (const SetItem& item : items) (item.colour ? colourItems : textureItems) += 1;
  const std::int64_t pageRows = *level.texturePages * levelformat::kPageRows;
  const std::int64_t palettePosition = *level.palettePosition;
  // Capped at the number of texture items, so every block has an item waiting for it; only palette
  // runs can be left over.
  derived.grouping = groupChanges(original, changed, pageRows, textureItems);
  const ColourRuns colours = colourRuns(derived.differences.palette, palettePosition, colourItems);

  for (const ForeignChange& change : derived.differences.foreign) {
    derived.unexpressed.push_back(std::to_string(change.bytes) + (change.bytes == 1 ? " byte" : " bytes") +
                                  " changed in " + change.section + " (positions " + std::to_string(change.first) +
                                  " to " + std::to_string(change.last) +
                                  "): greltix writes only blocks it finds on the texture pages and colours it finds "
                                  "in the palette");
  }
  // With no colour items every palette run ends up here, which is why the reason given depends on
  // the count.
  for (const ByteRun& run : colours.leftOver) {
    derived.unexpressed.push_back(runText(run, palettePosition) + ": " +
                                  (colourItems == 0
                                       ? "the set has no colour items"
                                       : "more palette runs than the set's " + std::to_string(colourItems) +
                                             (colourItems == 1 ? " colour item" : " colour items") +
                                             ", and no run greltix can find joins them"));
  }

  // Where each block's original bytes stand in the changed level, all in one sweep.
  std::vector<BlockPattern> cores;
  // Kept in the order of the grouping's blocks, so one index serves blocks, patterns and
  // occurrences alike.
  for (const PageBlock& core : derived.grouping.blocks)
    cores.push_back({core.bytesOf(original), core.width, core.height});
  const std::vector<Occurrences> coresInChanged = findBlocks(changed, cores, kMostSecondPlaces);

  // The items in run order, each placed in the level as the items before it
  // leave it; that level is gone before the proof copies the original again.
  {
    OverlayFile state(original);
    // Each cursor moves on as soon as a block or run is taken, placed or not: one that fails is
    // reported and not offered to a later item.
    std::size_t nextBlock = 0, nextRun = 0;
    for (const SetItem& item : items) {
      // The new item starts as a pass-over and changes kind only once something is placed for it.
      // It stays the last element throughout this pass, so items.size() - 1 is its index.
      DerivedItem& derivedItem = derived.items.emplace_back();
      derivedItem.item = item;
      ByteString entries;
      if (!item.colour && nextBlock < derived.grouping.blocks.size()) {
        const std::size_t index = nextBlock++;
        const PageBlock& core = derived.grouping.blocks[index];
        // An earlier block grown into this one's place has changed its bytes.
        const bool asOriginal = core.bytesOf(state) == cores[index].rows;
        // The sweep looked for the original's bytes, so its result is handed on only while the
        // state still holds those bytes at the core.
        PlacedBlock placed =
            placeBlock(item, core, state, changed, pageRows, asOriginal ? &coresInChanged[index] : nullptr);
        if (placed.placed) {
          derivedItem.kind = DerivedItem::Kind::Block;
          derivedItem.block = placed.block;
          derivedItem.core = core;
          derivedItem.grownToBeFirst = placed.grownToBeFirst;
          derivedItem.grownToBeOnce = placed.grownToBeOnce;
          derivedItem.unchangedBytes = placed.unchangedBytes;
          // A provisional note from the placing; any such note makes the real second run below
          // happen, which replaces the list.
          if (placed.again) derived.secondRun.push_back({derived.items.size() - 1, *placed.again});
          entries = std::move(placed.entries);
          // Row positions count from 1 and the overlay's offsets from 0. These writes must come
          // before the next item is placed, because its first match is sought in the level this
          // item leaves.
          for (const RowWrite& row : placed.rows) state.write(row.position - 1, row.written);
        } else {
          derived.unexpressed.push_back("the block " + blockText(core) + ": " + earlierText(placed.earlier, false));
        }
      } else if (item.colour && nextRun < colours.runs.size()) {
        const ByteRun& core = colours.runs[nextRun++];
        PlacedRun placed = placeRun(item, core, state, changed, palettePosition);
        if (placed.placed) {
          derivedItem.kind = DerivedItem::Kind::Colours;
          derivedItem.run = placed.run;
          derivedItem.coreRun = core;
          derivedItem.grownToBeFirst = placed.grownToBeFirst;
          derivedItem.grownToBeOnce = placed.grownToBeOnce;
          if (placed.again) derived.secondRun.push_back({derived.items.size() - 1, *placed.again});
          entries = std::move(placed.entries);
          for (const RowWrite& row : placed.rows) state.write(row.position - 1, row.written);
        } else {
          derived.unexpressed.push_back(runText(core, palettePosition) + ": " + earlierText(placed.earlier, true));
        }
      }
      // Reached with nothing to place or after a failed placing. The item still gets its org and
      // mod pair, so the library keeps a pair for each item in run order.
      if (entries.empty()) {
        entries = passOverEntry(item.orgName(), item.colour) + passOverEntry(item.modName(), item.colour);
      }
      derived.library += entries;
    }
  }

  // The proof: greltix's whole run of the set on a copy of the original.
  CopyRun proof = runSetOnCopy(set, original, derived.library);
  const OverlayFile::Differences differences = proof.level.differencesFrom(changed);
  // Must be set before makesTheLevel() is asked below, which reads only this count.
  derived.differingBytes = differences.bytes;
  // The overlay reports an offset from 0; the derivation keeps a position from 1.
  if (differences.first) derived.firstDifference = *differences.first + 1;
  // The level the run made is the wanted one, where no `.org` stands: a
  // second run writes nothing. Otherwise greltix's second run says what it writes.
  if (!derived.makesTheLevel() || !derived.secondRun.empty()) {
    derived.secondRun.clear();
    derived.secondRunRan = true;
    // Gives the proof's level away, so the comparison with the wanted level has to be finished by
    // now.
    const CopyRun again = runOnCopy(items, std::move(proof.level), derived.library);
    // Both lists follow the set's run order, so an outcome's index is also its derived item's; the
    // double bound keeps it valid in both.
    for (std::size_t i = 0; i < again.items.size() && i < derived.items.size(); ++i) {
      if (const auto at = again.items[i].replacedAt()) derived.secondRun.push_back({i, *at});
    }
  }
  return derived;
}

}  // namespace greltix::authoring
