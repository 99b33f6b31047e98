// SPDX-License-Identifier: MIT
// greltix-lib init: pass-over entries for every item of a set that the
// library has no entries for, proved on a level by greltix's own run.

#include <cstdio>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryEdit.h"
#include "authoring/entries/PassOver.h"
#include "authoring/entries/PassOverPlan.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/preview/PreviewRun.h"
#include "patch/ResultTexts.h"
#include "run/Driver.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "For every item of the set that LIBRARY (created when missing) has no entries\n"
    "for, appends a pass-over pair: two entries with which greltix passes over the\n"
    "item, prints \"sostituzione NON eseguita\" for it, writes nothing and goes on\n"
    "to the next item, where without them it would stop the run (STOP). So a\n"
    "library needs entries only for the items you change, in any order.\n"
    "\n"
    "A texture item's pass-over pair is one row of {PASSWIDTH} bytes on both sides: a level\n"
    "row holds {ROW}, so greltix never finds it, on any level. A colour item's is\n"
    "{PASSCOUNT} bytes on both sides, longer than greltix's {WINDOW}-byte search window. The\n"
    "bytes hold a note that says what they are; check, preview and list show\n"
    "them as passing over (no change). Replace them (add-texture or add-colour with\n"
    "--replace) when you make the item's change.\n"
    "\n"
    "An existing entry is never touched. An item with one of its two entries gets\n"
    "the other only when that one is itself a pass-over: R4L (Lunghi) looks up\n"
    "R4.org, as R4 (Totale, Sotto) does, so after init for one of these sets, init\n"
    "for the other adds R4L.mod or R4.mod beside the pass-over R4.org. Beside an\n"
    ".org or a .mod of yours nothing is added (a pass-over .mod would be written\n"
    "where greltix finds your .org): init names the entry that is missing.\n"
    "\n"
    "The new library is checked by running greltix's own driver and patches on a\n"
    "copy of LEVEL in memory: each item given a pass-over must say \"sostituzione\n"
    "NON eseguita\" and write nothing, or nothing is written.\n"
    "\n"
    "  /T /P /S /L /G   the set (one is needed)\n"
    "  --level LEVEL    the level the run is checked on (found as greltix finds it)\n"
    "  --force          add to LIBRARY even when it does not look like a library\n"
    "\n"
    "Exit status 1 when the set still cannot run to its end on the level (an item\n"
    "with one entry of yours, or another that stops the run).\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

std::string stepText(const PlannedItem& item) {
  const std::string org = printable(item.item.orgName()), mod = printable(item.item.modName());
  switch (item.step) {
    case PlannedItem::Step::HasEntries: return "has its entries";
    case PlannedItem::Step::AddedPair: return "passes over    added " + org + " and " + mod + ", a pass-over pair";
    case PlannedItem::Step::AddedOrg: return "passes over    added " + org + " beside the pass-over " + mod;
    case PlannedItem::Step::AddedMod: return "passes over    added " + mod + " beside the pass-over " + org;
    case PlannedItem::Step::Left: return "left as it is  " + item.reason;
  }
  return "";
}

// Whether the item, run by greltix's driver alone on the level, passes over.
bool passesOverAlone(const SetItem& item, ByteView level, ByteView library) {
  MemoryRun memory(level, library);
  const SetItem items[] = {item};
  const RunResult run = runItems(items, memory.files(), memory.console());
  return run.end.normal() && passesOver(run.items.front().outcome, library) && memory.level() == level;
}

int runInit(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--level"}, {"--force"}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.empty()) throw UsageError("the library is needed");
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  if (!split.set) throw UsageError("give the set: /T, /P, /S, /L or /G");
  const std::string levelArgument = arguments.required("--level");
  const ModificationSetId set = *split.set;
  const SetInfo& info = setInfo(set);

  ToolFiles files(host);
  const LibraryToEdit library = libraryToEdit(files, split.words.front(), arguments.has("--force"), output);
  const ToolFile& level = files.readLevel(levelArgument);
  if (level.bytes.empty()) {
    throw ToolError(level.shown + " is empty, and greltix takes an empty level for a missing one: it runs no item");
  }
  const PassOverPlan plan = planPassOvers(library.input, set, output);

  // The proof: greltix's run of the set on a copy of the level, with the new library.
  const PreviewResult run = previewSet(set, level.bytes, plan.library);
  int provedInTheRun = 0;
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
    provedInTheRun += reached;
  }
  if (plan.entriesAdded > 0) files.write(library.output, plan.library);

  output.out << library.input.shown << ", set " << info.name << " (" << info.option << "):\n";
  int passing = 0;
  for (const PlannedItem& item : plan.items) {
    char line[40];
    std::snprintf(line, sizeof line, "  %-7s ", printable(item.item.name).c_str());
    output.out << line << stepText(item) << "\n";
    passing += item.added();
  }
  if (plan.entriesAdded == 0) {
    output.out << "nothing added to " << library.input.shown << "\n";
  } else {
    output.out << "added " << plan.entriesAdded << " pass-over " << (plan.entriesAdded == 1 ? "entry" : "entries")
               << " to " << library.input.shown << (library.input.exists ? "" : " (a new file)") << "\n";
    output.out << "greltix " << info.option << " on a copy of " << level.shown << ": each of the " << passing
               << (passing == 1 ? " item" : " items") << " given pass-overs says \"" << resulttext::kNotReplaced
               << "\" and writes nothing (checked by running it";
    if (provedInTheRun < passing) output.out << "; those the run does not reach, each on its own";
    output.out << ")\n";
  }
  const ItemPreview* stopper = nullptr;
  for (const ItemPreview& item : run.items) {
    if (item.endedRun) stopper = &item;
  }
  output.out << info.name << " on " << level.shown << " with " << library.input.shown << ": ";
  if (stopper != nullptr) {
    output.out << "the run stops at " << printable(stopper->item.name) << " with "
               << failureDescription(run.end.failureCode) << "\n";
    return 1;
  }
  output.out << "the run ends normally\n";
  return 0;
}

}  // namespace

Command initCommand() {
  return {"init", "init LIBRARY /T|/P|/S|/L|/G --level LEVEL [--force]",
          "pass-over entries for the items of a set that a library lacks", withFormatNumbers(kHelp), runInit};
}

}  // namespace greltix::authoring
