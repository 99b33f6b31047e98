// SPDX-License-Identifier: MIT
#pragma once
/// One preview as the command reports it, in text or as JSON: the set and
/// the files, every item with what the run did to it, what its entries mean
/// and where its writes land, how the run ends, and the exit status that
/// follows. Both forms are written from this one value, so they tell the
/// same story.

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
  /// 1 when greltix could not write the level, the run would stop, some
  /// item would not apply or some write lands where it damages the level.
  int exitStatus() const;
};

/// "; 20 pass over (no change); 2 applied already": the tool's readings of
/// the items, for the summary; empty when there are none.
std::string readingsText(const SetPreview& report);

/// The items of a run as the report shows them.
std::vector<PreviewItem> reportItems(const PreviewRun& run, ByteView library, const std::string& libraryName,
                                     const LibraryListing& listing, const Tr1Level& level);

}  // namespace greltix::authoring
