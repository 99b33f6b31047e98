/*
 * Predicts how a patch run will treat one item by making the patch's lookups and header reads on
 * an in-memory run, in the patch's order. checkItem takes the texture or the colour path, and both
 * fill one ItemCheck in place. Its fate starts as Ready and changes when a check finds a reason;
 * warnings collect beside it. The lookups move the file positions of the run, so a header has to
 * be read straight after the lookup of its own entry.
 */
#include "libtool/ItemCheck.h"

#include "library/FileNumbers.h"
#include "libtool/TextFormat.h"
#include "platform/Failure.h"

namespace greltix::libtool {

namespace {

constexpr int kLevelRowBytes = 256;
constexpr std::int64_t kColourWindow = 1000;
// Windows start every 800 bytes and hold 1000. A pattern of 201 bytes at offset 799 ends at offset
// 999, still inside the first window; one at 800 starts the next window. With 202 bytes, the
// pattern at 799 would need offset 1000 and fit in neither.
constexpr std::int64_t kColourOverlap = 201;  // windows overlap by 200: longer patterns can fall between

std::string at(const FoundEntry& entry) {
  return entry.tagPosition ? " at " + std::to_string(*entry.tagPosition) : std::string();
}

// Where the lookup lands, when that is not an entry of its own.
void warnAboutLanding(ItemCheck& check, const FoundEntry& entry, const LibraryListing& listing) {
  if (!entry.present() || !entry.tagPosition) return;
  // The listing is asked for the tag's own position, so a tag that lies within another entry's
  // data is recognised by insideOf, although the lookup accepts it like any other.
  const ListedEntry* listed = listing.at(*entry.tagPosition);
  if (listed != nullptr && listed->insideOf) {
    check.warnings.push_back("the lookup takes the tag of " + printable(entry.name) + " at " +
                             std::to_string(*entry.tagPosition) + ", inside the data of the entry at " +
                             std::to_string(*listed->insideOf));
  }
}

void stop(ItemCheck& check, const FoundEntry& missing, const std::string& libraryName) {
  check.fate = ItemFate::Stops;
  check.failureCode = failure::kStop;
  check.reason = missing.whyMissing(libraryName);
}

void fail(ItemCheck& check, std::uint16_t code, const std::string& why) {
  check.fate = ItemFate::Fails;
  check.failureCode = code;
  check.reason = why;
}

// Leaves failureCode at 0, because the run does not end at such an item.
void never(ItemCheck& check, const std::string& why) {
  check.fate = ItemFate::NeverApplies;
  check.reason = why;
}

// Reads from the current position of the file, so findNamedEntry must have just found this entry
// under the same number. The RunEnd of a header that is cut short is turned into the item's fate
// with the failure code it carries, and the empty result tells the caller to stop checking.
std::optional<TextureHeader> readHeader(ItemCheck& check, BinaryFile& files, int number,
                                        const FoundEntry& entry, const std::string& libraryName) {
  try {
    return readTextureHeader(files, number);
  } catch (const RunEnd& end) {
    fail(check, end.failureCode,
         "the header of " + printable(entry.name) + at(entry) + " is cut short by the end of " + libraryName);
    return std::nullopt;
  }
}

// A missing .org entry stops the run; the .mod entry is looked up as well,
// only to tell whether it is missing too.
bool findOrgEntry(ItemCheck& check, MemoryRun& run, const std::string& libraryName) {
  check.org = findNamedEntry(run.files(), file::kOrgLibrary, run.library(), check.item.orgName());
  if (check.org.present()) return true;
  stop(check, check.org, libraryName);
  check.mod = findNamedEntry(run.files(), file::kModLibrary, run.library(), check.item.modName());
  if (!check.mod.present()) check.warnings.push_back(check.mod.whyMissing(libraryName) + " either");
  return false;
}

// A missing .mod entry stops the run.
bool findModEntry(ItemCheck& check, MemoryRun& run, const std::string& libraryName) {
  check.mod = findNamedEntry(run.files(), file::kModLibrary, run.library(), check.item.modName());
  if (check.mod.present()) return true;
  stop(check, check.mod, libraryName);
  return false;
}

// The early returns keep the patch's order of failures: a damaged .org header is reported even if
// the .mod entry is missing too, since the run would end before looking for it.
void checkTexture(ItemCheck& check, MemoryRun& run, const std::string& libraryName) {
  BinaryFile& files = run.files();
  // The order of the patch: .org lookup and header, then .mod lookup and header.
  if (!findOrgEntry(check, run, libraryName)) return;
  check.orgHeader = readHeader(check, files, file::kOrgLibrary, check.org, libraryName);
  if (!check.orgHeader) return;
  // The 4 bytes are the two header fields. What remains is counted to the end of the library, so
  // an entry followed by others is not called short here, whatever its length field says.
  const std::int64_t orgRowBytes = check.org.bytesAfter - 4;
  if (!findModEntry(check, run, libraryName)) return;
  check.modHeader = readHeader(check, files, file::kModLibrary, check.mod, libraryName);
  if (!check.modHeader) return;
  const std::int64_t modRowBytes = check.mod.bytesAfter - 4;

  const TextureHeader& org = *check.orgHeader;
  const TextureHeader& mod = *check.modHeader;
  if (!org.sameShape(mod)) {
    check.fate = ItemFate::Skipped;
    check.reason = "the headers differ: " + printable(check.org.name) + " is " + shapeText(org) + ", " +
                   printable(check.mod.name) + " is " + shapeText(mod) + "; the patch skips the item";
    return;
  }
  if (org.first != mod.first) {
    check.warnings.push_back("the first header values differ (" + std::to_string(org.first) + " and " +
                             std::to_string(mod.first) + ") but give the same row length");
  }
  const int width = org.width();
  const int rows = org.rows();
  // Computed in 64 bits, with a negative row count taken as 0 so that the product cannot turn
  // negative through it. A shape of 32 x 16 gives 512.
  const std::int64_t blockBytes = std::int64_t{width} * std::max(rows, 0);
  // The order of the cases matters: a negative width ends the run and so comes before the cases
  // where the patch merely does nothing. The comparison with blockBytes comes last, when width and
  // rows are known to be positive. For 32 x 16, an .org entry with 300 row bytes left in the
  // library can never match 512.
  if (width < 0) {
    fail(check, failure::kIllegalCall,
         "the row length is negative (first header value " + std::to_string(org.first) +
             "): reading the first row fails");
  } else if (width > kLevelRowBytes) {
    never(check, "rows of " + std::to_string(width) + " bytes never fit in a level row of 256");
  } else if (width == 0 || rows <= 0) {
    never(check, "the header gives nothing to replace (" + shapeText(org) +
                     "): the patch reports it replaced and writes nothing");
  } else if (orgRowBytes < blockBytes) {
    never(check, printable(check.org.name) + " holds only " + std::to_string(std::max<std::int64_t>(orgRowBytes, 0)) +
                     " of its " + std::to_string(blockBytes) + " row bytes: a short row never matches");
  }
  // Only the .org rows decide whether there is a match, so missing .mod rows leave the item Ready
  // and give a warning. If the fate has already changed, nothing is written and the warning would
  // mislead.
  if (check.fate == ItemFate::Ready && modRowBytes < blockBytes) {
    check.warnings.push_back(printable(check.mod.name) + " holds only " +
                             std::to_string(std::max<std::int64_t>(modRowBytes, 0)) + " of its " +
                             std::to_string(blockBytes) + " row bytes: the patch writes only those");
  }
}

void checkColour(ItemCheck& check, MemoryRun& run, const std::string& libraryName) {
  if (!findOrgEntry(check, run, libraryName)) return;
  // Keeps the lower 16 bits and reads them as signed: a length of 65541 gives 5, and 65535 gives
  // -1.
  const auto count = static_cast<std::int16_t>(static_cast<std::uint32_t>(check.org.length) & 0xFFFF);
  check.count = count;
  // Looked up before the count is judged, so a missing .mod entry is reported as a stop even when
  // the count is negative and would fail later.
  if (!findModEntry(check, run, libraryName)) return;
  if (check.org.length != count) {
    check.warnings.push_back("the length field of " + printable(check.org.name) + " is " +
                             std::to_string(check.org.length) + ": the patch takes its lower 16 bits, " +
                             std::to_string(count));
  }
  if (count < 0) {
    fail(check, failure::kIllegalCall, "the count of " + printable(check.org.name) + " reads as " +
                                           std::to_string(count) + ": reading the pattern fails");
    return;
  }
  // Goes from the plainest obstacle to the mildest. The first three cases rule out a match; the
  // last, from 202 to 1000 bytes, still allows one and so only warns.
  if (count == 0) {
    never(check, "the count of " + printable(check.org.name) + " is 0: there is no pattern to find");
  } else if (check.org.bytesAfter < count) {
    never(check, printable(check.org.name) + " holds only " + std::to_string(check.org.bytesAfter) +
                     " of its " + std::to_string(count) + " bytes: the pattern is cut short");
  } else if (count > kColourWindow) {
    never(check, "a pattern of " + std::to_string(count) + " bytes is longer than the 1000-byte window");
  } else if (count > kColourOverlap) {
    check.warnings.push_back("a pattern of " + std::to_string(count) +
                             " bytes is missed where it crosses a window boundary (windows start every "
                             "800 bytes); up to 201 bytes are always found");
  }
  if (check.fate != ItemFate::Ready) return;
  const std::string modName = printable(check.mod.name);
  // The end of the library is tested first, because there the patch runs out of bytes altogether.
  // Otherwise a .mod entry shorter than the count is read past its own end: with a count of 5 and
  // a length of 3, the last 2 bytes come from what follows it.
  if (check.mod.bytesAfter < count) {
    check.warnings.push_back(libraryName + " ends " + std::to_string(check.mod.bytesAfter) + " bytes after " +
                             modName + "'s length field: the patch writes only those of the " +
                             std::to_string(count) + " bytes");
  } else if (check.mod.length < count) {
    check.warnings.push_back(modName + " has " + std::to_string(check.mod.length) + " bytes, the patch writes " +
                             std::to_string(count) + ": the last " + std::to_string(count - check.mod.length) +
                             " come from whatever follows it in " + libraryName);
  } else if (check.mod.length > count) {
    check.warnings.push_back(modName + " has " + std::to_string(check.mod.length) +
                             " bytes: only the first " + std::to_string(count) + " are written");
  }
}

}  // namespace

std::string shapeText(const TextureHeader& header) {
  return std::to_string(header.width()) + " x " + std::to_string(header.rows());
}

std::string ItemCheck::entriesText() const {
  const auto side = [this](const FoundEntry& entry, const std::optional<TextureHeader>& header) {
    std::string text = printable(entry.name);
    // Appended piece by piece: g++ 12 warns wrongly about " " + a temporary string.
    if (header) {
      text += ' ';
      text += shapeText(*header);
    } else if (item.colour && entry.present()) {
      text += ' ';
      // Comparing addresses tells which side is being described. The .org side shows the 16-bit
      // count that the patch works with, the .mod side its full length field.
      text += std::to_string(&entry == &org ? count : std::int64_t{entry.length});
      text += " bytes";
    }
    text += entry.present() ? at(entry) : std::string(" missing");
    return text;
  };
  // The patch never looks up the .mod entry when the .org header fails.
  if (mod.name.empty()) return side(org, orgHeader);
  return side(org, orgHeader) + ", " + side(mod, modHeader);
}

ItemCheck checkItem(const SetItem& item, MemoryRun& run, const std::string& libraryName,
                    const LibraryListing& listing) {
  ItemCheck check;
  check.item = item;
  if (item.colour) {
    checkColour(check, run, libraryName);
  } else {
    checkTexture(check, run, libraryName);
  }
  // Done whatever the fate, since a surprising landing place may explain it. An entry that was not
  // found or not looked up has no tag position and is passed over.
  warnAboutLanding(check, check.org, listing);
  warnAboutLanding(check, check.mod, listing);
  return check;
}

}  // namespace greltix::libtool
