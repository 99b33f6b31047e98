/*
 * Builds library entries and adds them to a library file, or replaces them there, without
 * disturbing what the lookup finds for other names. addEntry lists the existing library, composes
 * the updated bytes in memory and has verify run lookups on the old and new versions before the
 * disk is touched. A refusal is thrown as an error, so the file stays as it was. Positions are
 * 1-based and have 1 taken off wherever they index into the bytes.
 */
#include "libtool/LibraryEdit.h"

#include <algorithm>

#include "library/FileNumbers.h"
#include "library/PatchLibrary.h"
#include "libtool/CommandErrors.h"
#include "libtool/EntryLookup.h"
#include "libtool/LibraryListing.h"
#include "libtool/MemoryRun.h"
#include "libtool/TextFormat.h"
#include "libtool/ToolFiles.h"

namespace greltix::libtool {

namespace {

constexpr std::size_t kNameBytes = 12;

void appendLittleEndian(ByteString& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Pads the name with blanks, or cuts it, to 12 bytes, so the tag has 14 bytes and the whole head
// 18. A texture of 32 x 16 has 4 + 512 = 516 data bytes, stored as 04 02 00 00 in hexadecimal,
// lowest byte first.
ByteString entryHead(ByteView name, std::size_t dataBytes) {
  ByteString head = ">";
  head += name;
  head.resize(1 + kNameBytes, ' ');
  head += '<';
  appendLittleEndian(head, static_cast<std::uint32_t>(dataBytes), 4);
  return head;
}

// The bytes an entry's data covers, as the listing walks it.
std::int64_t dataEnd(const ListedEntry& entry) {
  // This is the position just after the data, where a following entry may start. The smaller of
  // the two counts keeps a length field that promises too much from reaching past the file.
  return entry.dataPosition() + std::min(entry.dataBytes, entry.available);
}

ByteView dataOf(ByteView library, const FoundEntry& found, std::int64_t bytes) {
  if (!found.tagPosition || found.lengthCutShort) return {};
  const auto from = static_cast<std::size_t>(found.dataPosition - 1);
  // The start is held to the library's size because substr throws beyond it; a count that is too
  // large is simply shortened.
  return library.substr(std::min(from, library.size()), static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0)));
}

// Every name that the old library resolves must find the same length field
// and data in the new one; the new name must find the new entry.
void verify(ByteView oldLibrary, const LibraryListing& oldListing, ByteView newLibrary, ByteView name,
            ByteView entryBytes, std::int64_t position, const std::string& libraryPath) {
  MemoryRun before{ByteString(), ByteString(oldLibrary)};
  MemoryRun after{ByteString(), ByteString(newLibrary)};
  const ByteString tag = PatchLibrary::entryTag(name);
  const FoundEntry added = findNamedEntry(after.files(), file::kOrgLibrary, newLibrary, name);
  const auto size = static_cast<std::int64_t>(entryBytes.size());
  // The position must match as well as the data: an equal entry found elsewhere would mean that
  // the new one is never reached.
  if (added.tagPosition != position || dataOf(newLibrary, added, size - std::int64_t{kEntryHeadBytes}) != entryBytes.substr(kEntryHeadBytes)) {
    throw ToolError(libraryPath + ": the lookup would not find the new entry " + quoted(name) +
                    " at " + std::to_string(position) + "; nothing was written");
  }
  for (const ListedEntry& entry : oldListing.entries) {
    // The added name is left out, as its data is meant to change; it was checked above.
    if (PatchLibrary::entryTag(entry.name) == tag) continue;
    const FoundEntry old = findNamedEntry(before.files(), file::kOrgLibrary, oldLibrary, entry.name);
    const FoundEntry now = findNamedEntry(after.files(), file::kOrgLibrary, newLibrary, entry.name);
    // The entry's own data: as many bytes as the listing walks for it.
    const ListedEntry* listed = old.tagPosition ? oldListing.at(*old.tagPosition) : nullptr;
    const std::int64_t bytes = listed != nullptr ? std::min(listed->dataBytes, listed->available) : 0;
    // Positions are not compared, because a replacement of another size moves everything behind
    // it. What this catches is, for instance, new data that contains the tag of a later entry and
    // so draws the lookup to itself. A name that lands on no listed entry is compared by length
    // field alone.
    if (old.length != now.length || dataOf(oldLibrary, old, bytes) != dataOf(newLibrary, now, bytes)) {
      throw ToolError(libraryPath + ": adding " + quoted(name) + " would change what the lookup finds for " +
                      quoted(entry.name) + "; nothing was written");
    }
  }
}

}  // namespace

void checkEntryName(ByteView name) {
  if (name.empty()) throw UsageError("the entry name is empty");
  // Refused here because entryHead would cut the name without a word, and two long names could end
  // up with the same tag.
  if (name.size() > kNameBytes) {
    throw UsageError("the entry name " + quoted(name) + " has " + std::to_string(name.size()) +
                     " bytes; a library holds at most 12 (it would be cut to " +
                     quoted(name.substr(0, kNameBytes)) + ")");
  }
  for (const char c : name) {
    // Made unsigned first, since a plain char above 0x7F may be negative and the range test would
    // then depend on the platform.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '<' || c == '>') {
      throw UsageError("the entry name " + quoted(name) +
                       " may hold only printable ASCII, without blanks, \"<\" and \">\"");
    }
  }
}

