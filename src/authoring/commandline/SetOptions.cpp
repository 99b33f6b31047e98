// SPDX-License-Identifier: MIT
#include "authoring/commandline/SetOptions.h"

#include <map>

#include "authoring/commandline/CommandErrors.h"
#include "library/EntryFormat.h"
#include "run/CommandLine.h"
#include "run/ModificationSet.h"

namespace greltix::authoring {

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

const SetInfo& setInfo(ModificationSetId id) {
  for (const SetInfo& set : allSets()) {
    if (set.id == id) return set;
  }
  return allSets()[1];
}

std::optional<ModificationSetId> setOption(const std::string& word) {
  const ByteString folded = foldLetters(word);
  for (const SetInfo& set : allSets()) {
    // The program's own choice, so that the tool and the program agree.
    if (folded == set.option) return selectSet(folded);
  }
  return std::nullopt;
}

namespace {

// "/" and one byte: the form of greltix's options, never a file a mod author names.
bool looksLikeOption(const std::string& word) { return word.size() == 2 && word[0] == '/'; }

std::string optionList() {
  std::string options, names;
  for (const SetInfo& set : allSets()) {
    options += (options.empty() ? "" : ", ") + std::string(set.option);
    names += (names.empty() ? "" : ", ") + std::string(set.name);
  }
  return options + " (" + names + ")";
}

}  // namespace

WordsAndSet takeSetOption(const std::vector<std::string>& positional) {
  WordsAndSet split;
  for (const std::string& word : positional) {
    const auto set = setOption(word);
    if (!set && looksLikeOption(word)) {
      throw UsageError("unknown option " + word + "; the set options are " + optionList());
    }
    if (!set) {
      split.words.push_back(word);
    } else if (split.set) {
      throw UsageError("give one set option at most, not " + std::string(setInfo(*split.set).option) + " and " + word);
    } else {
      split.set = set;
    }
  }
  return split;
}

std::optional<EntryKind> kindUsedBySets(ByteView entryName) {
  // Folded once, not for every entry of a listing; the first item (in set
  // order) that looks the tag up decides, as both its names come before the
  // next item's.
  static const std::map<ByteString, EntryKind> kinds = [] {
    std::map<ByteString, EntryKind> byTag;
    for (const SetInfo& set : allSets()) {
      for (const SetItem& item : setItems(set.id)) {
        const EntryKind kind = item.colour ? EntryKind::Colour : EntryKind::Texture;
        byTag.try_emplace(entryformat::lookupTag(item.orgName()), kind);
        byTag.try_emplace(entryformat::lookupTag(item.modName()), kind);
      }
    }
    return byTag;
  }();
  const auto found = kinds.find(entryformat::lookupTag(entryName));
  if (found == kinds.end()) return std::nullopt;
  return found->second;
}

}  // namespace greltix::authoring
