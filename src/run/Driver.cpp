// SPDX-License-Identifier: MIT
#include "run/Driver.h"

#include "patch/ColourPatch.h"
#include "patch/TexturePatch.h"

namespace greltix {

namespace {

// The patch fills the item's outcome as it goes, so what it did stays
// known when the run ends inside it.
void applyItem(const SetItem& item, BinaryFile& files, Console& console, PatchOutcome& outcome) {
  if (item.colour) {
    applyColourPatch(item.name, files, console, outcome.emplace<ColourOutcome>());
  } else {
    applyTexturePatch(item.name, files, console, outcome.emplace<TextureOutcome>());
  }
}

}  // namespace

RunResult runItems(std::span<const SetItem> items, BinaryFile& files, Console& console, RunObserver* observer) {
  RunResult run;
  for (const SetItem& item : items) {
    if (observer != nullptr) observer->itemStarts(item);
    ItemResult& reached = run.items.emplace_back(ItemResult{item, TextureOutcome{}});
    const std::optional<RunEnd> end = endRaisedBy([&] { applyItem(item, files, console, reached.outcome); });
    if (observer != nullptr) observer->itemEnds(reached);
    if (end) {
      run.end = *end;
      break;
    }
  }
  return run;
}

RunResult runModificationSet(ModificationSetId set, BinaryFile& files, Console& console, RunObserver* observer) {
  const std::vector<SetItem> items = setItems(set);
  return runItems(items, files, console, observer);
}

}  // namespace greltix
