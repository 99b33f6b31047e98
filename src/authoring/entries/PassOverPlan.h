// SPDX-License-Identifier: MIT
#pragma once
/// Which items of a set get pass-over entries in a library, and the library
/// with them. An item with neither of its two entries gets a pass-over pair.
/// An item with one of them gets the other only when that one is itself a
/// pass-over entry: R4 and R4L share R4.org, so the pass-over R4.org that
/// one set's pair brought serves the other's item once its own `.mod` is
/// added. Any other half pair is left as it is and said: a pass-over `.mod`
/// beside an author's `.org` would write the pass-over's bytes over the
/// block greltix finds, and a pass-over `.org` beside an author's `.mod`
/// would make greltix skip the item with another text. An existing entry is
/// never touched; every entry added is appended and checked by the
/// program's lookup (LibraryEdit).

#include <string>
#include <vector>

#include "authoring/commandline/Warnings.h"
#include "authoring/files/ToolFiles.h"
#include "platform/Bytes.h"
#include "run/ModificationSet.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct PlannedItem {
  enum class Step {
    HasEntries,  ///< both entries are there: untouched
    AddedPair,   ///< a pass-over pair was added
    AddedOrg,    ///< the `.org` side was added beside a pass-over `.mod`
    AddedMod,    ///< the `.mod` side was added beside a pass-over `.org`
    Left,        ///< one side is there and is no pass-over: nothing added
  };
  SetItem item;
  Step step = Step::HasEntries;
  std::string reason;  ///< with Left: which side is there and what to do

  bool added() const { return step == Step::AddedPair || step == Step::AddedOrg || step == Step::AddedMod; }
};

struct PassOverPlan {
  std::vector<PlannedItem> items;  ///< every item of the set, in run order
  int entriesAdded = 0;
  ByteString library;  ///< the library with the entries added
};

/// Plans and appends the pass-overs of the set to the library's bytes.
PassOverPlan planPassOvers(const ToolFile& library, ModificationSetId set, const Warnings& warnings);

}  // namespace greltix::authoring
