// SPDX-License-Identifier: MIT
// greltix-lib derive: a library for a set from the differences of two
// levels, proved by greltix's own run.

#include <cstdio>

#include "authoring/commandline/Arguments.h"
#include "authoring/commandline/CommandErrors.h"
#include "authoring/commandline/MessageText.h"
#include "authoring/commandline/SetOptions.h"
#include "authoring/commandline/ShortOptions.h"
#include "authoring/commands/Commands.h"
#include "authoring/derive/DerivedLibrary.h"
#include "authoring/derive/PaintedPages.h"
#include "authoring/entries/LibraryListing.h"
#include "authoring/entries/NotALibrary.h"
#include "authoring/files/ToolFiles.h"
#include "authoring/levels/ExportPalette.h"
#include "level/Tr1Format.h"
#include "level/Tr1Level.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

namespace {

constexpr std::string_view kHelp =
    "Makes LIBRARY, the set's entries that turn ORIGINAL into CHANGED, from the\n"
    "differences of the two levels (of one length) on the texture pages and in the\n"
    "palette. Paint a copy of your level with any program, then derive the library\n"
    "from the two.\n"
    "\n"
    "Changed pixels that touch form a region, and each region's rectangle a block\n"
    "for one of the set's texture items, in run order; when there are more regions\n"
    "than texture items, the nearest are joined, and the unchanged bytes the\n"
    "joined blocks hold (greltix writes them as they are) are said. Each block's\n"
    ".org entry is the bytes ORIGINAL holds there when its item runs, its .mod\n"
    "entry CHANGED's. greltix replaces the first place where the whole .org block\n"
    "matches, which may stand earlier than the block; then the block is grown, by\n"
    "rows above or below and columns to either side, until greltix's first match is\n"
    "its own place. The palette's changed colours become the set's colour items,\n"
    "whole colours each, joined when there are more runs than items while greltix\n"
    "can still find the joined run inside one of its {WINDOW}-byte search windows, and\n"
    "grown by colours as blocks are. Items left over get pass-over pairs (see init).\n"
    "Lunghi's items look up R4.org to R7.org and write R4L.mod to R7L.mod: a\n"
    "library for /L holds those, and Totale's R4 to R7 would look up the same .org.\n"
    "\n"
    "Then greltix's own driver and patches run the set on a copy of ORIGINAL with\n"
    "the new library, and the result is compared with CHANGED byte for byte.\n"
    "LIBRARY is written all the same, with what could be expressed.\n"
    "\n"
    "  /T /P /S /L /G        the set, as for greltix; /P (Parziale) when not given\n"
    "  -o, --output LIBRARY  the library to make (a new file, unless --replace)\n"
    "  --page N IMAGE.png    in place of CHANGED, and as often as needed: page N of\n"
    "                        ORIGINAL as painted in the image (256 x 256), each pixel\n"
    "                        the index of its colour in ORIGINAL's palette, by the\n"
    "                        rules of add-texture --image; where the palette holds a\n"
    "                        colour at several indices, the index of the page as it\n"
    "                        was wins\n"
    "  --replace             replace LIBRARY when it is there (only a library)\n"
    "  --force               with --replace, replace a file that does not look like\n"
    "                        a library\n"
    "\n"
    "Exit status 0 only when greltix's run with the library gives CHANGED byte for\n"
    "byte; 1 otherwise, with each difference it could not express named: a change\n"
    "outside the texture pages and the palette, more palette runs than colour\n"
    "items, a block or colour run whose first match greltix finds elsewhere however\n"
    "it grows.\n"
    "\n"
    "While another command changes LIBRARY, this one waits for it to finish, up to\n"
    "{LOCKWAIT} seconds; then it gives up with exit status 1, and nothing is written.\n";

struct Words {
  std::vector<std::string> rest;
  std::vector<std::pair<std::string, std::string>> pages;  ///< --page N IMAGE, in order
};

// "--page N IMAGE" takes two words, which Arguments does not know.
Words takePages(const std::vector<std::string>& words) {
  Words split;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--") options = false;
    if (!options || words[i] != "--page") {
      split.rest.push_back(words[i]);
      continue;
    }
    if (i + 2 >= words.size()) throw UsageError("--page needs a page number and an image");
    split.pages.emplace_back(words[i + 1], words[i + 2]);
    i += 2;
  }
  return split;
}

