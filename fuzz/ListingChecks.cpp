// SPDX-License-Identifier: MIT
// listLibrary on any bytes as user.mod. Every tag of the library (spelled
// again here, as the listing's header describes it) is listed, in file
// order, unless it lies inside the data of the entry before it and names no
// entry a patch could look up; nothing else is. Each listed entry's name and
// length field are the bytes of its tag, what it says is there is what the
// file holds, and an entry inside another's data names one that holds it.
// A tag cut short by the end of the file lies in its last 13 bytes. An
// entry is said never to be used exactly when the program's own lookup finds
// its name at another tag, the one named.

#include <algorithm>
#include <string>
#include <string_view>

#include "ReaderChecks.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/LibraryListing.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"

namespace greltix::fuzz {
namespace {

using entryformat::kHeadBytes;
using entryformat::kNameBytes;
using entryformat::kTagBytes;

constexpr const char* kReader = "listLibrary";
// The program's lookup scans from the start for each name; enough entries
// are checked against it to cover every kind of tag an input holds.
constexpr std::size_t kLookedUpEntries = 32;
constexpr std::string_view kNeverUsed = "the lookup finds the same tag first at ";

bool nameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u < 0x7F && c != '<' && c != '>';
}

bool tagAt(ByteView library, std::size_t at) {
  if (at + kTagBytes > library.size() || library[at] != '>' || library[at + kTagBytes - 1] != '<') return false;
  const ByteView name = library.substr(at + 1, kNameBytes);
  const std::size_t length = std::min(name.find(' '), name.size());
  if (length == 0) return false;
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), nameByte) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(length), name.end(), [](char c) { return c == ' '; });
}

bool patchName(ByteView name) {
  if (name.size() <= 4) return false;
  ByteString suffix(name.substr(name.size() - 4));
  for (char& c : suffix) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return suffix == ".ORG" || suffix == ".MOD";
}

std::int64_t lengthFieldOf(ByteView library, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < entryformat::kLengthFieldBytes; ++i) {
    const std::size_t offset = at + kTagBytes + i;
    if (offset < library.size()) value |= std::uint32_t{static_cast<unsigned char>(library[offset])} << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

std::string where(const authoring::ListedEntry& entry) { return "the entry at " + std::to_string(entry.position); }

void checkEntry(ByteView library, const authoring::ListedEntry& entry) {
  const auto at = static_cast<std::size_t>(entry.position - 1);
  if (entry.position < 1 || !tagAt(library, at)) breakRule(kReader, where(entry) + " has no tag there");
  ByteString name(library.substr(at + 1, kNameBytes));
  name.erase(name.find(' ') == ByteString::npos ? name.size() : name.find(' '));
  if (entry.name != name) breakRule(kReader, where(entry) + " has another name than its tag");
  const bool cut = at + kHeadBytes > library.size();
  if (entry.lengthCutShort != cut || entry.lengthField != lengthFieldOf(library, at)) {
    breakRule(kReader, where(entry) + ": its length field is not the file's");
  }
  const auto available = cut ? 0 : static_cast<std::int64_t>(library.size() - at - kHeadBytes);
  if (entry.available != available || entry.dataBytes < 0) {
    breakRule(kReader, where(entry) + " says " + std::to_string(entry.available) + " bytes are there, not " +
                           std::to_string(available));
  }
  if (entry.complete() != (!cut && entry.dataBytes <= available)) breakRule(kReader, where(entry) + ": complete()");
}

}  // namespace

void checkListing(ByteView library) {
  const authoring::LibraryListing listing = authoring::listLibrary(library);
  LibraryView view(library);
  if (listing.libraryBytes != static_cast<std::int64_t>(library.size())) breakRule(kReader, "the library's size");

  // Walk the file as the listing's header describes it, beside the listing.
  auto next = listing.entries.begin();
  std::int64_t coveredUpTo = 0;  // 1-based end (exclusive) of the current entry's data
  const authoring::ListedEntry* holder = nullptr;
  for (std::size_t at = 0; at < library.size(); ++at) {
    if (!tagAt(library, at)) continue;
    const auto position = static_cast<std::int64_t>(at) + 1;
    const bool inside = position < coveredUpTo;
    ByteString name(library.substr(at + 1, kNameBytes));
    name.erase(name.find(' ') == ByteString::npos ? name.size() : name.find(' '));
    if (inside && !patchName(name)) continue;
    if (next == listing.entries.end() || next->position != position) {
      breakRule(kReader, "the tag at " + std::to_string(position) + " is not listed where it should be");
    }
    const authoring::ListedEntry& entry = *next++;
    checkEntry(library, entry);
    if (listing.at(position) != &entry) breakRule(kReader, "at() does not find " + where(entry));
    if (inside) {
      if (!entry.insideOf || *entry.insideOf != holder->position) {
        breakRule(kReader, where(entry) + " lies inside the data of the one at " + std::to_string(holder->position));
      }
    } else {
      if (entry.insideOf) breakRule(kReader, where(entry) + " is said to lie inside another's data");
      holder = &entry;
      coveredUpTo = entry.dataPosition() + std::min(entry.dataBytes, entry.available);
    }
  }
  if (next != listing.entries.end()) breakRule(kReader, "the listing holds " + where(*next) + ", where no tag is");

  for (std::size_t i = 0; i < std::min(listing.entries.size(), kLookedUpEntries); ++i) {
    const authoring::ListedEntry& entry = listing.entries[i];
    const auto found = authoring::findNamedEntry(view, file::kOrgLibrary, entry.name).tagPosition;
    const bool elsewhere = found && *found != entry.position;
    const auto warning = std::find_if(entry.warnings.begin(), entry.warnings.end(),
                                      [](const std::string& text) { return text.starts_with(kNeverUsed); });
    const bool said = warning != entry.warnings.end();
    if (said != elsewhere || (said && !warning->starts_with(std::string(kNeverUsed) + std::to_string(*found) + ":") &&
                              !warning->starts_with(std::string(kNeverUsed) + std::to_string(*found) + ","))) {
      breakRule(kReader, where(entry) + ": the lookup finds it at " + (found ? std::to_string(*found) : "none") +
                             ", the listing says " + (said ? *warning : "nothing"));
    }
  }

  if (listing.cutTagPosition) {
    const std::int64_t position = *listing.cutTagPosition;
    const auto size = static_cast<std::int64_t>(library.size());
    if (position < 1 || position + static_cast<std::int64_t>(kTagBytes) <= size + 1 || position > size ||
        library[static_cast<std::size_t>(position - 1)] != '>' ||
        listing.cutTag != library.substr(static_cast<std::size_t>(position - 1))) {
      breakRule(kReader, "the cut tag at " + std::to_string(position) + " is none");
    }
  }
}

}  // namespace greltix::fuzz
