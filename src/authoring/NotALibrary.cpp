/*
 * Explains why a file cannot be taken for a patch library, or gives nullopt when there is nothing
 * to object to. The checks on the first bytes come before the look at the listing, so an image or
 * a level is named as such and not merely reported as lacking tags.
 */
#include "authoring/NotALibrary.h"

#include <cstdio>

#include "authoring/PngImage.h"
#include "library/EntryFormat.h"
#include "library/LevelFormat.h"

namespace greltix::authoring {

namespace {

bool startsLikeLevel(ByteView file) {
  if (file.size() < 4) return false;
  std::uint32_t word = 0;
  // Little-endian, built from the last byte down: 01 02 03 04 gives 0x04030201.
  for (std::size_t i = 4; i-- > 0;) word = (word << 8) | static_cast<unsigned char>(file[i]);
  return word == levelformat::kVersionWord;
}

}  // namespace

std::optional<std::string> notALibrary(ByteView file, const LibraryListing& listing, const std::string& shown) {
  const std::string start = shown + " is not a patch library: ";
  // An empty file raises no objection.
  if (file.empty()) return std::nullopt;
  if (startsLikePng(file)) return start + "it starts like a PNG image, with the PNG signature";
  if (startsLikeLevel(file)) {
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X", static_cast<unsigned>(levelformat::kVersionWord));
    return start + "it starts like a Tomb Raider level, with the version word " + word;
  }
  // A cut tag alone is enough to pass, even with no entries.
  if (listing.entries.empty() && !listing.cutTagPosition) {
    return start + "none of its " + std::to_string(file.size()) + " bytes holds an entry tag (\">\", a name of " +
           "up to " + std::to_string(entryformat::kNameBytes) + " bytes padded with blanks, \"<\")";
  }
  return std::nullopt;
}

}  // namespace greltix::authoring