std::string blockText(const PageBlock& block) {
  return pagePlaceText(block.position()) + ", " + std::to_string(block.width) + " x " + std::to_string(block.height) +
         " (position " + std::to_string(block.position()) + ")";
}

std::string itemText(const DerivedItem& item, std::int64_t palettePosition) {
  switch (item.kind) {
    case DerivedItem::Kind::Block: {
      std::string text = "block        " + blockText(item.block);
      if (!(item.block == item.core)) {
        text += "; grown from " + std::to_string(item.core.width) + " x " + std::to_string(item.core.height) + " at " +
                pagePlaceText(item.core.position()) + " to be greltix's first match";
      }
      return text;
    }
    case DerivedItem::Kind::Colours: {
      constexpr std::int64_t kColourBytes = tr1format::kPaletteBytes / tr1format::kPaletteColours;
      const std::int64_t first = (item.run.position - palettePosition) / kColourBytes;
      const std::int64_t last = (item.run.end() - 1 - palettePosition) / kColourBytes;
      std::string text = "colours      palette colours " + std::to_string(first) + " to " + std::to_string(last) +
                         " (position " + std::to_string(item.run.position) + ", " + std::to_string(item.run.length) +
                         " bytes)";
      if (!(item.run == item.coreRun)) text += "; grown to be greltix's first match";
      return text;
    }
    case DerivedItem::Kind::PassOver: return "passes over  no change";
  }
  return "";
}

