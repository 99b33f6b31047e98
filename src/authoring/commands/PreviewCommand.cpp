// greltix-lib preview: the whole run of a set on a copy of the level in
// memory; the level file is only read.

#include <sstream>

#include "authoring/Arguments.h"
#include "authoring/CommandErrors.h"
#include "authoring/ItemCheck.h"
#include "authoring/LibraryListing.h"
#include "authoring/MessageText.h"
#include "authoring/NotALibrary.h"
#include "authoring/PreviewPictures.h"
#include "authoring/PreviewRun.h"
#include "authoring/ToolFiles.h"
#include "authoring/commands/Commands.h"
#include "library/LevelFormat.h"
#include "run/CommandLine.h"
#include "run/MemoryRun.h"

namespace greltix::authoring {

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
    "  --save FILE        also write the copy, as the run leaves it, to FILE (never\n"
    "                     the level or the library, under whatever name)\n"
    "  --pictures DIR     also draw what the run writes, into DIR (made when missing):\n"
    "                     for each texture page it writes, the page before and after\n"
    "                     (page-03-before.png, page-03-after.png, in the level's\n"
    "                     palette, 2 x) and both side by side with each item's\n"
    "                     rectangle outlined and named (page-03-compare.png); the\n"
    "                     palette before and after when a colour patch writes\n"
    "                     (palette-before.png, palette-after.png); and index.html,\n"
    "                     one page that shows them with this text, item by item; it\n"
    "                     uses nothing outside DIR (no script, no network).\n"
    "                     Pages of a level that is no readable TR1 level are grey.\n"
    "\n"
    "LEVEL and the library are found as greltix finds them: whatever the case of\n"
    "the stored names, by their 8.3 form, with \\ or / between directories.\n"
    "Exit status 1 when the run would stop or some item would not apply, and when\n"
    "greltix could not write the level (it fails at its first write).\n";

struct Tally {
  int replaced = 0, notApplied = 0;
};

std::string passesText(const TextureOutcome& texture) {
  std::string text = std::to_string(texture.passes) + (texture.passes == 1 ? " pass" : " passes");
  if (texture.rejected > 0) {
    text +=
        ", " + std::to_string(texture.rejected) + (texture.rejected == 1 ? " candidate" : " candidates") + " rejected";
  }
  return text;
}

std::string writesText(const ItemPreview& item) {
  std::string text;
  const std::int64_t first = item.writes.front().offset + 1;
  if (item.item.colour) {
    text = "position " + std::to_string(first) + ", " + std::to_string(item.writes.front().count) + " bytes";
  } else {
    std::size_t width = 0;
    for (const auto& write : item.writes) width = std::max(width, write.count);
    text = (first >= levelformat::kFirstRowPosition ? pagePlaceText(first) + ", " : std::string()) +
           std::to_string(width) + " x " + std::to_string(item.writes.size()) + " (position " + std::to_string(first) +
           ")";
  }
  std::int64_t written = 0;
  for (const auto& write : item.writes) written += static_cast<std::int64_t>(write.count);
  if (written != item.changedBytes) {
    text +=
        "; " + std::to_string(written) + " bytes written, " + std::to_string(item.changedBytes) + " of them changed";
  }
  return text;
}

void printWarnings(const ItemCheck& check, std::ostream& out) {
  for (const std::string& warning : check.warnings) out << "                   warning: " << warning << "\n";
}

// Reported replaced by the patch, with no byte to write.
void printNothingWritten(const ItemCheck& check, std::ostream& out, Tally& tally) {
  ++tally.notApplied;
  out << "NOTHING WRITTEN  greltix reports it replaced but writes nothing";
  if (!check.reason.empty()) out << ": " << check.reason;
  out << "\n";
}

void printTexture(const ItemPreview& item, const TextureOutcome& texture, const ItemCheck& check, std::ostream& out,
                  Tally& tally) {
  using Result = TextureOutcome::Result;
  if (texture.result == Result::HeadersDiffer) {
    ++tally.notApplied;
    out << "SKIPPED          " << check.reason << "\n";
  } else if (texture.found && item.writes.empty()) {
    printNothingWritten(check, out, tally);
    return;
  } else if (texture.result == Result::Replaced) {
    ++tally.replaced;
    out << "replaced         " << writesText(item) << "; " << passesText(texture) << "\n";
  } else {
    ++tally.notApplied;
    out << "NOT REPLACED     ";
    if (texture.result == Result::NeverApplicable) {
      out << check.reason;
    } else {
      out << "the block of " << printable(texture.org.name) << " is not in the level";
    }
    out << " (" << passesText(texture) << ")\n";
  }
  printWarnings(check, out);
}

void printColour(const ItemPreview& item, const ColourOutcome& colour, const ItemCheck& check, std::ostream& out,
                 Tally& tally) {
  using Result = ColourOutcome::Result;
  if (colour.result == Result::Replaced && item.writes.empty()) {
    printNothingWritten(check, out, tally);
    return;
  }
  if (colour.result == Result::Replaced) {
    ++tally.replaced;
    out << "replaced         " << writesText(item) << "\n";
  } else {
    ++tally.notApplied;
    out << "NOT REPLACED     ";
    if (colour.result == Result::NeverApplicable) {
      out << check.reason;
    } else {
      out << "the bytes of " << printable(colour.org.name) << " are not in the level";
    }
    out << "\n";
  }
  printWarnings(check, out);
}

void printItem(const ItemPreview& item, const RunEnd& end, const ItemCheck& check, const std::string& refusedWrite,
               std::ostream& out, Tally& tally) {
  std::string name = printable(item.item.name);
  name.resize(std::max<std::size_t>(name.size(), 7), ' ');
  out << "  " << name << " ";
  if (!item.outcome) {
    ++tally.notApplied;
    out << "not reached\n";
  } else if (item.endedRun) {
    ++tally.notApplied;
    out << "RUN STOPS        " << failureDescription(end.failureCode);
    // The entries alone let the item run: the level's refusal ended it.
    const std::string& reason = check.endsRun() ? check.reason : refusedWrite;
    if (!reason.empty()) out << ": " << reason;
    out << "\n";
    if (!item.writes.empty()) out << "                   it wrote first: " << writesText(item) << "\n";
  } else if (const auto* texture = std::get_if<TextureOutcome>(&*item.outcome)) {
    printTexture(item, *texture, check, out, tally);
  } else {
    printColour(item, std::get<ColourOutcome>(*item.outcome), check, out, tally);
  }
}

// Why greltix's start-up would end the run before its first item, if it would.
std::optional<std::string> startUpEnd(const std::string& levelArgument, const ToolFile& level, const ToolFile& library,
                                      ToolFiles& files, const ToolOutput& output) {
  if (level.bytes.empty()) {
    return level.shown + " is empty, and greltix takes an empty level for a missing one: it says \"File " +
           ByteString(levelFileName(normaliseTail(levelArgument))) + " non trovato\" and changes nothing";
  }
  if (library.exists) return std::nullopt;
  if (const HostError refused = files.writeRefusal(library); refused != HostError::None) {
    return library.shown + " does not exist, and greltix cannot create it there (" + hostErrorText(refused) +
           "): it fails at start-up, before the first item";
  }
  output.warning(library.shown + " does not exist: greltix would create it empty and stop at the first item");
  return std::nullopt;
}

int runPreview(const std::vector<std::string>& words, const ToolOutput& output, WholeFiles& host) {
  const Arguments arguments(words, {{"--library", "--save", "--pictures"}, {}});
  const WordsAndSet split = takeSetOption(arguments.positional());
  if (split.words.empty()) throw UsageError("the level file is needed");
  if (split.words.size() > 1) throw UsageError("unexpected argument \"" + split.words[1] + "\"");
  const std::string& levelArgument = split.words.front();
  const ModificationSetId set = split.set.value_or(ModificationSetId::Parziale);
  const SetInfo& info = setInfo(set);

  ToolFiles files(host);
  const ToolFile& levelFile = files.readLevel(levelArgument);
  const ToolFile& libraryFile =
      files.readLibrary(arguments.value("--library").value_or(std::string(kDefaultLibrary)), ToolFiles::Missing::Empty);
  // The directory first, so that a copy may go into it.
  std::optional<PreviewPictures> pictures;
  if (const auto directory = arguments.value("--pictures")) pictures.emplace(files, *directory);
  const auto savePath = arguments.value("--save");
  const ToolFile* copy = savePath ? &files.claimOutput(*savePath, FileRole::Copy) : nullptr;
  PreviewReport report;
  const std::string& levelName = levelFile.shown;
  const std::string& libraryName = libraryFile.shown;
  const ByteString& level = levelFile.bytes;
  const ByteString& library = libraryFile.bytes;

  // greltix finds its options anywhere in its command tail, the level's name included.
  const ByteString tail = normaliseTail(levelArgument + " " + std::string(info.option));
  if (const ModificationSetId programSet = selectSet(tail); programSet != set) {
    output.warning("\"greltix " + levelArgument + " " + std::string(info.option) + "\" would find " +
                   std::string(setInfo(programSet).option) + " in the level's name and apply " +
                   std::string(setInfo(programSet).name) + "; run greltix in the level's directory");
  }
  MemoryRun libraryRun(ByteView(), library);
  const LibraryListing listing = listLibrary(libraryRun);
  if (const auto foreign = notALibrary(library, listing, libraryName)) output.warning(*foreign);
  const HostError levelRefusal = files.writeRefusal(levelFile);
  std::string refusedWrite;
  if (levelRefusal != HostError::None) {
    refusedWrite = "greltix may not write " + levelName + " (" + hostErrorText(levelRefusal) + ")";
    output.warning(levelName + " may not be written by you (" + hostErrorText(levelRefusal) +
                   "): greltix opens it for reading only and fails at its first write to it");
  }

  std::ostream& out = output.out;
  report.heading = "preview of " + levelName + ", set " + std::string(info.name) + " (" + std::string(info.option) +
                   "), with " + libraryName + " (the level file is not changed)";
  out << report.heading << "\n";
  std::optional<PreviewResult> run;
  int status = levelRefusal == HostError::None ? 0 : 1;
  ByteString patched = level;
  if (const auto ended = startUpEnd(levelArgument, levelFile, libraryFile, files, output)) {
    report.summary = std::string(info.name) + " on " + levelName + ": " + *ended;
    out << report.summary << "\n";
    status = 1;
  } else {
    const PreviewResult& result = run.emplace(previewSet(set, level, library, levelRefusal));
    Tally tally;
    const ItemPreview* stopper = nullptr;
    for (const ItemPreview& item : result.items) {
      std::ostringstream text;
      printItem(item, result.end, checkItem(item.item, library, libraryName, listing), refusedWrite, text, tally);
      out << text.str();
      report.itemTexts.push_back(text.str());
      if (item.endedRun) stopper = &item;
    }
    std::ostringstream summary;
    summary << info.name << " on " << levelName << ": " << tally.replaced << " of " << result.items.size()
            << " items replaced";
    if (stopper != nullptr) {
      summary << "; the run stops at " << printable(stopper->item.name) << " with "
              << failureDescription(result.end.failureCode);
    } else {
      summary << "; the run ends normally";
    }
    report.summary = summary.str();
    out << report.summary << "\n";
    if (stopper != nullptr || tally.notApplied != 0) status = 1;
    patched = result.level;
  }
  // The pictures claim their files before the copy is written: a clash between them leaves nothing written.
  if (pictures) {
    const PreviewPictures::Written drawn = pictures->write(levelFile, run ? &*run : nullptr, report);
    out << "the pictures are in " << drawn.page << (drawn.madeDirectory ? " (a new directory)" : "") << ": "
        << drawn.images << " images of " << drawn.pages << (drawn.pages == 1 ? " texture page" : " texture pages")
        << (drawn.palette ? " and the palette" : "") << "\n";
  }
  if (copy != nullptr) {
    files.write(*copy, patched);
    out << "the copy as the run leaves it is in " << copy->shown << "\n";
  }
  return status;
}

}  // namespace

Command previewCommand() {
  return {"preview", "preview LEVEL [/T|/P|/S|/L|/G] [--library FILE] [--save FILE] [--pictures DIR]",
          "the whole run of a set on a copy of the level in memory", withFormatNumbers(kHelp), runPreview};
}

}  // namespace greltix::authoring
