// greltix-lib preview: the whole run of a set on a copy of the level in
// memory; the level file is only read.

#include "libtool/Arguments.h"
#include "libtool/CommandErrors.h"
#include "libtool/Commands.h"
#include "libtool/ItemCheck.h"
#include "libtool/LibraryListing.h"
#include "libtool/MemoryRun.h"
#include "libtool/PreviewRun.h"
#include "libtool/TextFormat.h"
#include "libtool/ToolFiles.h"
#include "run/CommandLine.h"

namespace greltix::libtool {

namespace {

constexpr std::string_view kHelp =
    "Does the whole run of the set on the level exactly as greltix would do it -\n"
    "the same lookups, scans and order, each patch seeing the earlier ones' writes -\n"
    "but on a copy in memory: the level file is opened for reading only and never\n"
    "written. For each item it prints the result and where the block or colour\n"
    "would be written: texture page, x and y (and the file position) for a block,\n"
    "the file position for a colour.\n"
    "\n"
    "  /T /P /S /L /G     the set, as for greltix; /P (Parziale) when not given\n"
    "  --library FILE     the patch library (default: user.mod in the current directory)\n"
    "  --save FILE        also write the copy, as the run leaves it, to FILE\n"
    "\n"
    "Exit status 1 when the run would stop or some item would not apply.\n";

// Each item adds one to exactly one of the two counts. A single notApplied is enough to turn the
// exit status into 1.
struct Tally {
  int replaced = 0, notApplied = 0;
};

// Gives, for example, "3 passes, 1 candidate rejected"; the second part is left out when nothing
// was rejected.
std::string passesText(const ItemPreview& item) {
  std::string text = std::to_string(item.passes) + (item.passes == 1 ? " pass" : " passes");
  if (item.rejected > 0) {
    text += ", " + std::to_string(item.rejected) + (item.rejected == 1 ? " candidate" : " candidates") +
            " rejected";
  }
  return text;
}

// Needs at least one write, because it takes the first one for the place; printItem tests for an
// empty list before both of its calls. A colour is described by its first write alone, a texture
// block by all its writes together.
std::string writesText(const ItemPreview& item) {
  std::string text;
  const std::int64_t first = item.writes.front().position;
  if (item.item.colour) {
    text = "position " + std::to_string(first) + ", " + std::to_string(item.writes.front().count) + " bytes";
  } else {
    std::size_t width = 0;
    // Each write counts as one row of the block: the longest gives the width and the number of
    // writes the height. So 32 writes of 64 bytes starting at position 9 read as 64 x 32. For an
    // item that ended early, the height is the rows written up to then.
    for (const auto& write : item.writes) width = std::max(width, write.count);
    // Positions below 9 lie before the first texture row and have no page, x or y, so only the
    // file position is shown for them.
    text = (first >= kFirstRowPosition ? pagePlace(first) + ", " : std::string()) + std::to_string(width) +
           " x " + std::to_string(item.writes.size()) + " (position " + std::to_string(first) + ")";
  }
  std::int64_t written = 0;
  for (const auto& write : item.writes) written += static_cast<std::int64_t>(write.count);
  // The two differ when some written bytes were already in the level: 2048 written over a block
  // that matched in 48 places reports 2000 changed. A patch that finds its own result already
  // there can report 0.
  if (written != item.changedBytes) {
    text += "; " + std::to_string(written) + " bytes written, " + std::to_string(item.changedBytes) +
            " of them changed";
  }
  return text;
}

// Joins two sources: item tells what the run did, check tells what the library's entries say about
// the item and supplies the reasons. The cases that return early leave out the warnings at the
// end.
void printItem(const ItemPreview& item, const ItemCheck& check, std::ostream& out, Tally& tally) {
  std::string name = printable(item.item.name);
  // Pads short names to 7 columns so that the results line up; the max keeps a longer name from
  // being cut.
  name.resize(std::max<std::size_t>(name.size(), 7), ' ');
  out << "  " << name << " ";
  switch (item.outcome) {
    case PreviewOutcome::Replaced:
      // The outcome was read from the printed text and the writes from the host's record, so the
      // two can disagree. A success message without a write counts as not applied.
      if (item.writes.empty()) {
        ++tally.notApplied;
        out << "NOTHING WRITTEN  greltix reports it replaced but writes nothing";
        if (!check.reason.empty()) out << ": " << check.reason;
        out << "\n";
        return;
      }
      ++tally.replaced;
      out << "replaced         " << writesText(item);
      if (!item.item.colour) out << "; " << passesText(item);
      out << "\n";
      break;
    case PreviewOutcome::NotReplaced:
      ++tally.notApplied;
      out << "NOT REPLACED     ";
      // A reason that holds whatever the level contains goes before the plain "not in the level",
      // which would send the user looking in the wrong file.
      if (check.fate == ItemFate::NeverApplies) {
        out << check.reason;
      } else if (item.item.colour) {
        out << "the bytes of " << printable(check.org.name) << " are not in the level";
      } else {
        out << "the block of " << printable(check.org.name) << " is not in the level";
      }
      if (!item.item.colour) out << " (" << passesText(item) << ")";
      out << "\n";
      break;
    case PreviewOutcome::HeadersDiffer:
      ++tally.notApplied;
      out << "SKIPPED          " << check.reason << "\n";
      break;
    case PreviewOutcome::Ended:
      ++tally.notApplied;
      out << "RUN STOPS        " << failureDescription(item.failureCode);
      if (!check.reason.empty()) out << ": " << check.reason;
      out << "\n";
      // Writes made before the stop stay in the copy, and so also in the file of --save.
      if (!item.writes.empty()) out << "                   it wrote first: " << writesText(item) << "\n";
      return;
    case PreviewOutcome::NotReached:
      ++tally.notApplied;
      out << "not reached\n";
      return;
  }
  for (const std::string& warning : check.warnings) out << "                   warning: " << warning << "\n";
}

int runPreview(const std::vector<std::string>& words, const ToolOutput& output) {
  const Arguments arguments(words, {{"--library", "--save"}, {}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.empty()) throw UsageError("the level file is needed");
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  const std::string levelPath = split.words.front();
  const ModificationSetId set = split.set.value_or(ModificationSetId::Parziale);
  const SetInfo& info = setInfo(set);
  const std::string libraryPath = arguments.value("--library").value_or(std::string(kDefaultLibrary));
  const auto savePath = arguments.value("--save");
  // Tested before any file is read or written, so a refused --save has touched nothing.
  if (savePath && (sameFile(*savePath, levelPath) || sameFile(*savePath, libraryPath))) {
    throw UsageError("--save " + *savePath + " would overwrite the level or the library");
  }

  // greltix finds its options anywhere in its command tail, the level's name included.
  const ByteString tail = normaliseTail(levelPath + " " + std::string(info.option));
  // A path such as maps/long.phd contains "/l", which a search of the whole tail can take for an
  // option. The difference only causes a warning: the preview goes on with the set that was asked
  // for here.
  if (const ModificationSetId programSet = selectSet(tail); programSet != set) {
    output.warning("\"greltix " + levelPath + " " + std::string(info.option) + "\" would find " +
                   std::string(setInfo(programSet).option) + " in the level's name and apply " +
                   std::string(setInfo(programSet).name) + "; run greltix in the level's directory");
  }

  const ByteString level = readWholeFile(levelPath);
  ByteString library;
  if (fileExists(libraryPath)) {
    library = readWholeFile(libraryPath);
  } else {
    // The library stays empty and the preview still runs with it, so the items show what happens
    // then.
    output.warning(libraryPath + " does not exist: greltix would create it empty and stop at the first item");
  }
  // Serves the listing and the checks only, which need no level. previewSet builds a MemoryRun of
  // its own from the same bytes, so the lookups made here cannot move its file positions or add to
  // its writes.
  MemoryRun libraryRun{ByteString(), library};
  const LibraryListing listing = listLibrary(libraryRun);
  const PreviewResult result = previewSet(set, level, library);

  std::ostream& out = output.out;
  out << "preview of " << levelPath << ", set " << info.name << " (" << info.option << "), with "
      << libraryPath << " (the level file is not changed)\n";
  Tally tally;
  // There is at most one, since previewSet applies nothing after an item that ended. The pointer
  // goes into result.items, which must not change while it is in use.
  const ItemPreview* stopper = nullptr;
  for (const ItemPreview& item : result.items) {
    // The check is made for every item, also for those the run did not reach.
    printItem(item, checkItem(item.item, libraryRun, libraryPath, listing), out, tally);
    if (item.outcome == PreviewOutcome::Ended) stopper = &item;
  }
  out << info.name << " on " << levelPath << ": " << tally.replaced << " of " << result.items.size()
      << " items replaced";
  if (stopper != nullptr) {
    out << "; the run stops at " << printable(stopper->item.name) << " with "
        << failureDescription(stopper->failureCode) << "\n";
  } else {
    out << "; the run ends normally\n";
  }
  // Happens after a stopped run too; the file then holds the writes made up to the stop.
  if (savePath) {
    writeOutputFile(*savePath, result.level);
    out << "the copy as the run leaves it is in " << *savePath << "\n";
  }
  // An item that ended is also counted in notApplied, so success means that every item was
  // replaced with at least one write.
  return stopper == nullptr && tally.notApplied == 0 ? 0 : 1;
}

}  // namespace

Command previewCommand() {
  return {"preview", "preview LEVEL [/T|/P|/S|/L|/G] [--library FILE] [--save FILE]",
          "the whole run of a set on a copy of the level in memory", kHelp, runPreview};
}

}  // namespace greltix::libtool
