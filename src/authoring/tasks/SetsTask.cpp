// SPDX-License-Identifier: MIT
#include "authoring/tasks/SetsTask.h"

#include <algorithm>

#include "library/EntryFormat.h"

namespace greltix::authoring {

namespace {

// Lists the sets in table order and finds, for an item, which items of other sets look up the same
// .org entry. Entries are compared by lookup tag rather than by name. An item of the same name
// elsewhere is not a sharer of itself.
std::vector<OrgSharer> sharersOf(const SetItem& item, ModificationSetId own) {
  const ByteString tag = entryformat::lookupTag(item.orgName());
  std::vector<OrgSharer> sharers;
  for (const SetInfo& set : allSets()) {
    if (set.id == own) continue;
    for (const SetItem& other : setItems(set.id)) {
      if (other.name == item.name || entryformat::lookupTag(other.orgName()) != tag) continue;
      // One sharer an item name: if B shares the entry in sets X and Y, the result is B with {X,
      // Y}.
      auto known = std::find_if(sharers.begin(), sharers.end(), [&](const auto& s) { return s.item == other.name; });
      if (known == sharers.end()) {
        sharers.push_back({other.name, {set.name}});
      } else {
        known->sets.push_back(set.name);
      }
    }
  }
  return sharers;
}

}  // namespace

SetsResult listSets(const SetsRequest& request) {
  SetsResult result;
  for (const SetInfo& set : allSets()) {
    if (request.set && *request.set != set.id) continue;
    ListedSet& listed = result.sets.emplace_back(ListedSet{set, {}});
    for (const SetItem& item : setItems(set.id)) listed.items.push_back({item, sharersOf(item, set.id)});
  }
  return result;
}

}  // namespace greltix::authoring
