/*
 * Looks up a named entry through PatchLibrary and records where its tag and data lie. When that
 * gives no length, or leaves the file at its end, the raw bytes are searched for the tag instead.
 * This lets whyMissing tell an absent name from a length field that is 0 or cut short. Positions
 * are 1-based.
 */
#include "libtool/EntryLookup.h"

#include <string>

#include "library/PatchLibrary.h"
#include "libtool/TextFormat.h"

namespace greltix::libtool {

namespace {
constexpr std::int64_t kTagBytes = 14;
constexpr std::int64_t kLengthBytes = 4;
}  // namespace

std::optional<std::int64_t> firstTagPosition(ByteView library, ByteView name) {
  const auto at = foldLetters(library).find(PatchLibrary::entryTag(name));
  if (at == ByteString::npos) return std::nullopt;
  return static_cast<std::int64_t>(at) + 1;
}

FoundEntry findNamedEntry(BinaryFile& files, int number, ByteView library, ByteView name) {
  FoundEntry found;
  found.name = ByteString(name);
  found.length = PatchLibrary(files).findEntry(name, number);
  const auto size = static_cast<std::int64_t>(library.size());
  if (found.length != 0 && !files.atEnd(number)) {
    // The lookup leaves the file on the first byte of the entry data.
    found.dataPosition = files.currentPosition(number);
    found.tagPosition = found.dataPosition - kTagBytes - kLengthBytes;
  } else {
    found.tagPosition = firstTagPosition(library, name);
    if (found.tagPosition) {
      found.dataPosition = *found.tagPosition + kTagBytes + kLengthBytes;
      // With 100 library bytes, a tag at 83 puts the data at 101: the length field is whole and
      // the data empty. A tag at 84 gives 102, so the field itself is cut.
      found.lengthCutShort = found.dataPosition > size + 1;
    }
  }
  // Counts to the end of the library, not of the entry.
  if (found.tagPosition) found.bytesAfter = found.lengthCutShort ? 0 : size + 1 - found.dataPosition;
  return found;
}

std::string FoundEntry::whyMissing(const std::string& libraryName) const {
  if (!tagPosition) return printable(name) + " is not in " + libraryName;
  const std::string where = " (tag at position " + std::to_string(*tagPosition) + ")";
  if (lengthCutShort) {
    return printable(name) + "'s length field is cut short by the end of " + libraryName + where;
  }
  return printable(name) + " has a length field of 0, which reads as missing" + where;
}

}  // namespace greltix::libtool
