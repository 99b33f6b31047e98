// SPDX-License-Identifier: MIT
#include "run/CopyRun.h"

#include "library/FileNumbers.h"
#include "platform/BinaryFile.h"
#include "platform/Console.h"
#include "platform/ConsoleHost.h"
#include "platform/OverlayHostFiles.h"
#include "run/Driver.h"

namespace greltix {

namespace {

// Runs items against a level held in memory and reports what each one wrote. The public overloads
// all end in runOnFile, which places the level and the library in an overlay host under two fixed
// names, opens them under the file numbers the driver expects and hands the items to runItems.
// Around each item the driver calls Recorder, which cuts that item's share out of the level's
// growing list of writes. Once the run is over, the level is taken back out of the host and
// returned with the recorded items.
constexpr ByteView kLevelPath = "C:\\LEVEL.PHD";
constexpr ByteView kLibraryPath = "C:\\USER.MOD";

// What the patches print is not needed: their outcomes say what they did.
class DroppedOutput : public ConsoleHost {
 public:
  bool standardOutputIsTerminal() const override { return false; }
  bool standardInputIsTerminal() const override { return false; }
  void writeStandardOutput(ByteView) override {}
  bool discardsOutput() const override { return true; }
  TerminalDevice* terminal() override { return nullptr; }
  // Constant, so nothing that a run reads from this host differs between two runs.
  std::uint64_t milliseconds() override { return 0; }
};

// A texture outcome carries its own found flag, while a colour outcome is judged by its position:
// positions count from 1, so 0 means no match.
std::optional<std::int64_t> firstMatchOf(const PatchOutcome& outcome) {
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    if (texture->found) return texture->position;
    return std::nullopt;
  }
  // The colour patch sets the place once its search found the bytes.
  const auto& colour = std::get<ColourOutcome>(outcome);
  if (colour.position > 0) return colour.position;
  return std::nullopt;
}

// Takes down, item by item, the writes the level's file recorded.
class Recorder : public RunObserver {
 public:
  Recorder(const OverlayHostFiles& host, Console& console, CopyRunObserver* observer)
      : host_(host), console_(console), observer_(observer) {}

  // Marks where this item's writes will begin, as the list may already hold those of earlier items
  // or of the caller.
  void itemStarts(const SetItem&) override { writesBefore_ = level().writes().size(); }

  void itemEnds(const ItemResult& result) override {
    // What the item printed goes now, so that no item's output waits on the next's.
    console_.flush();
    ItemOnCopy& item = items.emplace_back();
    item.item = result.item;
    item.outcome = result.outcome;
    item.endedRun = !result.ranToItsEnd();
    const auto& writes = level().writes();
    for (std::size_t i = writesBefore_; i < writes.size(); ++i) {
      // With 3 writes at the start and 5 now, the item gets those at indexes 3 and 4. Offsets
      // count from 0 and rows from 1, so offset 0 becomes position 1.
      item.rows.push_back({writes[i].offset + 1, writes[i].before, writes[i].written});
    }
    item.firstMatch = firstMatchOf(result.outcome);
    const PatchStage stage = stageOf(result.outcome);
    std::visit(
        [&](const auto& patch) {
          // Only a stage past the lookup proves that the entry was found; an item that ended in
          // the lookup leaves the field empty.
          if (stage > PatchStage::OrgLookup) item.orgData = patch.org.dataPosition;
          if (stage > PatchStage::ModLookup) item.modData = patch.mod.dataPosition;
        },
        result.outcome);
    // The item is complete by this point. The reference points into the vector, so an observer
    // that keeps it may find it dangling once the next item is appended.
    if (observer_ != nullptr) observer_->itemEnds(item, level());
  }

  std::vector<ItemOnCopy> items;

 private:
  const OverlayFile& level() const { return host_.file(ByteString(kLevelPath)); }

  const OverlayHostFiles& host_;
  Console& console_;
  CopyRunObserver* observer_;
  std::size_t writesBefore_ = 0;
};

}  // namespace

std::optional<std::int64_t> ItemOnCopy::replacedAt() const {
  // A position may be set although the run ended inside the item, so this test comes before the
  // outcome is read.
  if (endedRun) return std::nullopt;
  if (const auto* texture = std::get_if<TextureOutcome>(&outcome)) {
    if (texture->result == TextureOutcome::Result::Replaced) return texture->position;
    return std::nullopt;
  }
  const auto& colour = std::get<ColourOutcome>(outcome);
  if (colour.result == ColourOutcome::Result::Replaced) return colour.position;
  return std::nullopt;
}

namespace {

// Takes the level by value, so each caller decides whether it is copied or moved in.
CopyRun runOnFile(std::span<const SetItem> items, OverlayFile level, ByteView library, const CopyRunOptions& options) {
  OverlayHostFiles host;
  host.hold(ByteString(kLevelPath), std::move(level), options.levelRefusal);
  // The run only reads the library.
  host.hold(ByteString(kLibraryPath), OverlayFile(library), HostError::AccessDenied);
  DroppedOutput output;
  Console console(output);
  CopyRun run;
  {
    BinaryFile files(host);
    // Opened as start-up opens them, under names the host holds: nothing can be missing.
    files.openFile(kLevelPath, file::kLevel, BinaryFile::IfMissing::Skip);
    files.openFile(kLibraryPath, file::kOrgLibrary, BinaryFile::IfMissing::Skip);
    files.openFile(kLibraryPath, file::kModLibrary, BinaryFile::IfMissing::Skip);
    Recorder recorder(host, console, options.observer);
    // Only the end is kept from the driver's result, because the recorder's items also carry the
    // rows.
    run.end = runItems(items, files, console, &recorder).end;
    run.items = std::move(recorder.items);
  }
  // The files and the recorder, which work through the host, are destroyed by now, so neither can
  // still use the level as it leaves.
  run.level = host.take(ByteString(kLevelPath));
  return run;
}

}  // namespace

CopyRun runOnCopy(std::span<const SetItem> items, const OverlayFile& level, ByteView library,
                  const CopyRunOptions& options) {
  return runOnFile(items, level.copy(), library, options);
}

CopyRun runOnCopy(std::span<const SetItem> items, OverlayFile&& level, ByteView library,
                  const CopyRunOptions& options) {
  return runOnFile(items, std::move(level), library, options);
}

CopyRun runOnCopy(std::span<const SetItem> items, ByteView level, ByteView library, const CopyRunOptions& options) {
  // The temporary selects the overload that moves, so no overlay copy is made.
  return runOnCopy(items, OverlayFile(level), library, options);
}

CopyRun runSetOnCopy(ModificationSetId set, ByteView level, ByteView library, const CopyRunOptions& options) {
  // Held in a local because the span passed on does not own the items.
  const std::vector<SetItem> items = setItems(set);
  return runOnCopy(items, level, library, options);
}

}  // namespace greltix