int runDerive(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Words split = takePages(withLongNames(words, {{"-o", "--output"}}));
  const Arguments arguments(split.rest, {{"--output"}, {"--replace", "--force"}});
  const WordsAndSet positional = takeSetOption(arguments.positional());
  const std::size_t levels = split.pages.empty() ? 2 : 1;
  if (positional.words.size() < levels) {
    throw UsageError(split.pages.empty() ? "give ORIGINAL and CHANGED, or ORIGINAL and --page N IMAGE.png"
                                         : "the original level is needed");
  }
  if (positional.words.size() > levels) {
    throw UsageError("unexpected argument \"" + positional.words[levels] + "\"" +
                     (split.pages.empty() ? "" : " (--page takes the place of CHANGED)"));
  }
  const std::string libraryArgument = arguments.required("--output");
  if (arguments.has("--force") && !arguments.has("--replace")) throw UsageError("--force goes with --replace only");
  const SetInfo& info = setInfo(positional.set.value_or(ModificationSetId::Parziale));

  ToolFiles files(host);
  const ToolFile& original = files.readLevel(positional.words[0]);
  const Tr1Level read = readTr1Level(original.bytes, {original.shown});
  if (!read.tr1) {
    throw ToolError(original.shown + ": " + read.reason + "; derive reads the texture pages and the palette of a " +
                    "Tomb Raider 1 level");
  }
  ByteString changed;
  std::string changedName;
  if (split.pages.empty()) {
    const ToolFile& changedFile = files.readLevel(positional.words[1]);
    changed = changedFile.bytes;
    changedName = changedFile.shown;
  } else {
    std::vector<PaintedPage> pages;
    changedName = original.shown + " with";
    for (const auto& [number, image] : split.pages) {
      const auto page = parseNumber(number);
      if (!page || *page < 0 || *page >= *read.texturePages) {
        throw UsageError("--page " + number + ": " + original.shown + " has texture pages 0 to " +
                         std::to_string(*read.texturePages - 1));
      }
      for (const PaintedPage& earlier : pages) {
        if (earlier.page == *page) throw UsageError("--page " + number + " is given twice");
      }
      pages.push_back({*page, &files.readPlain(image, FileRole::Image)});
      changedName += (pages.size() == 1 ? " page " : ", page ") + std::to_string(*page) + " from " + image;
    }
    changed = paintPages(original, read.texturing, pages, levelPalette(original, std::nullopt, output));
  }
  if (changed.size() != original.bytes.size()) {
    throw ToolError(changedName + " has " + std::to_string(changed.size()) + " bytes, " + original.shown + " " +
                    std::to_string(original.bytes.size()) + ": greltix never changes a level's length");
  }
  const ToolFile& library = files.readLibraryToEdit(libraryArgument, output);
  if (library.exists && !arguments.has("--replace")) {
    throw Refusal(library.shown + " is there: derive makes a library of its own; give another name, or --replace " +
                  "to replace it; nothing was written");
  }
  if (library.exists) {
    MemoryRun listed(ByteView(), library.bytes);
    if (const auto foreign = notALibrary(library.bytes, listLibrary(listed), library.shown)) {
      if (!arguments.has("--force")) throw Refusal(*foreign + "; nothing was written (--force replaces it)");
      output.warning(*foreign + "; --force: replacing it all the same");
    }
  }
  const ToolFile& target = files.claimLibrary(library);

  const Derivation derived = deriveLibrary(original.bytes, changed, read, info.id);
  files.write(target, derived.library);

  const LevelDifferences& differences = derived.differences;
  const std::int64_t palettePosition = *read.palettePosition;
  output.out << "derive " << original.shown << " to " << changedName << ", set " << info.name << " (" << info.option
             << "): " << differences.changedBytes
             << (differences.changedBytes == 1 ? " byte differs\n" : " bytes differ\n");
  const ChangedBlocks& grouping = derived.grouping;
  if (differences.pageBytes > 0) {
    output.out << "  " << differences.pageBytes << " on the texture pages, in " << grouping.regions
               << (grouping.regions == 1 ? " region" : " regions");
    if (grouping.regions > grouping.blocks.size()) {
      output.out << ", joined into " << grouping.blocks.size() << (grouping.blocks.size() == 1 ? " block" : " blocks")
                 << " for the set's texture items";
    }
    output.out << "; the blocks hold " << grouping.unchangedBytes()
               << " unchanged bytes, which greltix writes as they are\n";
  }
  if (!differences.palette.empty()) {
    std::int64_t bytes = 0;
    for (const ByteRun& run : differences.palette) bytes += run.length;
    output.out << "  " << bytes << " in the palette, in " << differences.palette.size()
               << (differences.palette.size() == 1 ? " run\n" : " runs\n");
  }
  int passOvers = 0;
  for (const DerivedItem& item : derived.items) {
    char name[40];
    std::snprintf(name, sizeof name, "  %-7s ", printable(item.item.name).c_str());
    output.out << name << itemText(item, palettePosition) << "\n";
    passOvers += item.kind == DerivedItem::Kind::PassOver;
  }
  if (!derived.unexpressed.empty()) {
    output.out << "not expressed by any entry:\n";
    for (const std::string& text : derived.unexpressed) output.out << "  " << text << "\n";
  }
  output.out << "wrote " << library.shown << (library.exists ? "" : " (a new file)") << ": " << 2 * derived.items.size()
             << " entries, " << passOvers << (passOvers == 1 ? " item" : " items") << " passing over\n";
  output.out << "greltix " << info.option << " on a copy of " << original.shown << " with " << library.shown;
  const bool made = derived.makesTheLevel() && derived.unexpressed.empty();
  if (derived.makesTheLevel()) {
    output.out << " gives " << changedName << ", byte for byte (checked by running it)\n";
  } else {
    output.out << " does not give " << changedName << ": " << derived.differingBytes
               << (derived.differingBytes == 1 ? " byte differs" : " bytes differ") << ", the first at position "
               << *derived.firstDifference << " (checked by running it)\n";
  }
  return made ? 0 : 1;
}

}  // namespace

Command deriveCommand() {
  return {
      "derive",
      "derive ORIGINAL CHANGED [/T|/P|/S|/L|/G] -o LIBRARY [--replace [--force]]\n"
      "derive ORIGINAL --page N IMAGE.png [--page N IMAGE.png]... [/T|/P|/S|/L|/G] -o LIBRARY [--replace [--force]]",
      "a library from the differences of two levels, checked by greltix's run", withFormatNumbers(kHelp), runDerive};
}

}  // namespace greltix::authoring
