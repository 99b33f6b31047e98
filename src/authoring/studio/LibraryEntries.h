// SPDX-License-Identifier: MIT
#pragma once
/// What the studio shows of one patch library: every entry list finds, in
/// file order, with its position, name, kind and size, whether its data
/// are all there, whether it is a pass-over, the entry whose data hold its
/// tag, and list's warnings about it; a tag the end cuts short; and, for a
/// file that is no patch library, why. As a value, and as the JSON of
/// GET /api/library.

#include <cstdint>
#include <optional>
#include <string>

#include "authoring/entries/LibraryListing.h"
#include "authoring/studio/ServedFolder.h"

namespace greltix::authoring {

struct LibraryEntries {
  std::string name;
  LibraryListing listing;
  std::optional<std::string> problem;  ///< why the file is no patch library
};

LibraryEntries libraryEntries(const ServedRead& file);
std::string libraryEntriesJson(const LibraryEntries& entries);

}  // namespace greltix::authoring
