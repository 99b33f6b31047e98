// SPDX-License-Identifier: MIT
#include "authoring/entries/PassOverPlan.h"

#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/EntryFacts.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/PassOver.h"
#include "library/EntryFormat.h"
#include "library/FileNumbers.h"
#include "library/LibraryView.h"

namespace greltix::authoring {

namespace {

// What the lookup finds for one side of an item.
enum class Side { Absent, PassOver, Own, ReadsMissing };

// Data is looked at only once the entry is known to be there and readable. The comparison uses the
// item's own kind, so a texture pass-over under a colour item counts as Own. `facts` is filled in
// every case, for leftReason to use.
Side sideOf(LibraryView& library, int number, ByteView name, bool colour, EntryFacts& facts) {
  facts = findNamedEntry(library, number, name);
  if (!facts.tagPosition) return Side::Absent;
  if (!facts.present()) return Side::ReadsMissing;
  return startsAsPassOver(facts.data(library.bytes()), colour) ? Side::PassOver : Side::Own;
}

// The other items, of any set, that look up the same `.org` entry.
std::string sharersOf(const SetItem& item) {
  // Names are compared as lookup tags, so two spellings that the lookup treats alike count as the
  // same entry.
  const ByteString tag = entryformat::lookupTag(item.orgName());
  std::vector<ByteString> names;
  for (const SetInfo& set : allSets()) {
    for (const SetItem& other : setItems(set.id)) {
      if (other.name == item.name || entryformat::lookupTag(other.orgName()) != tag) continue;
      bool known = false;
      for (const ByteString& name : names) known = known || name == other.name;
      // An item that stands in several sets is named once.
      if (!known) names.push_back(other.name);
    }
  }
  std::string text;
  for (const ByteString& name : names) text += (text.empty() ? "" : ", ") + printable(name);
  return text.empty() ? text : " (" + printable(item.orgName()) + " is " + text + "'s too)";
}

// Expects at least one side Absent or ReadsMissing. When both read as missing, only the `.org` is
// reported. Past those two tests, an Own `.org` means the `.mod` is absent; otherwise the `.org`
// is absent and the `.mod` is Own, since planPassOvers has already dealt with a pass-over beside
// an absent side.
std::string leftReason(const SetItem& item, Side org, const EntryFacts& orgFacts, Side mod, const EntryFacts& modFacts,
                       const std::string& libraryName) {
  const std::string orgName = printable(item.orgName()), modName = printable(item.modName());
  if (org == Side::ReadsMissing) return orgFacts.whyMissing(libraryName) + "; init leaves it as it is";
  if (mod == Side::ReadsMissing) return modFacts.whyMissing(libraryName) + "; init leaves it as it is";
  if (org == Side::Own) {
    return orgName + " is there" + sharersOf(item) + ", " + modName +
           " is not: greltix would stop at the item; init adds no pass-over beside an .org of yours, "
           "which greltix may find: add " +
           modName + ", the block as it should be";
  }
  return modName + " is there, " + orgName +
         " is not: greltix would stop at the item; init adds no pass-over beside a .mod of yours: add " + orgName +
         ", the block as the level holds it";
}

}  // namespace

// Works on a copy, so the caller's library stays as it was. Each item is judged against the
// library with the entries of earlier items already in it: if two items of the set share an absent
// `.org` and both lack a `.mod`, the first gets a pair, and the second then finds a pass-over
// `.org` and gets only its `.mod`.
PassOverPlan planPassOvers(const ToolFile& library, ModificationSetId set, const Warnings& warnings) {
  PassOverPlan plan;
  ToolFile working = library;
  for (const SetItem& item : setItems(set)) {
    PlannedItem& planned = plan.items.emplace_back();
    planned.item = item;
    // Made anew for each item, so that the lookup sees what earlier items added.
    LibraryView view(working.bytes);
    EntryFacts orgFacts, modFacts;
    const Side org = sideOf(view, file::kOrgLibrary, item.orgName(), item.colour, orgFacts);
    const Side mod = sideOf(view, file::kModLibrary, item.modName(), item.colour, modFacts);
    std::vector<ByteString> names;
    if (org == Side::Absent && mod == Side::Absent) {
      planned.step = PlannedItem::Step::AddedPair;
      names = {item.orgName(), item.modName()};
    } else if (org == Side::Absent && mod == Side::PassOver) {
      planned.step = PlannedItem::Step::AddedOrg;
      names = {item.orgName()};
    } else if (org == Side::PassOver && mod == Side::Absent) {
      planned.step = PlannedItem::Step::AddedMod;
      names = {item.modName()};
    } else if (org == Side::Absent || mod == Side::Absent || org == Side::ReadsMissing || mod == Side::ReadsMissing) {
      // Reached when a side reads as missing, or when one is Absent beside an Own one. Two
      // readable sides, in any mix of Own and PassOver, match no branch: the step stays HasEntries
      // and `names` stays empty.
      planned.step = PlannedItem::Step::Left;
      planned.reason = leftReason(item, org, orgFacts, mod, modFacts, library.shown);
    }
    for (const ByteString& name : names) {
      // With replace false, a name that is already there is refused, not overwritten.
      const AddedEntry added = addEntry(working, name, passOverEntry(name, item.colour), false, warnings);
      // The next entry must be appended to this result; otherwise the `.mod` of a pair would go
      // into a library without its `.org`.
      working.bytes = added.library;
      ++plan.entriesAdded;
    }
  }
  plan.library = std::move(working.bytes);
  return plan;
}

}  // namespace greltix::authoring
