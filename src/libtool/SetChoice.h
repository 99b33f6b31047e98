#pragma once
/// The built-in modification sets as the tool presents them: their options
/// and names, their items in the program's own order (read through the
/// program's set table), and which entry names they look up.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "run/ModificationSetId.h"

namespace greltix::libtool {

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
/// words in order, and the set. Two set options are a UsageError.
struct WordsAndSet {
  std::vector<std::string> words;
  std::optional<ModificationSetId> set;
};
WordsAndSet takeSetOption(const std::vector<std::string>& positional);

/// One patch of a set: a texture item, or the colour name after a colour marker.
struct SetItem {
  ByteString name;
  bool colour = false;
  ByteString orgName() const;
  ByteString modName() const;
};

/// The items of a set in the order the program applies them.
std::vector<SetItem> setItems(ModificationSetId id);

enum class EntryKind { Texture, Colour };
/// The kind of an entry whose name a built-in set looks up (letter case
/// folded as the lookup folds it); nullopt for a name no set uses.
std::optional<EntryKind> kindUsedBySets(ByteView entryName);

}  // namespace greltix::libtool
