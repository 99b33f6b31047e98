// greltix-lib check: what greltix will do with the entries of each item of a
// set, without a level.

#include <cstdio>

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/ItemCheck.h"
#include "authoring/LibraryListing.h"
#include "authoring/MessageText.h"
#include "authoring/NotALibrary.h"
#include "authoring/ToolFiles.h"
#include "authoring/commands/Commands.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "For each item of the set (of all five sets without an option), looks up its\n"
    "two entries exactly as greltix does and reads them as its patch does, without\n"
    "a level: both entries present, their headers equal, their rows or bytes all\n"
    "there. Each item is one of:\n"
    "  ready          greltix replaces it wherever the level holds it\n"
    "  skipped        the two headers differ: greltix says so and goes on\n"
    "  never applies  greltix goes on, but can never write it (rows cut short,\n"
    "                 nothing to replace, longer than a level row or a window)\n"
    "  stops the run  an entry is missing (STOP) or greltix fails on it; the run\n"
    "                 ends there and the items after it are not reached\n"
    "and warnings say what may surprise you even so.\n"
    "\n"
    "  /T /P /S /L /G   Totale, Parziale, Sotto, Lunghi, Gym (any letter case)\n"
    "\n"
    "Exit status 1 when a set cannot run to its end (some item stops the run).\n";

std::string fateText(const ItemCheck& check) {
  switch (check.fate) {
    case ItemFate::Ready: return "ready";
    case ItemFate::Skipped: return "skipped";
    case ItemFate::NeverApplies: return "never applies";
    case ItemFate::Stops:
    case ItemFate::Fails: return "stops the run";
  }
  return "";
}

// Prints one set; true when it runs to its end.
bool checkSet(const SetInfo& set, ByteView library, const std::string& path, const LibraryListing& listing,
              std::ostream& out) {
  out << path << ", set " << set.name << " (" << set.option << "):\n";
  const ItemCheck* stopper = nullptr;
  std::vector<ItemCheck> checks;
  for (const SetItem& item : setItems(set.id)) checks.push_back(checkItem(item, library, path, listing));
  int skipped = 0, never = 0;
  for (const ItemCheck& check : checks) {
    char line[300];
    std::snprintf(line, sizeof line, "  %-7s %-14s %s\n", printable(check.item.name).c_str(), fateText(check).c_str(),
                  check.entriesText().c_str());
    out << line;
    if (check.fate == ItemFate::Fails) {
      out << "                         " << failureDescription(check.failureCode) << ": " << check.reason << "\n";
    } else if (check.fate != ItemFate::Ready) {
      out << "                         " << check.reason << "\n";
    }
    for (const std::string& warning : check.warnings) out << "                         warning: " << warning << "\n";
    if (check.endsRun() && stopper == nullptr) stopper = &check;
    skipped += check.fate == ItemFate::Skipped;
    never += check.fate == ItemFate::NeverApplies;
  }
  out << "  " << set.name << ": ";
  if (stopper != nullptr) {
    out << "the run stops at " << printable(stopper->item.name) << " with " << failureDescription(stopper->failureCode)
        << "\n\n";
    return false;
  }
  out << "runs to its end";
  if (skipped == 0 && never == 0) {
    out << "; all " << checks.size() << " items ready\n\n";
  } else {
    out << "; " << skipped << " skipped, " << never << " never applying\n\n";
  }
  return true;
}

int runCheck(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  ToolFiles files(host);
  const ToolFile& library = files.readLibrary(split.words.empty() ? std::string(kDefaultLibrary) : split.words.front(),
                                              ToolFiles::Missing::Refused);
  const std::string& path = library.shown;
  MemoryRun run(ByteView(), library.bytes);
  const LibraryListing listing = listLibrary(run);
  if (const auto foreign = notALibrary(library.bytes, listing, path)) throw ToolError(*foreign);
  bool allRun = true;
  for (const SetInfo& set : allSets()) {
    if (split.set && *split.set != set.id) continue;
    allRun = checkSet(set, run.library(), path, listing, output.out) && allRun;
  }
  return allRun ? 0 : 1;
}

}  // namespace

Command checkCommand() {
  return {"check", "check [LIBRARY] [/T|/P|/S|/L|/G]", "what greltix will do with each item's entries, without a level",
          withFormatNumbers(kHelp), runCheck};
}

}  // namespace greltix::authoring
