// SPDX-License-Identifier: MIT
#pragma once
/// One preview of a set as the command reports it, in text or as JSON: the
/// set and the files, every item with what the run did to it, what its
/// entries mean, where its writes land and where a second run would write
/// it again, how the run ends, and the exit status that follows. Both forms
/// are written from this one value, so they tell the same story.

#include <optional>
#include <string>
#include <vector>

#include "authoring/commandline/SetOptions.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/preview/ItemCheck.h"
#include "authoring/preview/PreviewRun.h"
#include "authoring/preview/WriteLanding.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

struct PreviewItem {
  ItemPreview run;
  ItemCheck check;  ///< the item's entries, on their own
  Landing landing;
  ItemPreview::Result result = ItemPreview::Result::NotReached;
  /// Where a second run of greltix writes the item again (SecondRun.h), or none.
  std::optional<std::int64_t> secondRun;
};

struct SetPreview {
  SetInfo set{};
  std::string level, library;  ///< as messages name them
  /// Why the sections of the level cannot be named; empty when they can.
  std::string unnamedReason;
  /// About the run as a whole, as the command warned them.
  std::vector<std::string> warnings;
  /// Why greltix's start-up ends the run before its first item; there are no items then.
  std::optional<std::string> startUpEnd;
  std::vector<PreviewItem> items;
  RunEnd end;
  /// Why greltix may not write the level; empty when it may.
  std::string refusedWrite;
  /// The copy's name, with --save.
  std::optional<std::string> copy;

  /// The item the run ends in, if it ends early.
  const PreviewItem* stopper() const;
  int replacedCount() const;
  /// How many items have this result.
  int countOf(ItemPreview::Result result) const;
  /// How many items a second run writes again.
  int secondRunCount() const;
  /// 1 when greltix could not write the level, the run would stop, some
  /// item would not apply or some write lands where it damages the level.
  /// A pass-over and a change applied already are no problem: the level
  /// holds what the item is for.
  int exitStatus() const;
};

/// "; 20 pass over (no change); 2 applied already": the tool's readings of
/// the items, for the summary; empty when there are none.
std::string readingsText(const SetPreview& report);

/// "; a second run of greltix writes 2 items again", for the summary; empty for none.
std::string secondRunSummary(int count);

/// The items of a run as the report shows them, with where a second run writes them again.
std::vector<PreviewItem> reportItems(const PreviewRun& run, ByteView library, const std::string& libraryName,
                                     const LibraryListing& listing, const Tr1Level& level);
/// The same with each item's check made already, one for every item of the run.
std::vector<PreviewItem> reportItems(const PreviewRun& run, ByteView library, const std::vector<ItemCheck>& checks,
                                     const Tr1Level& level);

}  // namespace greltix::authoring
