// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib init's work: pass-over entries for the items of a set that a
/// library has no entries for (entries/PassOverPlan.h), proved by greltix's
/// own run of the set on a copy of a level with the new library (each item
/// given one passes over and writes nothing; one the run does not reach,
/// run on its own), and the library written whole as a new file renamed
/// into place. A proof that fails writes nothing; so does an empty level,
/// on which greltix runs no item.

#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/entries/PassOverPlan.h"
#include "platform/WholeFiles.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct InitRequest {
  std::string library;  ///< as given
  ModificationSetId set = ModificationSetId::Totale;
  std::string level;   ///< --level LEVEL, as given
  bool force = false;  ///< add to a file that does not look like a library
};

struct InitResult {
  std::string library, level;  ///< as messages name them
  bool newFile = false;        ///< the library was not there before
  SetInfo set{};
  std::vector<PlannedItem> items;  ///< every item of the set, in run order
  int entriesAdded = 0;
  int provedInTheRun = 0;  ///< of the items given pass-overs, those the run reaches; the others were run alone
  /// The item at which the set's run on the level with the new library stops, and with what.
  std::optional<ByteString> stopsAt;
  std::uint16_t failureCode = 0;
  std::vector<std::string> warnings, notes;

  /// How many items were given pass-over entries.
  int passing() const;
};

InitResult initLibrary(const InitRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
