// SPDX-License-Identifier: MIT
#include "authoring/entries/SameLookups.h"

#include <algorithm>

#include "authoring/entries/EntryFacts.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"

namespace greltix::authoring {

// Runs the same lookup on the old and the new library, once per distinct tag of the old listing,
// and returns the entry's name at the first difference. Names found only in the new library are
// not looked at.
std::optional<ByteString> changedLookup(ByteView oldLibrary, const LibraryListing& oldListing, ByteView newLibrary,
                                        const std::set<ByteString>& except) {
  LibraryView before(oldLibrary);
  LibraryView after(newLibrary);
  std::set<ByteString> compared;
  for (const ListedEntry& entry : oldListing.entries) {
    const ByteString tag = entryformat::lookupTag(entry.name);
    if (except.count(tag) != 0 || !compared.insert(tag).second) continue;
    const EntryFacts old = findNamedEntry(before, file::kOrgLibrary, entry.name);
    const EntryFacts now = findNamedEntry(after, file::kOrgLibrary, entry.name);
    const ListedEntry* listed = old.tagPosition ? oldListing.at(*old.tagPosition) : nullptr;
    // The listing bounds the comparison: an entry with 100 data bytes, 60 of them available, is
    // compared over 60. A lookup that leads to no listed position gives 0, and then only the
    // lengths decide.
    const auto bytes = static_cast<std::size_t>(listed != nullptr ? std::min(listed->dataBytes, listed->available) : 0);
    if (old.length != now.length || old.data(oldLibrary).substr(0, bytes) != now.data(newLibrary).substr(0, bytes)) {
      return entry.name;
    }
  }
  return std::nullopt;
}

}  // namespace greltix::authoring
