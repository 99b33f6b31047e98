// SPDX-License-Identifier: MIT
// greltix-lib check: what greltix will do with the entries of each item of a
// set, without a level or, with --level, also where its writes land in one.

#include <cstdio>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commands/Commands.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/GreltixNames.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/preview/ItemCheck.h"
#include "authoring/preview/ItemReading.h"
#include "authoring/preview/PreviewRun.h"
#include "authoring/preview/WriteLanding.h"
#include "level/Tr1Level.h"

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
    "  passes over    a pass-over pair (see init): greltix never finds it and goes\n"
    "                 on, with no change\n"
    "  stops the run  an entry is missing (STOP) or greltix fails on it; the run\n"
    "                 ends there\n"
    "  not reached    the run stopped at an earlier item; below it, what the\n"
    "                 item's entries would do on their own\n"
    "and warnings say what may surprise you even so.\n"
    "\n"
    "With --level, each set is also run on a copy of the level in memory, as\n"
    "preview runs it (the level is only read), and a line under each item says\n"
    "where in the level it writes and the sections of the Tomb Raider 1 level\n"
    "that hold the bytes, or that the level does not hold it, that it holds its\n"
    ".mod bytes instead (the change is applied already, with its place), that\n"
    "the run does not reach it, or that the run stops there because greltix may\n"
    "not write the level. A block written outside the texture pages, or a colour\n"
    "outside the palette, is an error that says what greltix would damage.\n"
    "Under a block the object textures and sprites it covers and the faces that\n"
    "name them follow, under a colour the palette colours it changes and who\n"
    "uses them, with preview's warnings about holes and about blocks that change\n"
    "nothing the game draws. A level or library name with a blank, which greltix\n"
    "cannot be given, is warned about.\n"
    "\n"
    "  /T /P /S /L /G   Totale, Parziale, Sotto, Lunghi, Gym (any letter case)\n"
    "  --level LEVEL    also run the set on a copy of this level (found as greltix\n"
    "                   finds it)\n"
    "\n"
    "Exit status 1 when a set cannot run to its end (some item stops the run), and\n"
    "with --level when a write lands outside the texture pages or the palette,\n"
    "when greltix could not write the level (it fails at its first write), or when\n"
    "the level is empty (greltix takes it for a missing one).\n";

std::string fateText(const ItemCheck& check) {
  switch (check.fate) {
    case ItemFate::Ready: return "ready";
    case ItemFate::Skipped: return "skipped";
    case ItemFate::NeverApplies: return "never applies";
    case ItemFate::PassesOver: return "passes over";
    case ItemFate::Stops:
    case ItemFate::Fails: return "stops the run";
  }
  return "";
}

// The level the sets also run on, with --level.
struct CheckLevel {
  const ToolFile* file;
  const Tr1Level* sections;
  /// Why greltix may not write the level, or None: it then fails at its first write.
  HostError refusal = HostError::None;
};

struct SetVerdict {
  bool runsToItsEnd = true;
  bool sound = true;  ///< no write lands where it damages the level
};

// What the run on the level did with one item, under the item's lines.
void printOnLevel(const ItemPreview& run, const PreviewResult& whole, const LevelTextures& textures,
                  const CheckLevel& level, const ItemCheck& check, std::string& unsound, std::ostream& out) {
  const RunEnd& end = whole.end;
  const std::string indent = "                         in " + level.file->shown + ": ";
  const Landing landing = landItem(run, textures);
  if (run.endedRun && !check.endsRun()) {
    // The entries alone let the item run: the level ended it, by its refusal when it has one.
    out << indent << "the run stops here with " << failureDescription(end.failureCode);
    if (level.refusal != HostError::None) {
      out << ": greltix may not write " << level.file->shown << " (" << hostErrorText(level.refusal) << ")";
    }
    out << "\n";
  } else if (!run.writes.empty()) {
    out << indent << "writes at position " << run.writes.front().offset + 1;
    if (landing.named) out << " into " << sectionsText(landing);
    out << "\n";
    for (const std::string& error : landing.errors) out << "                         error: " << error << "\n";
    for (const std::string& line : textureLandingLines(landing.textures))
      out << "                         " << line << "\n";
    for (const std::string& warning : landing.textures.warnings) {
      out << "                         warning: " << warning << "\n";
    }
    if (!landing.sound()) unsound += (unsound.empty() ? "" : ", ") + printable(run.item.name);
  } else if (const ItemPreview::Result result = run.result(end); result == ItemPreview::Result::NotFound) {
    out << indent << "not found\n";
  } else if (result == ItemPreview::Result::AppliedAlready) {
    out << indent << appliedAlreadyText(run.item, *run.appliedAt) << "\n";
  } else if (result == ItemPreview::Result::PassesOver) {
    out << indent << "passes over (no change)\n";
  } else if (result == ItemPreview::Result::NotReached) {
    out << indent << "not reached\n";
  }
}

