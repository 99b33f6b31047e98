// SPDX-License-Identifier: MIT
#include "authoring/entries/LibraryEdit.h"

#include <algorithm>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

using entryformat::kNameBytes;

// The bytes an entry's data covers, as the listing walks it.
std::int64_t dataEnd(const ListedEntry& entry) {
  // The first position after the data. An entry that claims 500 bytes with 120 left in the file
  // ends after those 120, so the result stays within one past the end of the library.
  return entry.dataPosition() + std::min(entry.dataBytes, entry.available);
}

ByteView dataOf(ByteView library, const EntryFacts& found, std::int64_t bytes) {
  // A negative count becomes 0 here, as the cast to an unsigned size would turn it into a huge one
  // and take in the rest of the library.
  return found.data(library).substr(0, static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0)));
}

// Every name that the old library resolves must find the same length field
// and data in the new one; the new name must find the new entry.
void verify(ByteView oldLibrary, const LibraryListing& oldListing, ByteView newLibrary, ByteView name,
            ByteView entryBytes, std::int64_t position, const std::string& libraryPath) {
  MemoryRun before(ByteView(), oldLibrary);
  MemoryRun after(ByteView(), newLibrary);
  const ByteString tag = entryformat::lookupTag(name);
  const EntryFacts added = findNamedEntry(after.files(), file::kOrgLibrary, newLibrary, name);
  // The entry bytes hold the tag and the length field ahead of the data, so they must be at least
  // kHeadBytes long or this size would wrap.
  const auto dataBytes = static_cast<std::int64_t>(entryBytes.size() - entryformat::kHeadBytes);
  if (added.tagPosition != position ||
      dataOf(newLibrary, added, dataBytes) != entryBytes.substr(entryformat::kHeadBytes)) {
    throw ToolError(libraryPath + ": the lookup would not find the new entry " + quoted(name) + " at " +
                    std::to_string(position) + "; nothing was written");
  }
  for (const ListedEntry& entry : oldListing.entries) {
    // Names with the new entry's tag are meant to find something else now, and the check above has
    // covered them.
    if (entryformat::lookupTag(entry.name) == tag) continue;
    const EntryFacts old = findNamedEntry(before.files(), file::kOrgLibrary, oldLibrary, entry.name);
    const EntryFacts now = findNamedEntry(after.files(), file::kOrgLibrary, newLibrary, entry.name);
    // The entry's own data: as many bytes as the listing walks for it.
    const ListedEntry* listed = old.tagPosition ? oldListing.at(*old.tagPosition) : nullptr;
    // The old listing sets how much is compared in both libraries. Where the lookup lands on a
    // place the listing does not know, this is 0 and the length fields alone are compared.
    const std::int64_t bytes = listed != nullptr ? std::min(listed->dataBytes, listed->available) : 0;
    // Positions are left out of the comparison: a replacement of another size moves the entries
    // after it, which does no harm as long as they read the same.
    if (old.length != now.length || dataOf(oldLibrary, old, bytes) != dataOf(newLibrary, now, bytes)) {
      throw ToolError(libraryPath + ": adding " + quoted(name) + " would change what the lookup finds for " +
                      quoted(entry.name) + "; nothing was written");
    }
  }
}

}  // namespace

void checkEntryName(ByteView name) {
  if (name.empty()) throw UsageError("the entry name is empty");
  if (name.size() > kNameBytes) {
    throw UsageError("the entry name " + quoted(name) + " has " + std::to_string(name.size()) +
                     " bytes; a library holds at most " + std::to_string(kNameBytes) + " (it would be cut to " +
                     quoted(name.substr(0, kNameBytes)) + ")");
  }
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // This leaves 0x21 to 0x7E without the two brackets. The brackets delimit a tag and blanks pad
    // a short name, so either one inside a name would blur where it ends.
    if (byte <= 0x20 || byte >= 0x7F || c == entryformat::kTagClose || c == entryformat::kTagOpen) {
      throw UsageError("the entry name " + quoted(name) +
                       " may hold only printable ASCII, without blanks, \"<\" and \">\"");
    }
  }
}

// A name the sets use for the other kind is an error, while a name they do not use at all is just
// worth a warning, since an entry may be meant for another set.
void checkKindUsedBySets(ByteView name, EntryKind kind, const ToolOutput& output) {
  const auto kindText = [](EntryKind of) { return of == EntryKind::Texture ? "texture" : "colour"; };
  const auto used = kindUsedBySets(name);
  if (used && *used != kind) {
    throw ToolError("the built-in sets use " + quoted(name) + " as a " + kindText(*used) + " entry, not a " +
                    kindText(kind) + " entry");
  }
  if (!used) output.warning("no built-in set looks up " + quoted(name));
}

bool endsWithFolded(ByteView name, ByteView tail) {
  // The name must be longer than the tail, so a name that is nothing but the tail gives false, and
  // the subtraction cannot wrap. Just the name is folded here: the tail has to be given in folded
  // form.
  return name.size() > tail.size() && foldLetters(name.substr(name.size() - tail.size())) == tail;
}

