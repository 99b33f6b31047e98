// SPDX-License-Identifier: MIT
#include "authoring/preview/PreviewRun.h"

#include <algorithm>

#include "authoring/entries/PassOver.h"
#include "authoring/preview/ItemReading.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

std::int64_t countChanges(ByteView before, ByteView after) {
  std::int64_t changed = 0;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < common; ++i) changed += before[i] != after[i];
  return changed + static_cast<std::int64_t>(std::max(before.size(), after.size()) - common);
}

// Takes down, item by item, what the run wrote and printed.
class Recorder : public RunObserver {
 public:
  explicit Recorder(MemoryRun& memory) : memory_(memory) {}

  void itemStarts(const SetItem&) override {
    before_ = memory_.level();
    writesBefore_ = memory_.host().writes.size();
  }

  void itemEnds(const ItemResult& result) override {
    ItemPreview& preview = items.emplace_back();
    preview.item = result.item;
    preview.outcome = result.outcome;
    preview.endedRun = !result.ranToItsEnd();
    const auto& writes = memory_.host().writes;
    for (std::size_t i = writesBefore_; i < writes.size(); ++i) {
      if (writes[i].path != MemoryRun::kLevelPath) continue;
      preview.writes.push_back(writes[i]);
      const auto offset = static_cast<std::size_t>(writes[i].offset);
      preview.overwritten.push_back(
          ByteString(ByteView(before_).substr(std::min(offset, before_.size()), writes[i].count)));
      preview.written.push_back(
          ByteString(ByteView(memory_.level()).substr(std::min(offset, memory_.level().size()), writes[i].count)));
    }
    preview.changedBytes = countChanges(before_, memory_.level());
    if (!preview.endedRun) {
      preview.passOver = passesOver(result.outcome, memory_.library());
      if (!preview.passOver) preview.appliedAt = appliedAlreadyAt(result.outcome, memory_.library(), memory_.level());
    }
    // The preview speaks from the outcomes; what the program printed goes.
    memory_.takeOutput();
  }

  std::vector<ItemPreview> items;

 private:
  MemoryRun& memory_;
  ByteString before_;
  std::size_t writesBefore_ = 0;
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

PreviewResult previewSet(ModificationSetId set, ByteView level, ByteView library, HostError levelRefusal) {
  MemoryRun memory(level, library, BinaryFile::Caching::On, levelRefusal);
  Recorder recorder(memory);
  const RunResult run = runModificationSet(set, memory.files(), memory.console(), &recorder);
  PreviewResult result;
  result.items = std::move(recorder.items);
  // The items the run never reached, so that every item of the set is shown.
  const std::vector<SetItem> all = setItems(set);
  for (std::size_t i = result.items.size(); i < all.size(); ++i) result.items.emplace_back().item = all[i];
  result.end = run.end;
  result.level = memory.level();
  return result;
}

}  // namespace greltix::authoring
