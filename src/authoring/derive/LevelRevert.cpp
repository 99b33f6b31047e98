// SPDX-License-Identifier: MIT
#include "authoring/derive/LevelRevert.h"

#include <algorithm>

#include "authoring/entries/LibraryListing.h"
#include "authoring/preview/ItemCheck.h"
#include "library/EntryFormat.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

ByteView bytesAt(ByteView library, std::int64_t position, std::int64_t count) {
  const auto from = static_cast<std::size_t>(std::max<std::int64_t>(position - 1, 0));
  if (position < 1 || from >= library.size()) return {};
  return library.substr(from, static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
}

// The inverse entries of an item that ran to its end with the library, or
// nothing when its bytes are not all there: what greltix writes becomes
// what is searched for, and what it searched for what is written.
std::optional<ByteString> inverseEntries(const SetItem& item, const PatchOutcome& outcome, ByteView library) {
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    const std::int64_t bytes = std::int64_t{texture->orgHeader.width()} * texture->orgHeader.rows();
    const ByteView org = bytesAt(library, texture->org.dataPosition + entryformat::kTextureHeaderBytes, bytes);
    const ByteView mod = bytesAt(library, texture->mod.dataPosition + entryformat::kTextureHeaderBytes, bytes);
    if (static_cast<std::int64_t>(org.size()) < bytes || static_cast<std::int64_t>(mod.size()) < bytes) {
      return std::nullopt;
    }
    return entryformat::encodeTextureEntry(item.orgName(), texture->orgHeader, mod) +
           entryformat::encodeTextureEntry(item.modName(), texture->orgHeader, org);
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  const ByteView org = bytesAt(library, colour.org.dataPosition, colour.count);
  const ByteView written = bytesAt(library, colour.mod.dataPosition, colour.count);
  if (static_cast<std::int64_t>(org.size()) < colour.count ||
      static_cast<std::int64_t>(written.size()) < colour.count) {
    return std::nullopt;
  }
  return entryformat::encodeColourEntry(item.orgName(), written) + entryformat::encodeColourEntry(item.modName(), org);
}

}  // namespace

bool Reversion::anyNotFound() const {
  return std::any_of(items.begin(), items.end(),
                     [](const RevertedItem& item) { return item.step == RevertedItem::Step::NotFound; });
}

Reversion revertLevel(ByteView level, ByteView library, const std::string& libraryName, ModificationSetId set) {
  Reversion reversion;
  const LibraryListing listing = listLibrary(library);
  ByteString inverse;
  std::vector<SetItem> backwards;
  std::vector<std::size_t> indexOf;
  bool stopped = false;
  for (const SetItem& item : setItems(set)) {
    RevertedItem& reverted = reversion.items.emplace_back();
    reverted.item = item;
    if (stopped) continue;
    const ItemCheck check = checkItem(item, library, libraryName, listing);
    if (check.endsRun()) {
      reverted.step = RevertedItem::Step::StopsTheRun;
      reverted.reason = check.reason;
      stopped = true;
      continue;
    }
    if (check.fate != ItemFate::Ready) {
      reverted.step =
          check.fate == ItemFate::PassesOver ? RevertedItem::Step::PassesOver : RevertedItem::Step::NoChange;
      reverted.reason = check.reason;
      continue;
    }
    // The item's outcome on its own says where its entries' bytes are.
    const auto entries = inverseEntries(item, check.outcome, library);
    if (!entries) {
      reverted.step = RevertedItem::Step::NoChange;
      reverted.reason = "its entries' rows are cut short by the end of " + libraryName;
      continue;
    }
    reverted.step = RevertedItem::Step::NotFound;
    inverse += *entries;
    backwards.insert(backwards.begin(), item);
    indexOf.insert(indexOf.begin(), reversion.items.size() - 1);
  }

  CopyRun run = runOnCopy(backwards, level, inverse);
  for (std::size_t i = 0; i < run.items.size(); ++i) {
    if (const auto at = run.items[i].replacedAt()) {
      RevertedItem& reverted = reversion.items[indexOf[i]];
      reverted.step = RevertedItem::Step::Reverted;
      reverted.position = *at;
    }
  }

  // The set run again on the result, over the level given: only the places
  // the two runs wrote can differ from it. It runs on the result itself, and
  // its writes are taken back after, rather than copy what the first wrote.
  const std::size_t backwardWrites = run.level.writes().size();
  const std::vector<SetItem> all = setItems(set);
  CopyRun again = runOnCopy(all, std::move(run.level), library);
  const OverlayFile::Differences differences = again.level.differencesFrom(level);
  reversion.differingBytes = differences.bytes;
  if (differences.first) reversion.firstDifference = *differences.first + 1;
  again.level.undoWrites(backwardWrites);
  reversion.level = std::move(again.level);
  return reversion;
}

}  // namespace greltix::authoring