LibraryToEdit libraryToEdit(ToolFiles& files, const std::string& argument, bool force, const ToolOutput& output) {
  const ToolFile& library = files.readLibraryToEdit(argument, output);
  MemoryRun run(ByteView(), library.bytes);
  // The check comes before the claim below, so a file refused as no library is not claimed. With
  // force the same finding becomes a warning.
  if (const auto foreign = notALibrary(library.bytes, listLibrary(run), library.shown)) {
    if (!force) throw Refusal(*foreign + "; nothing was written (--force adds to it all the same)");
    output.warning(*foreign + "; --force: adding to it all the same");
  }
  return {library, files.claimLibrary(library)};
}

// Builds the new library in memory and hands it back for the caller to write; the file's own bytes
// are not touched. The entry bytes must be a complete entry, with tag and length field. A name
// that is found is replaced where it stands, and one that is not goes at the end.
AddedEntry addEntry(const ToolFile& libraryFile, ByteView name, ByteView entryBytes, bool replace,
                    const ToolOutput& output) {
  AddedEntry added;
  const std::string& libraryPath = libraryFile.shown;
  const ByteString& library = libraryFile.bytes;
  MemoryRun run(ByteView(), library);
  const LibraryListing listing = listLibrary(run);
  const ByteString tag = entryformat::lookupTag(name);
  const EntryFacts existing = findNamedEntry(run.files(), file::kOrgLibrary, library, name);

  ByteString updated;
  // The tag decides, not present(): an entry whose length field is 0 counts as already there and
  // needs replace too.
  if (existing.tagPosition) {
    const std::int64_t at = *existing.tagPosition;
    const ListedEntry* old = listing.at(at);
    std::string where = "at position " + std::to_string(at);
    if (old != nullptr && old->insideOf) where += ", inside the data of the entry at " + std::to_string(*old->insideOf);
    if (!replace) {
      throw ToolError(libraryPath + ": " + quoted(name) + " is already there (" + where +
                      "); use --replace to replace it");
    }
    if (old == nullptr || old->insideOf) {
      throw ToolError(libraryPath + ": the lookup finds " + quoted(name) + " " + where +
                      "; replacing it there would damage the entry around it");
    }
    for (const ListedEntry& other : listing.entries) {
      // With the old entry at 100 and its data ending before 150, a tag at 149 stops the
      // replacement, while one at 150 belongs to the neighbour and is kept.
      if (other.position > at && other.position < dataEnd(*old)) {
        throw ToolError(libraryPath + ": the data of " + quoted(name) + " at " + std::to_string(at) +
                        " covers the tag of " + quoted(other.name) + " at " + std::to_string(other.position) +
                        "; replacing it would remove that entry");
      }
    }
    const auto from = static_cast<std::size_t>(at - 1);
    const auto to = static_cast<std::size_t>(dataEnd(*old) - 1);
    // The old entry's bytes give way to the new ones. If the sizes differ, what follows moves by
    // the difference, which is why the other names are looked up again in verify.
    updated = library.substr(0, from) + ByteString(entryBytes) + library.substr(std::min(to, library.size()));
    added.position = at;
    added.replaced = true;
    for (const ListedEntry& other : listing.entries) {
      // Unlike a removal, a replacement leaves such an entry alone, because the new one still
      // stands ahead of it.
      if (other.position > at && entryformat::lookupTag(other.name) == tag) {
        output.note("a later entry with the same tag stays at " + std::to_string(other.position) +
                    " (the lookup never reaches it)");
      }
    }
  } else {
    for (auto entry = listing.entries.rbegin(); entry != listing.entries.rend(); ++entry) {
      if (entry->insideOf) continue;
      // The walk from the back stops at the last entry that is not inside another. If that one
      // claims 200 bytes and has 150, the first 50 appended bytes would be read as its data.
      if (!entry->complete()) {
        throw ToolError(libraryPath + ": its last entry " + quoted(entry->name) + " at " +
                        std::to_string(entry->position) + " is cut short by the end of the file: what is " +
                        "appended would become part of its data; complete or replace it first");
      }
      break;
    }
    updated = library + ByteString(entryBytes);
    // Positions count from 1, so an entry appended to 1000 bytes has its tag at 1001.
    added.position = static_cast<std::int64_t>(library.size()) + 1;
  }
  if (static_cast<std::int64_t>(updated.size()) > kLargestFile) {
    throw ToolError(libraryPath + ": the library would grow beyond the positions the program can reach");
  }
  // Runs while the old and the new library are both at hand. The new one is moved into the result
  // just after it passes.
  verify(library, listing, updated, name, entryBytes, added.position, libraryPath);
  added.library = std::move(updated);
  return added;
}

std::string additionText(const AddedEntry& added, ByteView name, const ToolFile& library) {
  return (added.replaced ? "replaced " : "added ") + quoted(name) + " in " + library.shown +
         (library.exists ? "" : " (a new file)") + " at position " + std::to_string(added.position);
}

}  // namespace greltix::authoring
