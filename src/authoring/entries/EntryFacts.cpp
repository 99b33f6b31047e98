// SPDX-License-Identifier: MIT
#include "authoring/entries/EntryFacts.h"

#include <algorithm>
#include <string>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "library/EntryFormat.h"
#include "library/PatchLibrary.h"
#include "platform/Failure.h"

namespace greltix::authoring {

std::optional<std::int64_t> firstTagPosition(ByteView library, ByteView name) {
  const auto at = foldLetters(library).find(entryformat::lookupTag(name));
  if (at == ByteString::npos) return std::nullopt;
  return static_cast<std::int64_t>(at) + 1;
}

EntryFacts findNamedEntry(BinaryFile& files, int number, ByteView library, ByteView name) {
  EntryFacts found;
  found.name = ByteString(name);
  // The tool reads libraries the program can address whole, so the lookup
  // has no reason to fail; should it, the tool says so rather than guess.
  if (endRaisedBy([&] { found.length = PatchLibrary(files).findEntry(name, number); })) {
    throw ToolError("the lookup of " + quoted(name) + " failed");
  }
  const auto size = static_cast<std::int64_t>(library.size());
  if (found.present() && !files.atEnd(number)) {
    // The lookup leaves the file on the first byte of the entry data.
    found.dataPosition = files.currentPosition(number);
    found.tagPosition = found.dataPosition - static_cast<std::int64_t>(entryformat::kHeadBytes);
  } else {
    found.tagPosition = firstTagPosition(library, name);
    if (found.tagPosition) {
      found.dataPosition = *found.tagPosition + static_cast<std::int64_t>(entryformat::kHeadBytes);
      found.lengthCutShort = found.dataPosition > size + 1;
    }
  }
  if (found.tagPosition) found.bytesAfter = found.lengthCutShort ? 0 : size + 1 - found.dataPosition;
  return found;
}

bool EntryFacts::present() const { return entryformat::present(length); }

ByteView EntryFacts::data(ByteView library) const {
  if (!tagPosition || lengthCutShort) return {};
  const auto from = std::min(static_cast<std::size_t>(dataPosition - 1), library.size());
  return library.substr(from);
}

std::string EntryFacts::whyMissing(const std::string& libraryName) const {
  if (!tagPosition) return printable(name) + " is not in " + libraryName;
  const std::string where = " (tag at position " + std::to_string(*tagPosition) + ")";
  if (lengthCutShort) {
    return printable(name) + "'s length field is cut short by the end of " + libraryName + where;
  }
  return printable(name) + " has a length field of 0, which reads as missing" + where;
}

}  // namespace greltix::authoring
