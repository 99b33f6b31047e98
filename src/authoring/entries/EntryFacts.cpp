// SPDX-License-Identifier: MIT
#include "authoring/entries/EntryFacts.h"

#include <algorithm>
#include <string>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "library/EntryFormat.h"

namespace greltix::authoring {

// Finds a named entry's tag, length field and data in a library and explains a lookup that reads
// as missing. findNamedEntry takes the positions from the program's lookup when that finds an
// entry, and otherwise scans for the tag with firstTagPosition, so that a length field of 0 or one
// cut short can be told from a name that is not there. Positions are 1-based, and tagPosition must
// be set before dataPosition means anything.
std::optional<std::int64_t> firstTagPosition(ByteView library, ByteView name) {
  const auto at = foldLetters(library).find(entryformat::lookupTag(name));
  if (at == ByteString::npos) return std::nullopt;
  return static_cast<std::int64_t>(at) + 1;
}

EntryFacts findNamedEntry(LibraryView& library, int number, ByteView name) {
  EntryFacts found;
  found.name = ByteString(name);
  const LibraryLookup lookup = library.find(name, number);
  // The tool reads libraries the program can address whole, so the lookup
  // has no reason to fail; should it, the tool says so rather than guess.
  if (lookup.failure) throw ToolError("the lookup of " + quoted(name) + " failed");
  found.length = lookup.lengthField;
  const auto size = static_cast<std::int64_t>(library.bytes().size());
  if (found.present() && lookup.dataPosition) {
    // The lookup leaves the file on the first byte of the entry data.
    found.dataPosition = *lookup.dataPosition;
    found.tagPosition = lookup.tagPosition();
  } else {
    found.tagPosition = firstTagPosition(library.bytes(), name);
    if (found.tagPosition) {
      found.dataPosition = *found.tagPosition + static_cast<std::int64_t>(entryformat::kHeadBytes);
      // In a library of 100 bytes, data position 101 means a whole length field with nothing after
      // it, while 102 means the field lacks its last byte.
      found.lengthCutShort = found.dataPosition > size + 1;
    }
  }
  // With 100 bytes and data at 91 this gives 101 - 91 = 10, the bytes 91 to 100.
  if (found.tagPosition) found.bytesAfter = found.lengthCutShort ? 0 : size + 1 - found.dataPosition;
  return found;
}

std::optional<EntryFacts> factsFoundBy(const FoundEntry& entry, ByteView library) {
  const auto size = static_cast<std::int64_t>(library.size());
  if (!entryformat::present(entry.lengthField) || entry.dataPosition < 1 || entry.dataPosition > size) {
    return std::nullopt;
  }
  EntryFacts found;
  found.name = entry.name;
  found.length = entry.lengthField;
  found.dataPosition = entry.dataPosition;
  found.tagPosition = found.dataPosition - static_cast<std::int64_t>(entryformat::kHeadBytes);
  found.bytesAfter = size + 1 - found.dataPosition;
  return found;
}

bool EntryFacts::present() const { return entryformat::present(length); }

ByteView EntryFacts::data(ByteView library) const {
  if (!tagPosition || lengthCutShort) return {};
  // The start is held to the library's size, so a library shorter than the facts say gives empty
  // data.
  const auto from = std::min(static_cast<std::size_t>(dataPosition - 1), library.size());
  return library.substr(from);
}

// For an entry that present() denies: the last text takes a length of 0 for granted.
std::string EntryFacts::whyMissing(const std::string& libraryName) const {
  if (!tagPosition) return printable(name) + " is not in " + libraryName;
  const std::string where = " (tag at position " + std::to_string(*tagPosition) + ")";
  if (lengthCutShort) {
    return printable(name) + "'s length field is cut short by the end of " + libraryName + where;
  }
  return printable(name) + " has a length field of 0, which reads as missing" + where;
}

}  // namespace greltix::authoring
