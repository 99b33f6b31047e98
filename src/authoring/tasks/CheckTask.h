// SPDX-License-Identifier: MIT
#pragma once
/// greltix-lib check's work: for each item of a set (of every set without
/// one), what greltix will do with its two entries on their own
/// (preview/ItemCheck.h); with a level, also the set's run on a copy of it
/// (preview/PreviewRun.h), where each item's writes land and where a second
/// run would write it again (preview/SetPreview.h). The library and the
/// level are only read. A file that is no library is refused.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/Warnings.h"
#include "authoring/preview/ItemCheck.h"
#include "authoring/preview/SetPreview.h"
#include "platform/WholeFiles.h"
#include "run/ModificationSetId.h"

namespace greltix::authoring {

struct CheckRequest {
  std::string library;                   ///< as given
  std::optional<ModificationSetId> set;  ///< none: all five
  std::optional<std::string> level;      ///< --level LEVEL, as given
};

struct CheckedSet {
  SetInfo set{};
  std::vector<ItemCheck> checks;  ///< every item of the set, in run order, on its own
  /// The first item whose entries end the run: none is reached after it.
  std::optional<std::size_t> stopper;
  /// With a level: every item of the run on it, in the same order (each with its check).
  std::vector<PreviewItem> onLevel;
  RunEnd end;  ///< of the run on the level
  /// The item at which the run on the level ends although its entries let it run: the level's refusal.
  std::optional<std::size_t> levelStopper;

  int count(ItemFate fate) const;
  int countOnLevel(ItemPreview::Result result) const;
  int secondRunCount() const;
  /// The items whose writes land where they damage the level, as messages name them.
  std::vector<std::string> damaging() const;
  bool runsToItsEnd() const { return !stopper && !levelStopper; }
};

struct CheckResult {
  std::string library;  ///< as messages name it
  /// The level as messages name it, with --level.
  std::optional<std::string> level;
  /// The level is empty: greltix takes it for a missing one, and the items are checked without it.
  bool levelEmpty = false;
  /// Why the level's sections cannot be named; empty when they can (or with no level).
  std::string unnamedReason;
  /// Why greltix may not write the level; empty when it may.
  std::string levelRefusal;
  std::vector<CheckedSet> sets;
  std::vector<std::string> warnings, notes;
};

CheckResult checkLibrary(const CheckRequest& request, WholeFiles& host, const Warnings& warnings);

}  // namespace greltix::authoring
