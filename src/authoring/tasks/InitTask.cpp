// SPDX-License-Identifier: MIT
#include "authoring/tasks/InitTask.h"

#include <algorithm>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/PassOver.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/preview/PreviewRun.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

// Whether the item, run by greltix's driver alone on the level, passes over
// and leaves the level as it was.
bool passesOverAlone(const SetItem& item, const OverlayFile& level, ByteView library) {
  const SetItem items[] = {item};
  const CopyRun run = runOnCopy(items, level, library);
  const ItemOnCopy& alone = run.items.front();
  return run.end.normal() && passesOver(alone.outcome, library) &&
         std::all_of(alone.rows.begin(), alone.rows.end(),
                     [](const RowWrite& row) { return row.written == row.before; });
}

}  // namespace

int InitResult::passing() const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const PlannedItem& item) { return item.added(); }));
}

InitResult initLibrary(const InitRequest& request, WholeFiles& host, const Warnings& warnings) {
  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, request.library, request.force, warnings);
  const ToolFile& level = files.readLevel(request.level);
  if (level.bytes.empty()) {
    throw ToolError(level.shown + " is empty, and greltix takes an empty level for a missing one: it runs no item");
  }
  const PassOverPlan plan = planPassOvers(library.input, request.set, warnings);

  InitResult result;
  result.library = library.input.shown;
  result.level = level.shown;
  result.newFile = !library.input.exists;
  result.set = setInfo(request.set);
  // The proof: greltix's run of the set on a copy of the level, with the new library.
  const PreviewRun run = previewSet(request.set, level.bytes, plan.library);
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    if (!plan.items[i].added()) continue;
    const ItemPreview& item = run.items[i];
    const bool reached = item.outcome.has_value() && !item.endedRun;
    // An item the run does not reach is run alone, on the level as the run leaves it.
    const bool proved = reached ? item.result(run.end) == ItemPreview::Result::PassesOver && item.writes.empty()
                                : passesOverAlone(item.item, run.level, plan.library);
    if (!proved) {
      throw ToolError("greltix would not pass over " + printable(item.item.name) + " with the pass-over entries on " +
                      level.shown + "; nothing was written");
    }
    result.provedInTheRun += reached;
  }
  if (plan.entriesAdded > 0) files.write(library.output, plan.library);
  result.items = plan.items;
  result.entriesAdded = plan.entriesAdded;
  for (const ItemPreview& item : run.items) {
    if (item.endedRun) result.stopsAt = item.item.name;
  }
  if (result.stopsAt) result.failureCode = run.end.failureCode;
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
