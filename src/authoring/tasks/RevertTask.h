// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib revert's work: reads a level the set was applied to and its
/// library, takes the set's changes back (derive/LevelRevert) and writes
/// the level with them taken back to the output, only when greltix's own run
/// says it is the one level greltix could have made the level from. The
/// level and the library are only read.

#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/derive/LevelRevert.h"
#include "platform/WholeFiles.h"

namespace greltix::authoring {

struct RevertRequest {
  std::string level;                   ///< as given
  std::optional<std::string> library;  ///< as given; the current directory's user.mod when none
  std::string output;                  ///< as given
  ModificationSetId set = ModificationSetId::Parziale;
  std::vector<RevertChoice> choices;  ///< --at, one an item
};

struct RevertResult {
  std::string level, library, output;  ///< as messages name them
  ModificationSetId set = ModificationSetId::Parziale;
  std::vector<RevertChoice> choices;
  /// What was found; its level is gone once written.
  Reversion reversion;
  bool written = false;  ///< output holds the level with the changes taken back
  std::vector<std::string> warnings, notes;
};

/// Refuses (a ToolError) an empty level, which greltix takes for a missing
/// one, and a library that is no library.
RevertResult revertLevel(const RevertRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
