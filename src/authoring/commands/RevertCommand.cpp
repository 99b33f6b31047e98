// SPDX-License-Identifier: MIT
// greltix-lib revert: a copy of a level with a set's changes taken back.

#include <cstdio>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/ShortOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/derive/LevelRevert.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/ToolFiles.h"
#include "patch/LevelFormat.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Writes to OUTPUT a copy of LEVEL, a level the set was applied to, with the\n"
    "set's changes taken back: each item's .mod bytes, found where greltix's own\n"
    "search finds them (a block by the texture patch's row search, a colour by its\n"
    "first occurrence in the colour patch's windows), are replaced by the item's\n"
    ".org bytes. It is greltix's own run with the two sides of every entry\n"
    "swapped, over the items in the opposite order, so each one sees the level as\n"
    "greltix left it after that item. LEVEL itself is only read.\n"
    "\n"
    "For each item it says:\n"
    "  reverted     its .mod bytes were found and the .org bytes put back\n"
    "  passes over  a pass-over pair: greltix changed nothing, nothing to take back\n"
    "  no change    greltix skips the item or never writes it: nothing to take back\n"
    "  not found    its .mod bytes are not in LEVEL: the set was not applied to it,\n"
    "               or the item's change was undone already\n"
    "and, where an item stops greltix's run, that nothing after it was applied.\n"
    "\n"
    "Then greltix's run of the set on a copy of OUTPUT, with the library, is\n"
    "compared with LEVEL byte for byte, and the result is said: when they are\n"
    "equal, greltix on OUTPUT gives LEVEL again.\n"
    "\n"
    "  /T /P /S /L /G      the set, as for greltix; /P (Parziale) when not given\n"
    "  -o, --output FILE   the copy to write (never the level or the library)\n"
    "  --library FILE      the patch library (default: user.mod in the current directory)\n"
    "\n"
    "Exit status 1 when an item's .mod bytes are not found, or when greltix on\n"
    "OUTPUT would not give LEVEL again; OUTPUT is written all the same.\n";

std::string stepText(const RevertedItem& item, const std::string& stopper) {
  const std::string org = printable(item.item.orgName()), mod = printable(item.item.modName());
  switch (item.step) {
    case RevertedItem::Step::Reverted: {
      const std::string place =
          item.item.colour || item.position < levelformat::kFirstRowPosition
              ? "position " + std::to_string(item.position)
              : pagePlaceText(item.position) + " (position " + std::to_string(item.position) + ")";
      return "reverted     " + mod + " at " + place + " put back as " + org;
    }
    case RevertedItem::Step::NotFound: return "not found    " + mod + " is not in the level";
    case RevertedItem::Step::PassesOver: return "passes over  a pass-over pair: nothing to take back";
    case RevertedItem::Step::NoChange: return "no change    " + item.reason + ": nothing to take back";
    case RevertedItem::Step::StopsTheRun:
      return "stops        " + item.reason + ": greltix's run stops here and applies nothing after it";
    case RevertedItem::Step::NotReached: return "not reached  greltix's run stops at " + stopper;
  }
  return "";
}

int runRevert(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(withLongNames(words, {{"-o", "--output"}}), {{"--output", "--library"}, {}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.empty()) throw UsageError("the level file is needed");
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  const std::string outputPath = arguments.required("--output");
  const SetInfo& info = setInfo(split.set.value_or(ModificationSetId::Parziale));

  ToolFiles files(host);
  const ToolFile& level = files.readLevel(split.words.front());
  const ToolFile& library = files.readLibrary(arguments.value("--library").value_or(std::string(kDefaultLibrary)),
                                              ToolFiles::Missing::Refused);
  const ToolFile& copy = files.claimOutput(outputPath, FileRole::Copy);
  if (level.bytes.empty()) {
    throw ToolError(level.shown + " is empty, and greltix takes an empty level for a missing one: it applies nothing");
  }
  if (const auto foreign = notALibrary(library.bytes, listLibrary(library.bytes), library.shown)) {
    throw ToolError(*foreign);
  }

  const Reversion reversion = revertLevel(level.bytes, library.bytes, library.shown, info.id);
  files.write(copy, reversion.level.pieces());

  output.out << "revert " << level.shown << ", set " << info.name << " (" << info.option << "), with " << library.shown
             << ":\n";
  std::string stopper;
  int reverted = 0;
  for (const RevertedItem& item : reversion.items) {
    if (item.step == RevertedItem::Step::StopsTheRun) stopper = printable(item.item.name);
    char name[40];
    std::snprintf(name, sizeof name, "  %-7s ", printable(item.item.name).c_str());
    output.out << name << stepText(item, stopper) << "\n";
    reverted += item.step == RevertedItem::Step::Reverted;
  }
  output.out << "wrote " << copy.shown << ": " << level.shown << " with " << reverted
             << (reverted == 1 ? " item" : " items") << " taken back\n";
  output.out << "greltix " << info.option << " on a copy of " << copy.shown << " with " << library.shown;
  if (reversion.givesTheLevelBack()) {
    output.out << " gives " << level.shown << " again, byte for byte (checked by running it)\n";
  } else {
    output.out << " does not give " << level.shown << " again: " << reversion.differingBytes
               << (reversion.differingBytes == 1 ? " byte differs" : " bytes differ") << ", the first at position "
               << *reversion.firstDifference << " (checked by running it)\n";
  }
  return reversion.anyNotFound() || !reversion.givesTheLevelBack() ? 1 : 0;
}

}  // namespace

Command revertCommand() {
  return {"revert", "revert LEVEL [/T|/P|/S|/L|/G] -o OUTPUT [--library FILE]",
          "a copy of a level with a set's changes taken back, checked by greltix's run", std::string(kHelp), runRevert};
}

}  // namespace greltix::authoring