// Prints one set.
SetVerdict checkSet(const SetInfo& set, ByteView library, const std::string& path, const LibraryListing& listing,
                    const std::optional<CheckLevel>& level, std::ostream& out) {
  out << path << ", set " << set.name << " (" << set.option << "):\n";
  const ItemCheck* stopper = nullptr;
  std::vector<ItemCheck> checks;
  for (const SetItem& item : setItems(set.id)) checks.push_back(checkItem(item, library, path, listing));
  std::optional<PreviewResult> run;
  std::optional<LevelTextures> textures;
  if (level) {
    run = previewSet(set.id, level->file->bytes, library, level->refusal);
    textures.emplace(*level->sections, run->level);
  }
  std::string unsound;
  int skipped = 0, never = 0, passing = 0, applied = 0;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const ItemCheck& check = checks[i];
    // Past the item that stops the run, greltix reaches nothing: what the
    // entries would do is said as what they do on their own.
    const bool reached = stopper == nullptr;
    char line[300];
    std::snprintf(line, sizeof line, "  %-7s %-14s %s\n", printable(check.item.name).c_str(),
                  reached ? fateText(check).c_str() : "not reached", check.entriesText().c_str());
    out << line;
    const std::string onItsOwn =
        reached ? std::string() : "on its own: " + (check.endsRun() ? std::string() : fateText(check) + ", ");
    if (check.fate == ItemFate::Fails) {
      out << "                         " << onItsOwn << failureDescription(check.failureCode) << ": " << check.reason
          << "\n";
    } else if (check.fate != ItemFate::Ready) {
      out << "                         " << onItsOwn << check.reason << "\n";
    }
    for (const std::string& warning : check.warnings) out << "                         warning: " << warning << "\n";
    if (run) printOnLevel(run->items[i], *run, *textures, *level, check, unsound, out);
    if (run) applied += run->items[i].result(run->end) == ItemPreview::Result::AppliedAlready;
    if (check.endsRun() && stopper == nullptr) stopper = &check;
    skipped += check.fate == ItemFate::Skipped;
    never += check.fate == ItemFate::NeverApplies;
    passing += check.fate == ItemFate::PassesOver;
  }
  if (!unsound.empty()) {
    out << "  " << set.name << " on " << level->file->shown << ": greltix would damage the level: " << unsound
        << " would write outside the texture pages or the palette\n";
  }
  // An item the entries let through at which the run on the level still ends: the level's refusal.
  const ItemPreview* levelStopper = nullptr;
  for (std::size_t i = 0; run && i < run->items.size(); ++i) {
    if (run->items[i].endedRun && !checks[i].endsRun()) levelStopper = &run->items[i];
  }
  if (levelStopper != nullptr) {
    out << "  " << set.name << " on " << level->file->shown << ": the run stops at "
        << printable(levelStopper->item.name) << " with " << failureDescription(run->end.failureCode) << "\n";
  }
  const SetVerdict verdict{stopper == nullptr && levelStopper == nullptr, unsound.empty()};
  out << "  " << set.name << ": ";
  if (stopper != nullptr) {
    out << "the run stops at " << printable(stopper->item.name) << " with " << failureDescription(stopper->failureCode);
  } else {
    out << "runs to its end";
    if (skipped == 0 && never == 0 && passing == 0) {
      out << "; all " << checks.size() << " items ready";
    } else {
      out << "; " << skipped << " skipped, " << never << " never applying";
      if (passing > 0) out << ", " << passing << " passing over (no change)";
    }
  }
  if (applied > 0) out << "; " << applied << " applied already in " << level->file->shown;
  out << "\n\n";
  return verdict;
}

int runCheck(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--level"}, {}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  ToolFiles files(host);
  const ToolFile& library = files.readLibrary(split.words.empty() ? std::string(kDefaultLibrary) : split.words.front(),
                                              ToolFiles::Missing::Refused);
  const std::string& path = library.shown;
  if (arguments.has("--level") && !split.words.empty()) {
    if (const auto blank = blankInName(split.words.front())) output.warning(*blank);
  }
  const LibraryListing listing = listLibrary(library.bytes);
  if (const auto foreign = notALibrary(library.bytes, listing, path)) throw ToolError(*foreign);
  std::optional<CheckLevel> level;
  Tr1Level sections;
  // greltix would not find the level at all: a problem, as preview says.
  bool levelMissed = false;
  if (const auto levelArgument = arguments.value("--level")) {
    const ToolFile& levelFile = files.readLevel(*levelArgument);
    if (const auto blank = blankInName(*levelArgument)) output.warning(*blank);
    sections = readTr1Level(levelFile.bytes, Tr1Hint{levelFile.shown});
    if (levelFile.bytes.empty()) {
      levelMissed = true;
      output.warning(levelFile.shown +
                     " is empty, and greltix takes an empty level for a missing one: the items are "
                     "checked without it");
    } else {
      if (!sections.tr1) {
        output.warning("the sections of " + levelFile.shown +
                       " that the writes land in cannot be named: " + sections.reason);
      }
      level = CheckLevel{&levelFile, &sections, files.writeRefusal(levelFile)};
      if (level->refusal != HostError::None) {
        output.warning(levelFile.shown + " may not be written by you (" + hostErrorText(level->refusal) +
                       "): greltix opens it for reading only and fails at its first write to it");
      }
    }
  }
  bool allWell = !levelMissed;
  for (const SetInfo& set : allSets()) {
    if (split.set && *split.set != set.id) continue;
    const SetVerdict verdict = checkSet(set, library.bytes, path, listing, level, output.out);
    allWell = verdict.runsToItsEnd && verdict.sound && allWell;
  }
  return allWell ? 0 : 1;
}

}  // namespace

Command checkCommand() {
  return {"check", "check [LIBRARY] [/T|/P|/S|/L|/G] [--level LEVEL]",
          "what greltix will do with each item's entries, without a level or on one", withFormatNumbers(kHelp),
          runCheck};
}

}  // namespace greltix::authoring
