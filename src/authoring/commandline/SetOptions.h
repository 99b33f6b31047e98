// SPDX-License-Identifier: MIT
#pragma once
/// The built-in modification sets as the tool presents them: their options
/// and names, and which entry names their items look up (the items
/// themselves are the program's own, setItems).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct SetInfo {
  ModificationSetId id;
  ByteView option;  ///< "/T"
  ByteView name;    ///< "Totale"
};

/// The five sets, in the order of the usage text.
const std::array<SetInfo, 5>& allSets();
const SetInfo& setInfo(ModificationSetId id);
/// The set that a word such as "/T" or "/t" selects; nullopt for any other word.
std::optional<ModificationSetId> setOption(const std::string& word);

/// Positional words with at most one set option among them: the other
/// words in order, and the set. Two set options, or a word of an option's
/// form ("/" and one byte) that is none of the five, are a UsageError.
struct WordsAndSet {
  std::vector<std::string> words;
  std::optional<ModificationSetId> set;
};
WordsAndSet takeSetOption(const std::vector<std::string>& positional);

enum class EntryKind { Texture, Colour };
/// The kind of an entry whose name a built-in set looks up (letter case
/// folded as the lookup folds it); nullopt for a name no set uses.
std::optional<EntryKind> kindUsedBySets(ByteView entryName);

}  // namespace greltix::authoring
