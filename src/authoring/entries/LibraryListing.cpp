// SPDX-License-Identifier: MIT
#include "authoring/entries/LibraryListing.h"

#include <algorithm>
#include <unordered_map>

#include "authoring/commandline/MessageText.h"
#include "authoring/entries/PassOver.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

using entryformat::kNameBytes;
using entryformat::kTagBytes;

// A name as an author writes one: printable bytes without blanks, "<" and
// ">", then blanks up to 12 bytes.
bool isTagAt(ByteView library, std::size_t at) {
  if (at + kTagBytes > library.size() || library[at] != entryformat::kTagOpen ||
      library[at + kTagBytes - 1] != entryformat::kTagClose) {
    return false;
  }
  std::size_t i = 1;
  for (; i <= kNameBytes; ++i) {
    const char c = library[at + i];
    if (c == ' ') break;
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) >= 0x7F || c == entryformat::kTagClose ||
        c == entryformat::kTagOpen) {
      return false;
    }
  }
  if (i == 1) return false;
  for (; i <= kNameBytes; ++i) {
    if (library[at + i] != ' ') return false;
  }
  return true;
}

// The start of a tag that the end of the library cuts short: ">", at least
// one byte of a name, then more of it or blanks.
bool isCutTagAt(ByteView library, std::size_t at) {
  const ByteView rest = library.substr(at);
  if (rest.size() < 2 || rest.size() >= kTagBytes || rest[0] != entryformat::kTagOpen) return false;
  bool padding = false;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == ' ') {
      if (i == 1) return false;
      padding = true;
    } else if (padding || static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) >= 0x7F ||
               c == entryformat::kTagClose || c == entryformat::kTagOpen) {
      return false;
    }
  }
  return true;
}

// A tag whose name the program could look up: every name it forms ends in
// ".org" or ".mod". Only such tags count inside the data of an entry, where
// pixels can look like a tag of any other name.
bool namesAPatchEntry(ByteView name) {
  const ByteString folded = foldLetters(name);
  return folded.size() > 4 && (folded.ends_with(".ORG") || folded.ends_with(".MOD"));
}

std::int64_t lengthFieldAt(ByteView library, std::size_t at, bool& cutShort) {
  const std::size_t first = at + kTagBytes;
  cutShort = first + entryformat::kLengthFieldBytes > library.size();
  return entryformat::decodeLengthField(
      library.substr(std::min(first, library.size()), entryformat::kLengthFieldBytes));
}

// The data bytes of a texture by its header; nullopt when a header value is negative.
std::optional<std::int64_t> textureBytes(const TextureHeader& header) {
  if (header.width() < 0 || header.rows() < 0) return std::nullopt;
  return entryformat::kTextureHeaderBytes + std::int64_t{header.width()} * header.rows();
}

ListedEntry readEntry(ByteView library, std::size_t at) {
  ListedEntry entry;
  entry.position = static_cast<std::int64_t>(at) + 1;
  entry.name = ByteString(library.substr(at + 1, kNameBytes));
  entry.name.erase(entry.name.find_last_not_of(' ') + 1);
  entry.lengthField = lengthFieldAt(library, at, entry.lengthCutShort);
  entry.available = entry.lengthCutShort ? 0 : static_cast<std::int64_t>(library.size()) + 1 - entry.dataPosition();

  // An entry the lookup reads as missing has no data as far as the program goes.
  const bool hasData = !entry.lengthCutShort && entry.lengthField != 0;
  if (hasData) {
    entry.header = entryformat::decodeTextureHeader(library.substr(static_cast<std::size_t>(entry.dataPosition() - 1)));
  }
  if (const auto byName = kindUsedBySets(entry.name)) {
    entry.kind = *byName;
  } else {
    const auto bytes = entry.header ? textureBytes(*entry.header) : std::nullopt;
    const bool texture = bytes && entry.header->width() > 0 && entry.header->rows() > 0 && *bytes == entry.lengthField;
    entry.kind = texture ? EntryKind::Texture : EntryKind::Colour;
  }

  entry.passOver = hasData && startsAsPassOver(library.substr(static_cast<std::size_t>(entry.dataPosition() - 1)),
                                               entry.kind == EntryKind::Colour);
  if (!hasData) {
    entry.dataBytes = 0;
  } else if (entry.kind == EntryKind::Colour) {
    entry.dataBytes = std::max<std::int64_t>(0, entryformat::colourCount(static_cast<std::int32_t>(entry.lengthField)));
  } else if (!entry.header) {
    entry.dataBytes = entryformat::kTextureHeaderBytes;
  } else if (const auto bytes = textureBytes(*entry.header)) {
    entry.dataBytes = *bytes;
  } else if (entry.lengthField > 0 && entry.lengthField <= entry.available) {
    entry.dataBytes = entry.lengthField;  // the header says nothing usable; trust the field
  } else {
    entry.dataBytes = entryformat::kTextureHeaderBytes;
  }
  return entry;
}

