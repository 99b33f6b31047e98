// SPDX-License-Identifier: MIT
#include "authoring/preview/SetPreview.h"

#include <algorithm>

namespace greltix::authoring {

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

int SetPreview::exitStatus() const {
  // A pass-over is meant to change nothing.
  const bool allWell =
      refusedWrite.empty() && !startUpEnd && std::all_of(items.begin(), items.end(), [](const PreviewItem& item) {
        return (item.result == ItemPreview::Result::Replaced || item.result == ItemPreview::Result::PassesOver) &&
               item.landing.sound();
      });
  return allWell ? 0 : 1;
}

std::string readingsText(const SetPreview& report) {
  std::string text;
  if (const int passing = report.countOf(ItemPreview::Result::PassesOver); passing > 0) {
    text += "; " + std::to_string(passing) + " pass" + (passing == 1 ? "es" : "") + " over (no change)";
  }
  const int passing = report.countOf(ItemPreview::Result::PassesOver);
  if (const int applied = report.countOf(ItemPreview::Result::AppliedAlready); applied > 0) {
    text += "; " + std::to_string(applied) + " applied already";
    if (static_cast<std::size_t>(applied + passing) == report.items.size()) {
      text += ": " + report.level + " holds the set's changes already";
    }
  }
  return text;
}

std::vector<PreviewItem> reportItems(const PreviewRun& run, ByteView library, const std::string& libraryName,
                                     const LibraryListing& listing, const Tr1Level& level) {
  std::vector<PreviewItem> items;
  const LevelTextures textures(level, run.level);
  for (const ItemPreview& item : run.items) {
    items.push_back(
        {item, checkItem(item.item, library, libraryName, listing), landItem(item, textures), item.result(run.end)});
  }
  return items;
}

}  // namespace greltix::authoring
