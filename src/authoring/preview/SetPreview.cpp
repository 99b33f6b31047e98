// SPDX-License-Identifier: MIT
#include "authoring/preview/SetPreview.h"

#include <algorithm>

#include "authoring/preview/SecondRun.h"

namespace greltix::authoring {

// Joins a finished run with the checks, landings and second-run places of its items, then derives
// the counts, summary clauses and exit status from that one list. reportItems matches everything
// by index and stores each item's result once, so the counts and the exit status rest on the same
// value. The summary clauses begin with "; " or are empty, so a caller can append them without a
// test.
const PreviewItem* SetPreview::stopper() const {
  for (const PreviewItem& item : items) {
    if (item.run.endedRun) return &item;
  }
  return nullptr;
}

int SetPreview::replacedCount() const {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const PreviewItem& item) {
    return item.result == ItemPreview::Result::Replaced;
  }));
}

int SetPreview::countOf(ItemPreview::Result result) const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [result](const PreviewItem& item) { return item.result == result; }));
}

int SetPreview::secondRunCount() const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const PreviewItem& item) { return item.secondRun.has_value(); }));
}

// Results are accepted by list, so a stopped, failed or unreached item gives 1 without asking for
// the stopper. The start-up end needs its own test, because all_of is true for an empty list.
int SetPreview::exitStatus() const {
  using Result = ItemPreview::Result;
  // A pass-over is meant to change nothing; a change applied already is there.
  const bool allWell =
      refusedWrite.empty() && !startUpEnd && std::all_of(items.begin(), items.end(), [](const PreviewItem& item) {
        return (item.result == Result::Replaced || item.result == Result::PassesOver ||
                item.result == Result::AppliedAlready) &&
               item.landing.sound();
      });
  return allWell ? 0 : 1;
}

std::string readingsText(const SetPreview& report) {
  std::string text;
  if (const int passing = report.countOf(ItemPreview::Result::PassesOver); passing > 0) {
    text += "; " + std::to_string(passing) + " pass" + (passing == 1 ? "es" : "") + " over (no change)";
  }
  // Pass-overs count towards the whole set: 20 passing over and 2 applied already out of 22 items
  // adds that the level holds the changes. With none applied already, that is not said.
  const int passing = report.countOf(ItemPreview::Result::PassesOver);
  if (const int applied = report.countOf(ItemPreview::Result::AppliedAlready); applied > 0) {
    text += "; " + std::to_string(applied) + " applied already";
    if (static_cast<std::size_t>(applied + passing) == report.items.size()) {
      text += ": " + report.level + " holds the set's changes already";
    }
  }
  return text;
}

std::string secondRunSummary(int count) {
  if (count == 0) return "";
  return "; a second run of greltix writes " + std::to_string(count) + (count == 1 ? " item" : " items") + " again";
}

std::vector<PreviewItem> reportItems(const PreviewRun& run, ByteView library, const std::string& libraryName,
                                     const LibraryListing& listing, const Tr1Level& level) {
  std::vector<ItemCheck> checks;
  for (const ItemPreview& item : run.items) checks.push_back(checkItem(item.item, library, libraryName, listing));
  return reportItems(run, library, checks, level);
}

// Needs a check for each item of the run, in the run's order, as checks[i] is not bounds-checked.
// secondRunPlaces returns one entry per item, so again[i] fits.
std::vector<PreviewItem> reportItems(const PreviewRun& run, ByteView library, const std::vector<ItemCheck>& checks,
                                     const Tr1Level& level) {
  std::vector<PreviewItem> items;
  // Made once for all items, from the level as parsed and the copy the run left.
  const LevelTextures textures(level, run.level);
  const std::vector<std::optional<std::int64_t>> again = secondRunPlaces(run, library);
  for (std::size_t i = 0; i < run.items.size(); ++i) {
    const ItemPreview& item = run.items[i];
    items.push_back({item, checks[i], landItem(item, textures), item.result(run.end), again[i]});
  }
  return items;
}

}  // namespace greltix::authoring
