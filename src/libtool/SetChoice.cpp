/*
 * Ties option words, set identifiers and set contents together. The choice of a set and the items
 * in it come from the program's own selectSet and ModificationSetReader; the table here adds only
 * what is shown to the user. kindUsedBySets goes the other way, from an entry name back to the
 * items that look it up.
 */
#include "libtool/SetChoice.h"

#include "library/PatchLibrary.h"
#include "libtool/CommandErrors.h"
#include "patch/TexturePatch.h"
#include "run/CommandLine.h"
#include "run/ModificationSet.h"

namespace greltix::libtool {

const std::array<SetInfo, 5>& allSets() {
  static constexpr std::array<SetInfo, 5> kSets{{
      {ModificationSetId::Totale, "/T", "Totale"},
      {ModificationSetId::Parziale, "/P", "Parziale"},
      {ModificationSetId::Sotto, "/S", "Sotto"},
      {ModificationSetId::Lunghi, "/L", "Lunghi"},
      {ModificationSetId::Gym, "/G", "Gym"},
  }};
  return kSets;
}

// An id outside the table gets the second row, Parziale, so the order of the rows matters here
// too.
const SetInfo& setInfo(ModificationSetId id) {
  for (const SetInfo& set : allSets()) {
    if (set.id == id) return set;
  }
  return allSets()[1];
}

std::optional<ModificationSetId> setOption(const std::string& word) {
  const ByteString folded = foldLetters(word);
  // The whole word must equal the option: "/t" folds to "/T" and matches, while "/Tx" stays an
  // ordinary word.
  for (const SetInfo& set : allSets()) {
    // The program's own choice, so that the tool and the program agree.
    if (folded == set.option) return selectSet(folded);
  }
  return std::nullopt;
}

WordsAndSet takeSetOption(const std::vector<std::string>& positional) {
  WordsAndSet split;
  for (const std::string& word : positional) {
    const auto set = setOption(word);
    if (!set) {
      split.words.push_back(word);
    } else if (split.set) {
      // Repeating the same option is refused as well, so "/T /T" is an error.
      throw UsageError("give one set option at most, not " + std::string(setInfo(*split.set).option) +
                       " and " + word);
    } else {
      split.set = set;
    }
  }
  return split;
}

ByteString SetItem::orgName() const { return colour ? name + ".org" : textureOrgName(name); }

ByteString SetItem::modName() const { return colour ? name + ".mod" : textureModName(name); }

std::vector<SetItem> setItems(ModificationSetId id) {
  ModificationSetReader reader(id);
  std::vector<SetItem> items;
  for (ByteView item = reader.nextItem(); item != kEndMarker; item = reader.nextItem()) {
    if (item == kColourMarker) {
      // The marker is no item itself; it says that the next one read is a colour. The sequence A,
      // marker, B becomes texture A and colour B.
      items.push_back({ByteString(reader.nextItem()), true});
    } else {
      items.push_back({ByteString(item), false});
    }
  }
  return items;
}

std::optional<EntryKind> kindUsedBySets(ByteView entryName) {
  // Both sides go through entryTag, so names compare as the library's lookup sees them. The first
  // matching item, in table order, decides the kind.
  const ByteString tag = PatchLibrary::entryTag(entryName);
  for (const SetInfo& set : allSets()) {
    for (const SetItem& item : setItems(set.id)) {
      if (PatchLibrary::entryTag(item.orgName()) == tag || PatchLibrary::entryTag(item.modName()) == tag) {
        return item.colour ? EntryKind::Colour : EntryKind::Texture;
      }
    }
  }
  return std::nullopt;
}

}  // namespace greltix::libtool
