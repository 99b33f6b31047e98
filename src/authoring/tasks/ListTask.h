// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib list reads: every entry of a library in file order, as
/// entries/LibraryListing lists them, with the warnings where greltix's
/// lookup would surprise. A library that cannot be read, or a file that is
/// no library at all, is a ToolError.

#include <string>

#include "authoring/entries/LibraryListing.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct ListRequest {
  std::string library;  ///< as given (user.mod when the command line names none)
};

struct ListResult {
  std::string library;  ///< as messages name it
  LibraryListing listing;
};

ListResult listEntries(const ListRequest& request, WholeFiles& host);

}  // namespace greltix::authoring
