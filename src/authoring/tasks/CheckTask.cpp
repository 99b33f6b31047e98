// SPDX-License-Identifier: MIT
#include "authoring/tasks/CheckTask.h"

#include <algorithm>

#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/GreltixNames.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/preview/PreviewRun.h"
#include "level/Tr1Level.h"

namespace greltix::authoring {

// Counts over checks, which checkSet fills whether or not a level is given, so the figures stand
// without one.
int CheckedSet::count(ItemFate fate) const {
  return static_cast<int>(
      std::count_if(checks.begin(), checks.end(), [fate](const ItemCheck& check) { return check.fate == fate; }));
}

// Reads onLevel, which stays empty without a level, so each result then counts 0.
int CheckedSet::countOnLevel(ItemPreview::Result result) const {
  return static_cast<int>(std::count_if(onLevel.begin(), onLevel.end(),
                                        [result](const PreviewItem& item) { return item.result == result; }));
}

int CheckedSet::secondRunCount() const {
  return static_cast<int>(std::count_if(onLevel.begin(), onLevel.end(),
                                        [](const PreviewItem& item) { return item.secondRun.has_value(); }));
}

// Pairs onLevel[i] with checks[i], so both lists must hold the same items in the same order;
// checkSet gives them that order.
std::vector<std::string> CheckedSet::damaging() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < onLevel.size(); ++i) {
    const PreviewItem& item = onLevel[i];
    // An item the level's refusal stops is said to stop, not to write.
    if (item.run.endedRun && !checks[i].endsRun()) continue;
    // An item that wrote nothing is left out whatever its landing says, since only writes can
    // damage the level.
    if (!item.run.writes.empty() && !item.landing.sound()) names.push_back(printable(item.run.item.name));
  }
  return names;
}

namespace {

// The level the sets also run on, with --level.
struct CheckLevel {
  // Both pointers are borrowed from checkLibrary's locals, which must outlive each use of this
  // struct.
  const ToolFile* file;
  const Tr1Level* sections;
  /// Why greltix may not write the level, or None: it then fails at its first write.
  HostError refusal = HostError::None;
};

// Checks every item on its own first, then, with a level, runs the whole set on the level's bytes
// and matches that run's items to the checks by index.
CheckedSet checkSet(const SetInfo& set, const ToolFile& library, const LibraryListing& listing,
                    const std::optional<CheckLevel>& level) {
  CheckedSet checked;
  checked.set = set;
  for (const SetItem& item : setItems(set.id)) {
    checked.checks.push_back(checkItem(item, library.bytes, library.shown, listing));
    // The loop goes on after the first stopper, so later items still get a check but never move
    // the index. If the third item is the first to end the run, checks holds 3 entries here and
    // stopper becomes 2.
    if (!checked.stopper && checked.checks.back().endsRun()) checked.stopper = checked.checks.size() - 1;
  }
  if (!level) return checked;
  const PreviewRun run = previewSet(set.id, level->file->bytes, library.bytes, level->refusal);
  checked.onLevel = reportItems(run, library.bytes, checked.checks, *level->sections);
  checked.end = run.end;
  // An item whose own entries end the run is already told by stopper and leaves levelStopper
  // unset, which is why runsToItsEnd() asks both.
  for (std::size_t i = 0; i < checked.onLevel.size(); ++i) {
    // The entries alone let the item run: the level ended the run there.
    if (checked.onLevel[i].run.endedRun && !checked.checks[i].endsRun()) checked.levelStopper = i;
  }
  return checked;
}

}  // namespace

// Reads and judges the library first, then the level if one is named, then checks the sets against
// both.
CheckResult checkLibrary(const CheckRequest& request, WholeFiles& host, const Warnings& warnings) {
  ToolFiles files(host);
  // This reference is still used after the level is read, so files must live to the end and keep
  // the library in place while it reads more.
  const ToolFile& library = files.readLibrary(request.library, ToolFiles::Missing::Refused);
  CheckResult result;
  result.library = library.shown;
  if (request.level) {
    if (const auto blank = blankInName(request.library)) warnings.warning(*blank);
  }
  const LibraryListing listing = listLibrary(library.bytes);
  // Thrown before the level is read, so a foreign file gives no partial result.
  if (const auto foreign = notALibrary(library.bytes, listing, result.library)) throw ToolError(*foreign);
  std::optional<CheckLevel> level;
  // Declared outside the branch because CheckLevel keeps a pointer to it until the last set is
  // checked.
  Tr1Level sections;
  if (request.level) {
    const ToolFile& levelFile = files.readLevel(*request.level);
    result.level = levelFile.shown;
    if (const auto blank = blankInName(*request.level)) warnings.warning(*blank);
    sections = readTr1Level(levelFile.bytes, Tr1Hint{levelFile.shown});
    // Here level stays unset, so checkSet returns after the entry checks and onLevel remains
    // empty, though result.level still names the file.
    if (levelFile.bytes.empty()) {
      // greltix would not find the level at all: a problem, as preview says.
      result.levelEmpty = true;
      warnings.warning(levelFile.shown +
                       " is empty, and greltix takes an empty level for a missing one: the items are "
                       "checked without it");
    } else {
      // Not a refusal: the run on the level goes ahead, and only the names of the places written
      // are lost.
      if (!sections.tr1) {
        result.unnamedReason = sections.reason;
        warnings.warning("the sections of " + levelFile.shown +
                         " that the writes land in cannot be named: " + sections.reason);
      }
      // Set even when writing is refused, since the refusal is handed to the run, which then ends
      // as greltix's would.
      level = CheckLevel{&levelFile, &sections, files.writeRefusal(levelFile)};
      if (level->refusal != HostError::None) {
        result.levelRefusal = "greltix may not write " + levelFile.shown + " (" + hostErrorText(level->refusal) + ")";
        warnings.warning(levelFile.shown + " may not be written by you (" + hostErrorText(level->refusal) +
                         "): greltix opens it for reading only and fails at its first write to it");
      }
    }
  }
  for (const SetInfo& set : allSets()) {
    if (request.set && *request.set != set.id) continue;
    result.sets.push_back(checkSet(set, library, listing, level));
  }
  // Taken last, so that the warnings given above are in the result.
  result.warnings = warnings.warnings();
  result.notes = warnings.notes();
  return result;
}

}  // namespace greltix::authoring
