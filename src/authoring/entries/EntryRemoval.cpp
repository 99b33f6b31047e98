// SPDX-License-Identifier: MIT
#include "authoring/entries/EntryRemoval.h"

#include <algorithm>
#include <set>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/SameLookups.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"

namespace greltix::authoring {

namespace {

// Cuts named entries out of a copy of a library and proves by lookups that the rest still reads
// the same. removeEntries first settles which tag positions to take, refusing a name before a byte
// is copied, then walks the listing once, copying the stretches between the taken entries. The new
// library is searched for the removed names and compared with the old one before it is handed
// back. The walk relies on the listing being in file order and on taken entries not overlapping.
std::int64_t dataEnd(const ListedEntry& entry) {
  return entry.dataPosition() + std::min(entry.dataBytes, entry.available);
}

}  // namespace

Removal removeEntries(const ToolFile& libraryFile, const std::vector<ByteString>& names) {
  const ByteString& library = libraryFile.bytes;
  const std::string nothing = "; nothing was removed";
  LibraryView view(library);
  const LibraryListing listing = listLibrary(library);
  std::set<ByteString> tags;
  std::set<std::int64_t> taken;
  Removal removal;
  for (const ByteString& name : names) {
    const ByteString tag = entryformat::lookupTag(name);
    // Names are compared by their tags, so two that differ in letter case alone count as the same
    // name.
    if (!tags.insert(tag).second) throw UsageError(quoted(name) + " is named twice");
    const EntryFacts found = findNamedEntry(view, file::kOrgLibrary, name);
    if (!found.tagPosition) throw ToolError(found.whyMissing(libraryFile.shown) + nothing);
    const ListedEntry* first = listing.at(*found.tagPosition);
    if (first == nullptr || first->insideOf) {
      throw ToolError(libraryFile.shown + ": the lookup finds " + quoted(name) + " at " +
                      std::to_string(*found.tagPosition) + ", inside the data of another entry: removing it would " +
                      "damage that entry" + nothing);
    }
    for (const ListedEntry& entry : listing.entries) {
      // Goes on past the first match, since a later entry with this tag would answer the lookup
      // once the first is gone.
      if (entry.insideOf || entryformat::lookupTag(entry.name) != tag) continue;
      for (const ListedEntry& other : listing.entries) {
        if (other.position > entry.position && other.position < dataEnd(entry) && !other.insideOf) {
          throw ToolError(libraryFile.shown + ": the data of " + quoted(entry.name) + " at " +
                          std::to_string(entry.position) + " covers the tag of " + quoted(other.name) + " at " +
                          std::to_string(other.position) + nothing);
        }
      }
      taken.insert(entry.position);
    }
  }
  ByteString updated;
  std::size_t copiedUpTo = 0;
  for (const ListedEntry& entry : listing.entries) {
    if (taken.count(entry.position) == 0) continue;
    const auto from = static_cast<std::size_t>(entry.position - 1);
    const auto to = std::min(static_cast<std::size_t>(dataEnd(entry) - 1), library.size());
    // An entry at position 11 whose data ends before position 31 gives from 10 and to 30: the
    // bytes up to offset 10 are copied and 20 are left out. The check for covered tags keeps from
    // at or after copiedUpTo, without which the subtraction would wrap.
    updated += library.substr(copiedUpTo, from - copiedUpTo);
    copiedUpTo = to;
    removal.removed.push_back({entry.name, entry.position, static_cast<std::int64_t>(to - from)});
  }
  updated += library.substr(copiedUpTo);

  // The program's lookup on the result: the names are gone, the rest is as it was.
  LibraryView after(updated);
  for (const ByteString& name : names) {
    const EntryFacts still = findNamedEntry(after, file::kOrgLibrary, name);
    // Asks for a tag rather than a present entry, so a leftover tag with a length of 0 also stops
    // the removal.
    if (still.tagPosition) {
      throw ToolError(libraryFile.shown + ": the lookup would still find " + quoted(name) + " at " +
                      std::to_string(*still.tagPosition) + " in what is left" + nothing);
    }
  }
  // The removed tags are passed along as the lookups that are meant to change.
  if (const auto changed = changedLookup(library, listing, updated, tags)) {
    throw ToolError(libraryFile.shown + ": removing these would change what the lookup finds for " + quoted(*changed) +
                    nothing);
  }
  removal.entriesLeft = static_cast<std::int64_t>(listLibrary(updated).entries.size());
  removal.library = std::move(updated);
  return removal;
}

}  // namespace greltix::authoring
