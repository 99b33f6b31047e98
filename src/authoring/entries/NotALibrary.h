// SPDX-License-Identifier: MIT
#pragma once
/// Whether a file named as a patch library is one. A file that starts like
/// something else (a PNG image, a Tomb Raider level by its version word), or
/// one that is not empty and in which list finds no entry at all (not even
/// a tag cut short by its end), is not: adding to it would damage a file
/// that is not the author's library, and listing it would say nothing true.

#include <optional>
#include <string>

#include "authoring/entries/LibraryListing.h"
#include "platform/Bytes.h"

namespace greltix::authoring {

/// "NAME is not a patch library: it starts like a PNG image, ..." for a file
/// that is not one, named `shown`; nullopt when it may be one.
std::optional<std::string> notALibrary(ByteView file, const LibraryListing& listing, const std::string& shown);

}  // namespace greltix::authoring