void checkKindUsedBySets(ByteView name, EntryKind kind, const ToolOutput& output) {
  const auto kindText = [](EntryKind of) { return of == EntryKind::Texture ? "texture" : "colour"; };
  const auto used = kindUsedBySets(name);
  if (used && *used != kind) {
    throw ToolError("the built-in sets use " + quoted(name) + " as a " + kindText(*used) + " entry, not a " +
                    kindText(kind) + " entry");
  }
  if (!used) output.warning("no built-in set looks up " + quoted(name));
}

// Only the name is folded, so tail must already be in folded letters. The name must also be longer
// than the tail: ".org" alone does not count as ending in ".org".
bool endsWithFolded(ByteView name, ByteView tail) {
  return name.size() > tail.size() && foldLetters(name.substr(name.size() - tail.size())) == tail;
}

// The row length is stored times 8, so 32 becomes 256, and the product has to fit the two-byte
// field. The rows are taken as given: the caller must supply width times height bytes.
ByteString textureEntryBytes(ByteView name, int width, int height, ByteView rows) {
  ByteString data;
  appendLittleEndian(data, static_cast<std::uint32_t>(8 * width), 2);
  appendLittleEndian(data, static_cast<std::uint32_t>(height), 2);
  data += rows;
  return entryHead(name, data.size()) + data;
}

ByteString colourEntryBytes(ByteView name, ByteView data) { return entryHead(name, data.size()) + ByteString(data); }

LibraryFile LibraryFile::read(const std::string& path) {
  LibraryFile file;
  file.path = path;
  file.exists = fileExists(path);
  // A file that does not exist leaves the bytes empty, and addEntry then treats it as an empty
  // library whose first entry goes to position 1.
  if (file.exists) file.bytes = readWholeFile(path);
  return file;
}

AddedEntry addEntry(const LibraryFile& libraryFile, ByteView name, ByteView entryBytes, bool replace,
                    const ToolOutput& output) {
  AddedEntry added;
  const std::string& libraryPath = libraryFile.path;
  const ByteString& library = libraryFile.bytes;
  MemoryRun run{ByteString(), library};
  const LibraryListing listing = listLibrary(run);
  const ByteString tag = PatchLibrary::entryTag(name);
  const FoundEntry existing = findNamedEntry(run.files(), file::kOrgLibrary, library, name);

  ByteString updated;
  // A tag whose length field is 0 or cut short also has a position, so such an entry counts as
  // already there and is not added a second time.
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
    // A length field that is too large can stretch over the entries behind it. Cutting out that
    // range would take them along, so the replacement is refused.
    for (const ListedEntry& other : listing.entries) {
      if (other.position > at && other.position < dataEnd(*old)) {
        throw ToolError(libraryPath + ": the data of " + quoted(name) + " at " + std::to_string(at) +
                        " covers the tag of " + quoted(other.name) + " at " + std::to_string(other.position) +
                        "; replacing it would remove that entry");
      }
    }
    // The old entry is the half-open range from..to. At position 58 with 516 data bytes, the data
    // starts at 76 and ends before 592, so the bytes 57 to 590 go, 534 in all.
    const auto from = static_cast<std::size_t>(at - 1);
    const auto to = static_cast<std::size_t>(dataEnd(*old) - 1);
    updated = library.substr(0, from) + ByteString(entryBytes) + library.substr(std::min(to, library.size()));
    added.position = at;
    added.replaced = true;
    for (const ListedEntry& other : listing.entries) {
      if (other.position > at && PatchLibrary::entryTag(other.name) == tag) {
        output.note("a later entry with the same tag stays at " + std::to_string(other.position) +
                    " (the lookup never reaches it)");
      }
    }
  } else {
    // Walks backwards past tags that lie inside other data to the last entry that stands on its
    // own. Only that one can reach the end of the file and swallow appended bytes, so the loop
    // ends after it.
    for (auto entry = listing.entries.rbegin(); entry != listing.entries.rend(); ++entry) {
      if (entry->insideOf) continue;
      if (!entry->complete()) {
        throw ToolError(libraryPath + ": its last entry " + quoted(entry->name) + " at " +
                        std::to_string(entry->position) + " is cut short by the end of the file: what is " +
                        "appended would become part of its data; complete or replace it first");
      }
      break;
    }
    updated = library + ByteString(entryBytes);
    added.position = static_cast<std::int64_t>(library.size()) + 1;
  }
  if (static_cast<std::int64_t>(updated.size()) > kLargestFile) {
    throw ToolError(libraryPath + ": the library would grow beyond the positions the program can reach");
  }
  // Must come before the writing below, because its errors promise that nothing was written.
  verify(library, listing, updated, name, entryBytes, added.position, libraryPath);

  if (added.replaced) {
    replaceFile(libraryPath, updated);
  } else {
    // Appending leaves the existing bytes on disk alone; in this case the updated copy served only
    // for the checks.
    appendToFile(libraryPath, entryBytes);
  }
  return added;
}

// The library must be the one read before the addition, as its exists flag tells whether the file
// is new.
std::string additionText(const AddedEntry& added, ByteView name, const LibraryFile& library) {
  return (added.replaced ? "replaced " : "added ") + quoted(name) + " in " + library.path +
         (library.exists ? "" : " (a new file)") + " at position " + std::to_string(added.position);
}

}  // namespace greltix::libtool
