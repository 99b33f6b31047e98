// SPDX-License-Identifier: MIT
#pragma once
// The driver loop: applies the items of one set in order, each patch seeing
// the level file as the patches before it left it, and says what the run did.

#include <span>
#include <vector>

#include "patch/PatchOutcome.h"
#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "platform/Failure.h"
#include "run/ModificationSet.h"
#include "run/ModificationSetId.h"

namespace greltix {

/// One item the run reached, with what its patch did: all of it, or, for
/// the item in which the run ended (a stop or a failure), what it did up to
/// the step at which the run ended.
struct ItemResult {
  SetItem item;
  PatchOutcome outcome;

  bool ranToItsEnd() const { return stageOf(outcome) == PatchStage::Done; }
};

struct RunResult {
  std::vector<ItemResult> items;  ///< the items reached, in order
  RunEnd end;                     ///< normal, or how the last item reached ended the run
};

/// Told of each item as the run reaches it and as it leaves it.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void itemStarts(const SetItem&) {}
  virtual void itemEnds(const ItemResult&) {}
};

/// Applies the items in order until one ends the run. The files stay open.
RunResult runItems(std::span<const SetItem> items, BinaryFile& files, Console& console,
                   RunObserver* observer = nullptr);

/// Applies the set, up to its end marker or the item that ends the run.
/// On entry the level file is open as file 1 and the library as files 2 and 3.
RunResult runModificationSet(ModificationSetId set, BinaryFile& files, Console& console,
                             RunObserver* observer = nullptr);

}  // namespace greltix