void addOwnWarnings(ListedEntry& entry) {
  auto& w = entry.warnings;
  if (entry.lengthCutShort) {
    w.push_back("the library ends inside its length field; the missing bytes count as 0");
  }
  if (entry.lengthField == 0) w.push_back("its length field is 0: the lookup reads it as missing");
  if (entry.name.size() == kNameBytes && entry.name.find(' ') == ByteString::npos) {
    w.push_back("its name fills all " + std::to_string(kNameBytes) + " bytes: a longer name is cut to these " +
                std::to_string(kNameBytes) +
                ", and every name that "
                "starts with them finds this entry");
  }
  // A pass-over is never found by design.
  if (entry.kind == EntryKind::Texture && entry.header && !entry.passOver) {
    const TextureHeader& h = *entry.header;
    if (h.width() < 0 || h.rows() < 0) {
      w.push_back("its header gives a negative row length or row count (" + std::to_string(h.first) + ", " +
                  std::to_string(h.second) + ")");
    } else if (h.width() > levelformat::kRowBytes) {
      w.push_back("its rows are " + std::to_string(h.width()) + " bytes long: a row longer than " +
                  std::to_string(levelformat::kRowBytes) + " bytes is never found in a level");
    } else if (h.width() == 0 || h.rows() == 0) {
      w.push_back("its header gives no rows to replace (" + std::to_string(h.first) + ", " + std::to_string(h.second) +
                  ")");
    }
    if (entry.lengthField != 0 && textureBytes(h) && entry.lengthField != *textureBytes(h)) {
      w.push_back("its length field " + std::to_string(entry.lengthField) + " differs from 4 + " +
                  std::to_string(h.width()) + " x " + std::to_string(h.rows()) + " = " +
                  std::to_string(*textureBytes(h)) + ", the size its header gives");
    }
    if (h.first % 8 != 0) {
      w.push_back("its first header value " + std::to_string(h.first) + " is not a multiple of 8");
    }
  }
  const std::int16_t count = entryformat::colourCount(static_cast<std::int32_t>(entry.lengthField));
  if (entry.kind == EntryKind::Colour && entry.lengthField != count) {
    w.push_back("its length field " + std::to_string(entry.lengthField) +
                " does not fit in 16 bits: the colour patch takes its lower 16 bits, " + std::to_string(count));
  }
}

}  // namespace

std::string ListedEntry::sizeText() const {
  if (passOver) return kind == EntryKind::Colour ? "pass-over colour" : "pass-over texture";
  if (kind == EntryKind::Colour) return "colour  " + std::to_string(dataBytes) + " bytes";
  if (!header) return "texture, no header";
  return "texture " + std::to_string(header->width()) + " x " + std::to_string(header->rows());
}

const ListedEntry* LibraryListing::at(std::int64_t position) const {
  // Entries are in file order; a library of many small entries asks this once an entry.
  const auto found = std::lower_bound(entries.begin(), entries.end(), position,
                                      [](const ListedEntry& entry, std::int64_t p) { return entry.position < p; });
  return found != entries.end() && found->position == position ? &*found : nullptr;
}

namespace {

// Where the program's lookup finds each tag: the first place its folded
// bytes stand in the library, folded too (its windows overlap by more than
// a tag, so none is missed and none found out of order). Every tag-shaped
// run of bytes is noted in one pass; a lookup an entry would take time that
// grows with the square of a library of many small entries.
class FirstTags {
 public:
  explicit FirstTags(ByteView library) {
    const ByteString folded = foldLetters(library);
    for (std::size_t at = folded.find(entryformat::kTagOpen); at != ByteString::npos && at + kTagBytes <= folded.size();
         at = folded.find(entryformat::kTagOpen, at + 1)) {
      if (folded[at + kTagBytes - 1] != entryformat::kTagClose) continue;
      first_.try_emplace(folded.substr(at, kTagBytes), static_cast<std::int64_t>(at) + 1);
    }
  }

  /// The 1-based position the lookup finds the name at.
  std::optional<std::int64_t> of(ByteView name) const {
    const auto found = first_.find(entryformat::lookupTag(name));
    if (found == first_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::unordered_map<ByteString, std::int64_t> first_;
};

}  // namespace

LibraryListing listLibrary(ByteView library) {
  LibraryListing listing;
  listing.libraryBytes = static_cast<std::int64_t>(library.size());

  // Entries follow one another, each tag after the data of the one before;
  // a tag inside that data is listed only when a patch could look it up.
  std::int64_t coveredUpTo = 0;  // 1-based end (exclusive) of the current entry's data
  std::int64_t coveringEntry = 0;
  for (std::size_t at = library.find('>'); at != ByteView::npos; at = library.find('>', at + 1)) {
    if (!isTagAt(library, at)) continue;
    ListedEntry entry = readEntry(library, at);
    if (entry.position < coveredUpTo) {
      if (!namesAPatchEntry(entry.name)) continue;
      entry.insideOf = coveringEntry;
    } else {
      coveringEntry = entry.position;
      coveredUpTo = entry.dataPosition() + std::min(entry.dataBytes, entry.available);
    }
    listing.entries.push_back(std::move(entry));
  }
  const std::size_t tail = library.size() - std::min(library.size(), kTagBytes - 1);
  for (std::size_t at = std::max(tail, static_cast<std::size_t>(std::max<std::int64_t>(coveredUpTo - 1, 0)));
       at < library.size(); ++at) {
    if (isCutTagAt(library, at)) {
      listing.cutTagPosition = static_cast<std::int64_t>(at) + 1;
      listing.cutTag = ByteString(library.substr(at));
      break;
    }
  }

  const FirstTags firstTags(library);
  for (ListedEntry& entry : listing.entries) {
    if (entry.insideOf) {
      const ListedEntry* holder = listing.at(*entry.insideOf);
      entry.warnings.push_back("this tag lies inside the data of " + quoted(holder->name) + " (at " +
                               std::to_string(holder->position) + "): the lookup takes it as an entry all the same");
    }
    // Which tag the program's lookup takes for this name.
    const auto found = firstTags.of(entry.name);
    if (found && *found != entry.position) {
      const ListedEntry* first = listing.at(*found);
      std::string text = "the lookup finds the same tag first at " + std::to_string(*found);
      if (first != nullptr && first->insideOf) {
        text += ", inside the data of the entry at " + std::to_string(*first->insideOf);
      }
      entry.warnings.push_back(text + ": this entry is never used");
    }
    addOwnWarnings(entry);
  }
  return listing;
}

}  // namespace greltix::authoring
