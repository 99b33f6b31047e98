/*
 * Joins each item's run result with its check and its landing in the level, and draws from the
 * joined items which one ended the run, how many were replaced and what exit status follows.
 */
#include "authoring/preview/PreviewReport.h"

#include <algorithm>

namespace greltix::authoring {

const PreviewItem* PreviewReport::stopper() const {
  for (const PreviewItem& item : items) {
    if (item.run.endedRun) return &item;
  }
  return nullptr;
}

int PreviewReport::replacedCount() const {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const PreviewItem& item) {
    return item.result == ItemPreview::Result::Replaced;
  }));
}

// One item not replaced is enough for 1, even one that passes over by design, and so is a replaced
// item whose landing is not sound.
int PreviewReport::exitStatus() const {
  const bool allWell =
      refusedWrite.empty() && !startUpEnd && std::all_of(items.begin(), items.end(), [](const PreviewItem& item) {
        return item.result == ItemPreview::Result::Replaced && item.landing.sound();
      });
  return allWell ? 0 : 1;
}

std::vector<PreviewItem> reportItems(const PreviewResult& run, ByteView library, const std::string& libraryName,
                                     const LibraryListing& listing, const Tr1Level& level) {
  std::vector<PreviewItem> items;
  for (const ItemPreview& item : run.items) {
    items.push_back({item, checkItem(item.item, library, libraryName, listing), landItem(item, level, run.level),
                     item.result(run.end)});
  }
  return items;
}

}  // namespace greltix::authoring
