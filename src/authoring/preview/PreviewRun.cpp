// SPDX-License-Identifier: MIT
#include "authoring/preview/PreviewRun.h"

#include "authoring/entries/PassOver.h"
#include "authoring/preview/ItemReading.h"
#include "run/CopyRun.h"

namespace greltix::authoring {

namespace {

constexpr ByteView kLevelPath = "C:\\LEVEL.PHD";

// The bytes an item changed: the places it wrote whose byte differs now
// from the one there before it, and every byte it added to the level.
// An item's writes never overlap one another (a block's rows stand a level
// row apart, a colour writes once), so each row's bytes before it are the
// level's before the item.
std::int64_t changedBytes(const ItemOnCopy& item, std::int64_t sizeBefore, std::int64_t sizeAfter) {
  std::int64_t changed = sizeAfter - sizeBefore;
  for (const RowWrite& row : item.rows) {
    const auto offset = row.position - 1;
    for (std::size_t k = 0; k < row.written.size() && offset + static_cast<std::int64_t>(k) < sizeBefore; ++k) {
      changed += k >= row.before.size() || row.before[k] != row.written[k];
    }
  }
  return changed;
}

// Turns each item's record into its preview as the run goes, while the
// level stands as the item left it.
class Previewer : public CopyRunObserver {
 public:
  Previewer(ByteView library, std::int64_t levelSize) : library_(library), size_(levelSize) {}

  void itemEnds(const ItemOnCopy& result, const OverlayFile& level) override {
    ItemPreview& preview = items.emplace_back();
    preview.item = result.item;
    preview.outcome = result.outcome;
    preview.endedRun = result.endedRun;
    for (const RowWrite& row : result.rows) {
      preview.writes.push_back({ByteString(kLevelPath), row.position - 1, row.written.size()});
      preview.overwritten.push_back(row.before);
      preview.written.push_back(row.written);
    }
    preview.changedBytes = changedBytes(result, size_, level.size());
    size_ = level.size();
    if (!preview.endedRun) {
      preview.passOver = passesOver(result.outcome, library_);
      if (!preview.passOver) preview.appliedAt = appliedAlreadyAt(result.outcome, library_, level);
    }
  }

  std::vector<ItemPreview> items;

 private:
  ByteView library_;
  std::int64_t size_;
};

}  // namespace

ItemPreview::Result ItemPreview::result(const RunEnd& end) const {
  if (outcome && !endedRun && passOver) return Result::PassesOver;
  if (outcome && !endedRun && appliedAt) return Result::AppliedAlready;
  return greltixResult(end);
}

ItemPreview::Result ItemPreview::greltixResult(const RunEnd& end) const {
  if (!outcome) return Result::NotReached;
  if (endedRun) return end.failureCode == failure::kStop ? Result::Stopped : Result::Failed;
  if (const auto* texture = std::get_if<TextureOutcome>(&*outcome)) {
    using Texture = TextureOutcome::Result;
    if (texture->result == Texture::HeadersDiffer) return Result::Skipped;
    if (texture->found && writes.empty()) return Result::NothingWritten;
    if (texture->result == Texture::Replaced) return Result::Replaced;
    return texture->result == Texture::NeverApplicable ? Result::NeverApplies : Result::NotFound;
  }
  using Colour = ColourOutcome::Result;
  const auto& colour = std::get<ColourOutcome>(*outcome);
  if (colour.result == Colour::Replaced) return writes.empty() ? Result::NothingWritten : Result::Replaced;
  return colour.result == Colour::NeverApplicable ? Result::NeverApplies : Result::NotFound;
}

PreviewRun previewSet(ModificationSetId set, ByteView level, ByteView library, HostError levelRefusal) {
  return previewSet(set, OverlayFile(level), library, levelRefusal);
}

PreviewRun previewSet(ModificationSetId set, const OverlayFile& level, ByteView library, HostError levelRefusal) {
  Previewer previewer(library, level.size());
  const std::vector<SetItem> all = setItems(set);
  CopyRun run = runOnCopy(all, level, library, {levelRefusal, &previewer});
  PreviewRun result;
  result.items = std::move(previewer.items);
  // The items the run never reached, so that every item of the set is shown.
  for (std::size_t i = result.items.size(); i < all.size(); ++i) result.items.emplace_back().item = all[i];
  result.end = run.end;
  result.level = std::move(run.level);
  return result;
}

}  // namespace greltix::authoring
