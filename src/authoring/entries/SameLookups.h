// SPDX-License-Identifier: MIT
#pragma once
/// Whether a library, edited, still gives every name what it gave before:
/// for each entry of the old listing, the program's lookup must find the
/// same length field and the same data (as many bytes as the listing walks
/// for it) in the new library. The edit's own names are left out.

#include <optional>
#include <set>

#include "authoring/entries/LibraryListing.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// The first listed name whose lookup the edit changes, or nullopt. `except`
/// holds lookup tags (entryformat::lookupTag) not to compare.
std::optional<ByteString> changedLookup(ByteView oldLibrary, const LibraryListing& oldListing, ByteView newLibrary,
                                        const std::set<ByteString>& except);

}  // namespace greltix::authoring
