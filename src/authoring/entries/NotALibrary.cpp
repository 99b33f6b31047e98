// SPDX-License-Identifier: MIT
#include "authoring/entries/NotALibrary.h"

#include <cstdio>

#include "authoring/images/PngImage.h"
#include "level/Tr1Format.h"
#include "level/Tr1Level.h"
#include "library/EntryFormat.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

// Turns a file away by how it starts or, failing that, by a listing that holds neither an entry
// nor a cut tag, and returns the reason as text led by the shown name. An empty file is accepted
// first, because its listing is empty too and would otherwise get it refused.
std::optional<std::string> notALibrary(ByteView file, const LibraryListing& listing, const std::string& shown) {
  const std::string start = shown + " is not a patch library: ";
  if (file.empty()) return std::nullopt;
  if (startsLikePng(file)) return start + "it starts like a PNG image, with the PNG signature";
  if (startsLikeLevel(file)) {
    // "0x" and eight digits take 10 characters and the terminator one more, so 16 are enough.
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X", static_cast<unsigned>(tr1format::kVersion));
    return start + "it starts like a Tomb Raider level, with the version word " + word;
  }
  if (listing.entries.empty() && !listing.cutTagPosition) {
    return start + "none of its " + std::to_string(file.size()) + " bytes holds an entry tag (\">\", a name of " +
           "up to " + std::to_string(entryformat::kNameBytes) + " bytes padded with blanks, \"<\")";
  }
  return std::nullopt;
}

}  // namespace greltix::authoring
