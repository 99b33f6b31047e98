// SPDX-License-Identifier: MIT
#pragma once
/// What greltix-lib sets lists: the items of each built-in set (or of one),
/// in run order, from the program's own set table, with the entries each
/// looks up; and, for an item whose .org entry other sets' items look up
/// too, those items and their sets.

#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

struct SetsRequest {
  std::optional<ModificationSetId> set;  ///< one set; every set when none
};

/// Another item, of other sets, that looks up an item's .org entry.
struct OrgSharer {
  ByteString item;
  std::vector<ByteView> sets;  ///< their names, in the order of the sets
};

struct ListedItem {
  SetItem item;
  std::vector<OrgSharer> sharers;  ///< in the order they are first met
};

struct ListedSet {
  SetInfo set;
  std::vector<ListedItem> items;  ///< in run order
};

struct SetsResult {
  std::vector<ListedSet> sets;  ///< in the order of the usage text
};

SetsResult listSets(const SetsRequest& request);

}  // namespace greltix::authoring
