// SPDX-License-Identifier: MIT
#include "authoring/entries/EntryRename.h"

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/SameLookups.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"

namespace greltix::authoring {

// Rewrites the tag of one library entry in a copy and checks the outcome with the program's own
// lookup. The old name must lead to a present entry that stands on its own, and the new name must
// suit its kind and not be found elsewhere in the library. The tag is then replaced in place, and
// two checks follow: the new name finds the same position and length, and other names find what
// they did before. A failed check throws, leaving the caller's library as it was.
Renaming renameEntry(const ToolFile& libraryFile, ByteView oldName, ByteView newName, const Warnings& warnings,
                     Objections& objections) {
  const ByteString& library = libraryFile.bytes;
  const std::string& shown = libraryFile.shown;
  const std::string nothing = "; nothing was renamed";
  LibraryView view(library);
  const LibraryListing listing = listLibrary(library);
  const EntryFacts found = findNamedEntry(view, file::kOrgLibrary, oldName);
  // As greltix reads it: a tag whose length field is 0 is no entry, and has no name to change.
  if (!found.present()) throw ToolError(found.whyMissing(shown) + nothing);
  const std::int64_t at = *found.tagPosition;
  const ListedEntry* entry = listing.at(at);
  if (entry == nullptr || entry->insideOf) {
    throw ToolError(shown + ": the lookup finds " + quoted(oldName) + " at " + std::to_string(at) +
                    ", inside the data of another entry: renaming it would change that entry's data" + nothing);
  }
  checkKindUsedBySets(newName, entry->kind, warnings);
  const ByteString oldTag = entryformat::lookupTag(oldName), newTag = entryformat::lookupTag(newName);
  const ByteString folded = foldLetters(library);
  // A change of letter case alone leaves the lookup tag the same. The search below would then find
  // the entry itself and refuse it, so it is skipped, and just the stored spelling changes.
  if (newTag != oldTag) {
    // Any bytes the lookup would take for the new name's tag, entry or not.
    if (const auto other = folded.find(newTag); other != ByteString::npos) {
      // Both orders are refused. With the entry at 500, a match at 200 would be found ahead of it,
      // and a match at 800 would be hidden behind it.
      const auto position = static_cast<std::int64_t>(other) + 1;
      throw ToolError(shown + ": the lookup finds " + quoted(newName) + " at " + std::to_string(position) +
                      (position < at ? ", before " + quoted(oldName) + " at " + std::to_string(at) +
                                           ": the renamed entry would never be used"
                                     : ", after " + quoted(oldName) + " at " + std::to_string(at) +
                                           ": the renamed entry would be found instead of it") +
                      nothing);
    }
    for (const ListedEntry& later : listing.entries) {
      if (later.position > at && entryformat::lookupTag(later.name) == oldTag) {
        objections.raise("the later entry " + quoted(later.name) + " at " + std::to_string(later.position) +
                         " has the tag of " + quoted(oldName) + ": the lookup finds it for " + quoted(oldName) +
                         " once this one is renamed");
        // One objection is enough: the first later entry with the tag is the one the lookup
        // reaches.
        break;
      }
    }
  }
  ByteString updated = library;
  // The new tag fills the bytes of the old one, so the length field, the data and the positions of
  // other entries stay put.
  updated.replace(static_cast<std::size_t>(at - 1), entryformat::kTagBytes, entryformat::storedTag(newName));

  LibraryView after(updated);
  const EntryFacts renamed = findNamedEntry(after, file::kOrgLibrary, newName);
  if (renamed.tagPosition != at || renamed.length != found.length) {
    throw ToolError(shown + ": the lookup would not find " + quoted(newName) + " at " + std::to_string(at) + nothing);
  }
  // Both tags are left out of the comparison, since the old name is meant to lose this entry and
  // the new one to gain it.
  if (const auto changed = changedLookup(library, listing, updated, {oldTag, newTag})) {
    throw ToolError(shown + ": renaming would change what the lookup finds for " + quoted(*changed) + nothing);
  }
  return {at, std::move(updated)};
}

}  // namespace greltix::authoring
